#pragma once
#include <cstdint>

namespace vantrel::host_api {

/// Result codes in the host's numbering.
using HostResult = std::int32_t;

inline constexpr HostResult kResultOk = 0;
inline constexpr HostResult kResultUnsupported = -100;  // selector not handled
inline constexpr HostResult kResultOutOfMemory = 7;     // a needed suite or allocation is missing
inline constexpr HostResult kResultButtonCancel = 29;   // the button action changed no setting
inline constexpr HostResult kResultCancelled = 1;       // progress report: the user cancelled
inline constexpr HostResult kResultPaused = static_cast<HostResult>(0x8003000F);
inline constexpr HostResult kResultFrameSkipped = 0x00030001;  // render: the host has no frame here

/// Our own code for an export that failed with an error. No other outcome returns it.
inline constexpr HostResult kResultExportFailed = static_cast<HostResult>(0x56444346);  // 'VDCF'

}  // namespace vantrel::host_api
