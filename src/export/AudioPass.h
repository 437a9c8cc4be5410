#pragma once
#include "export/ExportContext.h"
#include "packaging/PackageInfo.h"
#include "packaging/TrackInfo.h"

namespace vantrel::exportjob {

/// Renders the sequence's sound and writes it as the sound track file, one sound frame of 24-bit
/// PCM per picture frame. Returns 0, or the host's conversion result when a conversion failed.
[[nodiscard]] host_api::HostResult RunAudioPass(ExportContext& context, host_api::HostTime duration,
                                                packaging::SoundTrackInfo& sound, packaging::PackageInfo& package);

}  // namespace vantrel::exportjob
