#pragma once
#include <cstddef>
#include <cstdint>

#include "host_api/HostTypes.h"

namespace vantrel::host_api {

#pragma pack(push, 1)

/// What the plug-in asks of the sequence renderer for one frame.
struct RenderParams {
    const std::uint32_t* pixelFormats;
    std::int32_t pixelFormatCount;
    std::int32_t width;
    std::int32_t height;
    std::int32_t pixelAspectNumerator;
    std::int32_t pixelAspectDenominator;
    std::int32_t renderQuality;
    std::int32_t fieldType;
    std::int32_t deinterlace;
    std::int32_t deinterlaceQuality;
    std::int32_t compositeOnBlack;
};
static_assert(offsetof(RenderParams, pixelFormats) == 0);
static_assert(offsetof(RenderParams, pixelFormatCount) == 8);
static_assert(offsetof(RenderParams, width) == 12);
static_assert(offsetof(RenderParams, height) == 16);
static_assert(offsetof(RenderParams, pixelAspectNumerator) == 20);
static_assert(offsetof(RenderParams, pixelAspectDenominator) == 24);
static_assert(offsetof(RenderParams, renderQuality) == 28);
static_assert(offsetof(RenderParams, fieldType) == 32);
static_assert(offsetof(RenderParams, deinterlace) == 36);
static_assert(offsetof(RenderParams, deinterlaceQuality) == 40);
static_assert(offsetof(RenderParams, compositeOnBlack) == 44);

/// What the renderer fills in.
struct RenderResult {
    void* reserved0;
    std::int32_t reserved8;
    std::int32_t reserved12;
    std::int32_t reserved16;
    PixelBufferHandle pixelBuffer;
};
static_assert(offsetof(RenderResult, reserved0) == 0);
static_assert(offsetof(RenderResult, reserved8) == 8);
static_assert(offsetof(RenderResult, reserved12) == 12);
static_assert(offsetof(RenderResult, reserved16) == 16);
static_assert(offsetof(RenderResult, pixelBuffer) == 20);

#pragma pack(pop)

}  // namespace vantrel::host_api
