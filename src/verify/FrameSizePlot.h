#pragma once
// The plot of a picture track file's frame sizes against its byte budget, as inline SVG.
#include <string>

#include "verify/VerificationResult.h"

namespace vantrel::verify {

/// An <svg> element, 960 x 300 user units: the bytes of every frame as a filled curve, the budget
/// as a dashed line, frames above it marked, axes in frames (with seconds) and megabytes.
std::string FrameSizePlot(const PictureFrameSizes& picture);

}  // namespace vantrel::verify
