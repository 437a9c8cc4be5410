#pragma once
#include "packaging/PackageInfo.h"

namespace vantrel::packaging {

/// Writes the packaging documents of one package.
class MxfXmlWriter {
public:
    virtual void Write(const PackageInfo& package) = 0;
    virtual ~MxfXmlWriter() = default;
};

}  // namespace vantrel::packaging
