#pragma once

namespace vantrel::hosting {

/// The size of each sample of a pixel: 8 bits (host_api::kPixelFormatConform) or 16 bits
/// (host_api::kPixelFormatBgra16, in the machine's byte order).
enum class SampleDepth { Eight, Sixteen };

}  // namespace vantrel::hosting
