#pragma once
#include "mxf_exporter/exporter/PackageInfo.h"

namespace vantrel::exporter {

// Writes the packaging documents of one package.
class MxfXmlWriter {
public:
    virtual void Write(const PackageInfo& package) = 0;
    virtual ~MxfXmlWriter() = default;
};

}  // namespace vantrel::exporter
