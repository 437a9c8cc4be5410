#pragma once
#include "export/ExporterInstance.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"
#include "host_api/StandardParams.h"

// Begin and end instance: the ExporterInstance record, the host suites it holds and the XML library's
// initialisation, which the packaging documents need while an instance lives.
namespace vantrel::plugin {

/// Allocates a zero-filled ExporterInstance through the host's memory suite, acquires the other ten
/// suites into it in their fixed order (a refused suite stays null), stores it as the record's private
/// data and initialises Xerces-C with the message locale "en_US". Returns 0, or 7 with nothing
/// allocated and nothing held when there is no suite broker, no memory suite or no memory.
[[nodiscard]] host_api::HostResult BeginInstance(const host_api::StandardParams* standardParams,
                                                 host_api::InstanceRecord& record);

/// Releases the suites in acquisition order, frees the record through the memory suite, releases the
/// memory suite last and terminates Xerces-C once. Returns the memory suite's release result; returns 0
/// and touches nothing when there is no suite broker or no private data.
[[nodiscard]] host_api::HostResult EndInstance(const host_api::StandardParams* standardParams,
                                               host_api::InstanceRecord& record);

/// The instance behind a selector record's private data. A null pointer reads as an instance without
/// any suite, so every handler falls back to its missing-suite behaviour.
const exportjob::ExporterInstance& InstanceOf(const void* privateData);

}  // namespace vantrel::plugin
