#pragma once
#include <cstdint>

#include "export/ExportContext.h"
#include "j2k/Executor.h"

namespace vantrel::exportjob {

/// Asks the host to render one frame, in 16-bit BGRA where the host offers it and 8-bit BGRA otherwise, and
/// converts its pixels, bottom row first in the host's memory, to X'Y'Z' samples with row 0 at the top.
class FrameStep {
public:
    /// executor converts bands of rows at once; it outlives the step.
    FrameStep(const ExportContext& context, const j2k::Executor& executor);

    // False when the host has no frame at t (the skip code); the samples are then untouched.
    // Raises on any other render failure, a size change or pixels it cannot read.
    bool Render(host_api::HostTime t, std::uint16_t* samples);

private:
    const ExportContext& _context;
    const j2k::Executor& _executor;
    // In the order preferred: our 16-bit format keeps a deep source's precision; a host that does not know it
    // takes the next.
    static constexpr std::uint32_t kRequestedFormats[] = {host_api::kPixelFormatBgra16, host_api::kPixelFormatBgra8};
};

}  // namespace vantrel::exportjob
