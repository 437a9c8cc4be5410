#pragma once
#include <cstddef>
#include <cstdint>

// Settings the plug-in reads from its process environment, so that they work under any host: the export dialog
// is the host's and stays as it is.
namespace vantrel::exportjob {

/// The quality index of every frame: VANTREL_DCP_QUALITY, one of 45, 48, ... 66; 54 when it is not set. Raises
/// ExportError naming the value for anything else.
std::int32_t QualityFromEnvironment();

/// The threads that encode: VANTREL_DCP_THREADS, a whole number from 1 to 256; when it is not set, the cores this
/// process may run on (which taskset and cgroup limits lower), at least 1. Raises ExportError naming the value for
/// anything else.
std::size_t ThreadsFromEnvironment();

/// Whether the export continues the interrupted export in its package directory: VANTREL_DCP_RESUME "1"; not
/// when it is "0" or not set. Raises ExportError naming the value for anything else.
bool ResumeFromEnvironment();

/// The cores this process may run on: its affinity mask, lowered by a cgroup CPU quota; at least 1.
std::size_t AvailableCores();

}  // namespace vantrel::exportjob
