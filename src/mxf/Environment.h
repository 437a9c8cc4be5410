#pragma once
// Where a writer takes its identifiers and its clock from; tests inject both to get the same bytes
// on every run.
#include <functional>

#include "mxf/Types.h"

namespace vantrel::mxf {

using UuidSource = std::function<Uuid()>;
using Clock = std::function<Timestamp()>;

/// The current time in UTC.
Timestamp CurrentUtcTime();

struct WriterEnvironment {
    UuidSource newUuid = base::NewUuid;  ///< InstanceUIDs, the generation UID, the material package's UMID
    Clock now = CurrentUtcTime;          ///< read once, when the writer is constructed
};

}  // namespace vantrel::mxf
