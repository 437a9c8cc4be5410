#pragma once
#include "export/ExportContext.h"
#include "packaging/PackageInfo.h"
#include "packaging/TrackInfo.h"

namespace vantrel::exportjob {

/// Renders, converts, encodes and writes every frame of the export range into the picture track
/// file, or when resuming continues the interrupted export's file after the whole frames it holds,
/// asking the host only for the frames after them. The journal records the frames on the disk as
/// they go. videoShare is the share of the progress bar this pass fills. Returns 0, or 1 when the user
/// cancelled; the picture description then carries the frames actually written.
[[nodiscard]] host_api::HostResult RunVideoPass(ExportContext& context, float videoShare, host_api::HostTime duration,
                                                packaging::PictureTrackInfo& picture, packaging::PackageInfo& package);

}  // namespace vantrel::exportjob
