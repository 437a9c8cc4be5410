#pragma once
// Where a writer takes its identifiers and its clock from; tests inject both to get the same bytes
// on every run.
#include <functional>

#include "mxf/Types.h"

namespace vantrel::mxf {

using UuidSource = std::function<Uuid()>;
using Clock = std::function<Timestamp()>;

/// A random (version 4) UUID.
Uuid RandomUuid();

/// The current time in UTC.
Timestamp CurrentUtcTime();

struct WriterEnvironment {
    UuidSource newUuid = RandomUuid;  ///< InstanceUIDs, the generation UID, the material package's UMID
    Clock now = CurrentUtcTime;       ///< read once, when the writer is constructed
};

}  // namespace vantrel::mxf
