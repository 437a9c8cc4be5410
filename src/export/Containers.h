#pragma once
#include <cstdint>

namespace vantrel::exportjob {

/// A 2K picture container: the frame size an export renders at.
struct ContainerSize {
    std::int32_t width;
    std::int32_t height;
};

/// The three containers the export dialog offers, in its order.
inline constexpr ContainerSize kFullContainer{2048, 1080};
inline constexpr ContainerSize kScopeContainer{2048, 858};
inline constexpr ContainerSize kFlatContainer{1998, 1080};

}  // namespace vantrel::exportjob
