#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SuiteAccess.h"
#include "host/HostError.h"
#include "host/TestPattern.h"

namespace vantrel::hosting {
namespace {

using testing::AcquireSuite;

constexpr host_api::ExporterId kExporter = 1;

// Marks every pixel with its place in the picture: blue = row from the top, green = column,
// red = the frame's time in ticks, alpha as given.
class MarkingSource final : public FrameSource {
public:
    explicit MarkingSource(std::uint8_t alpha = 255) : _alpha(alpha) {}

    void Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width, std::int32_t height,
                std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth) override {
        lastTicksPerSecond = ticksPerSecond;
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = topRow + y * rowBytes;
            for (std::int32_t x = 0; x < width; ++x) {
                row[x * 4 + 0] = static_cast<std::uint8_t>(y);
                row[x * 4 + 1] = static_cast<std::uint8_t>(x);
                row[x * 4 + 2] = static_cast<std::uint8_t>(time);
                row[x * 4 + 3] = _alpha;
            }
        }
    }

    host_api::HostTime lastTicksPerSecond = 0;

private:
    std::uint8_t _alpha;
};

// Deep pictures: every pixel's blue = 1000 + row from the top, green = 2000 + column, red = 50000, alpha as
// given; an 8-bit picture of the same when asked for one.
class DeepMarkingSource final : public FrameSource {
public:
    explicit DeepMarkingSource(std::uint16_t alpha = 65535) : _alpha(alpha) {}

    SampleDepth Depth() const override { return SampleDepth::Sixteen; }
    void Render(host_api::HostTime, host_api::HostTime, std::int32_t width, std::int32_t height, std::uint8_t* topRow,
                std::int64_t rowBytes, SampleDepth depth) override {
        lastDepth = depth;
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = topRow + y * rowBytes;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint16_t pixel[4] = {static_cast<std::uint16_t>(1000 + y),
                                                static_cast<std::uint16_t>(2000 + x), 50000, _alpha};
                if (depth == SampleDepth::Sixteen) {
                    std::memcpy(row + x * 8, pixel, sizeof pixel);
                } else {
                    for (int c = 0; c < 4; ++c) {
                        row[x * 4 + c] = static_cast<std::uint8_t>(pixel[c] >> 8);
                    }
                }
            }
        }
    }

    std::optional<SampleDepth> lastDepth;

private:
    std::uint16_t _alpha;
};

class ThrowingSource final : public FrameSource {
public:
    void Render(host_api::HostTime, host_api::HostTime, std::int32_t, std::int32_t, std::uint8_t*, std::int64_t,
                SampleDepth) override {
        throw std::runtime_error("no picture here");
    }
};

const std::uint32_t kRequestedFormat = host_api::kPixelFormatBgra8;

host_api::RenderParams Params(std::int32_t width, std::int32_t height, std::int32_t compositeOnBlack = 1) {
    return host_api::RenderParams{
        &kRequestedFormat, 1, width, height, 1, 1, host_api::kRenderQualityHigh, host_api::kFieldTypeProgressive, 0, 4,
        compositeOnBlack};
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<MarkingSource>();
        _source = source.get();
        _host.Video().SetFrameSource(std::move(source));
        ASSERT_EQ(_render.makeVideoRenderer(kExporter, &_renderer, 100), host_api::kResultOk);
    }

    // Renders one frame; the pixel buffer handle, or null when the render did not answer 0.
    host_api::PixelBufferHandle Render(host_api::HostTime time, const host_api::RenderParams& params,
                                       host_api::HostResult expected = host_api::kResultOk) {
        host_api::RenderResult result{};
        EXPECT_EQ(_render.renderVideoFrame(_renderer, time, &params, 0, host_api::kPixelFormatConform, &result),
                  expected);
        return expected == host_api::kResultOk ? result.pixelBuffer : nullptr;
    }

    const std::uint8_t* Pixels(host_api::PixelBufferHandle handle) {
        char* pixels = nullptr;
        EXPECT_EQ(_pixels.getPixels(handle, 0, &pixels), host_api::kResultOk);
        return reinterpret_cast<const std::uint8_t*>(pixels);
    }

    std::int32_t RowBytes(host_api::PixelBufferHandle handle) {
        std::int32_t rowBytes = 0;
        EXPECT_EQ(_pixels.getRowBytes(handle, &rowBytes), host_api::kResultOk);
        return rowBytes;
    }

    std::uint32_t Format(host_api::PixelBufferHandle handle) {
        std::uint32_t format = 0;
        EXPECT_EQ(_pixels.getPixelFormat(handle, &format), host_api::kResultOk);
        return format;
    }

    Host _host;
    const host_api::SequenceRenderSuite& _render =
        AcquireSuite<host_api::SequenceRenderSuite>(_host, host_api::kSequenceRenderSuiteName, 4);
    const host_api::PixelBufferSuite& _pixels =
        AcquireSuite<host_api::PixelBufferSuite>(_host, host_api::kPixelBufferSuiteName, 1);
    MarkingSource* _source = nullptr;
    host_api::RendererId _renderer = 0;
};

TEST_F(RenderTest, DeliversBottomUpRowsOfTheRequestedSize) {
    host_api::PixelBufferHandle frame = Render(7, Params(5, 3));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RowBytes(frame), 5 * 4);
    EXPECT_EQ(Format(frame), host_api::kPixelFormatConform);
    const std::uint8_t* pixels = Pixels(frame);
    for (std::int32_t memoryRow = 0; memoryRow < 3; ++memoryRow) {
        for (std::int32_t x = 0; x < 5; ++x) {
            const std::uint8_t* pixel = pixels + memoryRow * 20 + x * 4;
            EXPECT_EQ(pixel[0], 2 - memoryRow) << "the first row in memory is the bottom of the picture";
            EXPECT_EQ(pixel[1], x);
            EXPECT_EQ(pixel[2], 7);
            EXPECT_EQ(pixel[3], 255);
        }
    }
    EXPECT_EQ(_source->lastTicksPerSecond, HostClock::kDefaultTicksPerSecond);
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
}

TEST_F(RenderTest, PadsRowsAndMarksThePadding) {
    _host.Video().SetRowPadding(12);
    host_api::PixelBufferHandle frame = Render(0, Params(3, 2));
    ASSERT_EQ(RowBytes(frame), 3 * 4 + 12);
    const std::uint8_t* pixels = Pixels(frame);
    EXPECT_EQ(pixels[0], 1);       // memory row 0: picture row 1
    EXPECT_EQ(pixels[24 + 0], 0);  // memory row 1: picture row 0
    EXPECT_EQ(pixels[24 + 4 + 1], 1);
    for (std::int32_t i = 12; i < 24; ++i) {
        EXPECT_EQ(pixels[i], 0xEE);
    }
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
}

TEST_F(RenderTest, ReportsAChosenPitchAndFormatOverTheRealLayout) {
    for (const std::int32_t reported : {8, -12, 0, 64}) {
        _host.Video().SetReportedRowBytes(reported);
        _host.Video().SetReportedPixelFormat(host_api::kPixelFormatBgra8);
        host_api::PixelBufferHandle frame = Render(0, Params(3, 2));
        EXPECT_EQ(RowBytes(frame), reported);
        EXPECT_EQ(Format(frame), host_api::kPixelFormatBgra8);
        const PixelBuffer* buffer = _host.PixelBuffers().Find(frame);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->RowBytes(), 12);
        EXPECT_EQ(Pixels(frame)[12], 0);  // the real second row in memory: picture row 0
        if (reported > 12) {
            // A reader trusting the larger pitch stays inside the buffer (checked under ASan).
            EXPECT_EQ(Pixels(frame)[reported * 2 - 1], 0xEE);
        }
        EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
    }
}

TEST_F(RenderTest, AnswersChosenResultsAtChosenFramesWithoutAPixelBuffer) {
    _host.Video().ScriptResult(1, host_api::kResultFrameSkipped);
    _host.Video().ScriptResult(3, 0x1234);
    std::vector<host_api::HostResult> results;
    for (host_api::HostTime frame = 0; frame < 5; ++frame) {
        const host_api::RenderParams params = Params(2, 2);
        host_api::RenderResult result{};
        result.pixelBuffer = &result;
        results.push_back(
            _render.renderVideoFrame(_renderer, frame * 100, &params, 0, host_api::kPixelFormatConform, &result));
        const host_api::PixelBufferHandle handle = result.pixelBuffer;
        if (results.back() == host_api::kResultOk) {
            EXPECT_EQ(_pixels.dispose(handle), host_api::kResultOk);
        } else {
            EXPECT_EQ(handle, nullptr);
        }
    }
    EXPECT_EQ(results, (std::vector<host_api::HostResult>{0, host_api::kResultFrameSkipped, 0, 0x1234, 0}));
    EXPECT_EQ(_host.PixelBuffers().Created(), 3U);
    EXPECT_EQ(_host.PixelBuffers().Outstanding(), 0U);
}

TEST_F(RenderTest, CompositesOnBlackWhenAsked) {
    _host.Video().SetFrameSource(std::make_unique<MarkingSource>(128));
    host_api::PixelBufferHandle composited = Render(200, Params(1, 1, 1));
    host_api::PixelBufferHandle raw = Render(200, Params(1, 1, 0));
    EXPECT_EQ(Pixels(composited)[2], 100);  // (200 × 128 + 127) / 255
    EXPECT_EQ(Pixels(composited)[3], 255);
    EXPECT_EQ(Pixels(raw)[2], 200);
    EXPECT_EQ(Pixels(raw)[3], 128);

    _host.Video().SetDeliveredAlpha(0);
    host_api::PixelBufferHandle transparent = Render(200, Params(1, 1, 1));
    EXPECT_EQ(Pixels(transparent)[2], 100);
    EXPECT_EQ(Pixels(transparent)[3], 0);
    for (host_api::PixelBufferHandle frame : {composited, raw, transparent}) {
        EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
    }
}

TEST_F(RenderTest, TracksDisposalAndRefusesUnknownHandles) {
    host_api::PixelBufferHandle first = Render(0, Params(2, 2));
    host_api::PixelBufferHandle second = Render(100, Params(2, 2));
    EXPECT_EQ(_host.PixelBuffers().Outstanding(), 2U);
    EXPECT_EQ(_pixels.dispose(first), host_api::kResultOk);
    EXPECT_EQ(_pixels.dispose(first), kResultHostError);
    std::int32_t rowBytes = 0;
    EXPECT_EQ(_pixels.getRowBytes(first, &rowBytes), kResultHostError);
    EXPECT_EQ(_host.PixelBuffers().Outstanding(), 1U);
    EXPECT_EQ(_pixels.dispose(second), host_api::kResultOk);
    EXPECT_EQ(_host.PixelBuffers().Disposed(), 2U);
    EXPECT_EQ(_host.PixelBuffers().InvalidDisposals(), 1U);
}

TEST_F(RenderTest, RefusesUnusableRequests) {
    const host_api::RenderParams good = Params(2, 2);
    const host_api::RenderParams empty = Params(0, 2);
    host_api::RenderResult result{};
    EXPECT_EQ(_render.renderVideoFrame(_renderer + 1, 0, &good, 0, host_api::kPixelFormatConform, &result),
              kResultHostError);
    EXPECT_EQ(_render.renderVideoFrame(_renderer, 0, &good, 0, host_api::kPixelFormatBgra8, &result), kResultHostError);
    EXPECT_EQ(_render.renderVideoFrame(_renderer, 0, &empty, 0, host_api::kPixelFormatConform, &result),
              kResultHostError);
    EXPECT_EQ(_render.renderVideoFrame(_renderer, 0, nullptr, 0, host_api::kPixelFormatConform, &result),
              kResultHostError);
    EXPECT_EQ(_render.releaseVideoRenderer(kExporter, _renderer), host_api::kResultOk);
    EXPECT_EQ(_render.releaseVideoRenderer(kExporter, _renderer), kResultHostError);
    EXPECT_EQ(_render.renderVideoFrame(_renderer, 0, &good, 0, host_api::kPixelFormatConform, &result),
              kResultHostError);
    host_api::RendererId renderer = 0;
    EXPECT_EQ(_render.makeVideoRenderer(kExporter, &renderer, 0), kResultHostError);
    EXPECT_EQ(_host.PixelBuffers().Created(), 0U);
    EXPECT_EQ(_host.Video().LiveRenderers(), 0U);
}

TEST_F(RenderTest, ASourceThatThrowsFailsTheRenderAndLeavesNoBuffer) {
    _host.Video().SetFrameSource(std::make_unique<ThrowingSource>());
    Render(0, Params(2, 2), kResultHostError);
    EXPECT_EQ(_host.PixelBuffers().Outstanding(), 0U);
    ASSERT_EQ(_host.Log().Failures().size(), 1U);
    EXPECT_NE(_host.Log().Failures()[0].find("no picture here"), std::string::npos);
    EXPECT_EQ(_host.Video().Requests().back().result, kResultHostError);
}

TEST_F(RenderTest, RecordsEveryRequestAndLogsItsTime) {
    _host.Log().Clear();
    host_api::PixelBufferHandle frame = Render(300, Params(4, 2));
    ASSERT_EQ(_host.Video().Requests().size(), 1U);
    const RenderRequest& request = _host.Video().Requests()[0];
    EXPECT_EQ(request.renderer, _renderer);
    EXPECT_EQ(request.time, 300);
    EXPECT_EQ(request.params.width, 4);
    EXPECT_EQ(request.params.compositeOnBlack, 1);
    EXPECT_EQ(request.pixelFormats, std::vector<std::uint32_t>{host_api::kPixelFormatBgra8});
    EXPECT_EQ(request.conformFormat, host_api::kPixelFormatConform);
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
    EXPECT_EQ(_host.Log().Entries(),
              (std::vector<std::string>{"SequenceRender.renderVideoFrame t=300 4x2", "PPix.dispose"}));
    ASSERT_EQ(_host.Video().Renderers().size(), 1U);
    EXPECT_EQ(_host.Video().Renderers()[0].ticksPerFrame, 100);
}

// The host renders 16-bit BGRA only when the plug-in asks for it before 8-bit BGRA, the host offers it and the
// source is deep; in every other case the conform format, as a host that does not know the format would.
struct FormatCase {
    const char* name;
    std::vector<std::uint32_t> requested;
    bool deepSource;
    bool offered;
    std::uint32_t delivered;
};

class RenderFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RenderFormatTest, DeliversTheFirstFormatItOffersForTheSource) {
    const FormatCase& c = GetParam();
    Host host;
    const auto& render = AcquireSuite<host_api::SequenceRenderSuite>(host, host_api::kSequenceRenderSuiteName, 4);
    const auto& pixels = AcquireSuite<host_api::PixelBufferSuite>(host, host_api::kPixelBufferSuiteName, 1);
    if (c.deepSource) {
        host.Video().SetFrameSource(std::make_unique<DeepMarkingSource>());
    }
    host.Video().OfferSixteenBits(c.offered);
    host_api::RendererId renderer = 0;
    ASSERT_EQ(render.makeVideoRenderer(kExporter, &renderer, 100), host_api::kResultOk);
    host_api::RenderParams params = Params(3, 2);
    params.pixelFormats = c.requested.data();
    params.pixelFormatCount = static_cast<std::int32_t>(c.requested.size());
    host_api::RenderResult result{};
    ASSERT_EQ(render.renderVideoFrame(renderer, 0, &params, 0, host_api::kPixelFormatConform, &result),
              host_api::kResultOk);
    std::uint32_t format = 0;
    std::int32_t rowBytes = 0;
    ASSERT_EQ(pixels.getPixelFormat(result.pixelBuffer, &format), host_api::kResultOk);
    ASSERT_EQ(pixels.getRowBytes(result.pixelBuffer, &rowBytes), host_api::kResultOk);
    EXPECT_EQ(format, c.delivered);
    EXPECT_EQ(rowBytes, c.delivered == host_api::kPixelFormatBgra16 ? 3 * 8 : 3 * 4);
    EXPECT_EQ(pixels.dispose(result.pixelBuffer), host_api::kResultOk);
}

constexpr std::uint32_t kBgra16 = host_api::kPixelFormatBgra16;
constexpr std::uint32_t kBgra8 = host_api::kPixelFormatBgra8;
constexpr std::uint32_t kConform = host_api::kPixelFormatConform;

INSTANTIATE_TEST_SUITE_P(
    Requests, RenderFormatTest,
    ::testing::Values(FormatCase{"SixteenFirstForADeepSource", {kBgra16, kBgra8}, true, true, kBgra16},
                      FormatCase{"SixteenAloneForADeepSource", {kBgra16}, true, true, kBgra16},
                      FormatCase{"EightFirst", {kBgra8, kBgra16}, true, true, kConform},
                      FormatCase{"EightBitSource", {kBgra16, kBgra8}, false, true, kConform},
                      FormatCase{"HostOfEightBitsAlone", {kBgra16, kBgra8}, true, false, kConform},
                      FormatCase{"UnknownFormatsOnly", {0x12345678}, true, true, kConform},
                      FormatCase{"UnknownBeforeSixteen", {0x12345678, kBgra16}, true, true, kBgra16}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, DeepPixelsAreBottomUpSixteenBitSamplesPaddedInWholeSamples) {
    auto source = std::make_unique<DeepMarkingSource>(32768);
    DeepMarkingSource* deep = source.get();
    _host.Video().SetFrameSource(std::move(source));
    _host.Video().SetRowPadding(5);  // 6 in 16-bit rows
    const std::uint32_t formats[] = {host_api::kPixelFormatBgra16, host_api::kPixelFormatBgra8};
    host_api::RenderParams params = Params(3, 2, 0);
    params.pixelFormats = formats;
    params.pixelFormatCount = 2;
    host_api::PixelBufferHandle frame = Render(0, params);
    EXPECT_EQ(deep->lastDepth, SampleDepth::Sixteen);
    ASSERT_EQ(RowBytes(frame), 3 * 8 + 6);
    const auto sample = [this, &frame](std::int32_t memoryRow, std::int32_t x, std::int32_t c) {
        std::uint16_t value = 0;
        std::memcpy(&value, Pixels(frame) + memoryRow * 30 + x * 8 + c * 2, 2);
        return value;
    };
    EXPECT_EQ(sample(0, 0, 0), 1001) << "the first row in memory is the bottom of the picture";
    EXPECT_EQ(sample(1, 2, 0), 1000);
    EXPECT_EQ(sample(1, 2, 1), 2002);
    EXPECT_EQ(sample(1, 2, 2), 50000);
    EXPECT_EQ(sample(1, 2, 3), 32768);
    for (std::int32_t i = 24; i < 30; ++i) {
        EXPECT_EQ(Pixels(frame)[i], 0xEE);
    }
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);

    // Composited on black in 16 bits: each colour x 32768 / 65535, rounded; alpha then opaque.
    params.compositeOnBlack = 1;
    frame = Render(0, params);
    EXPECT_EQ(sample(1, 2, 0), 500);
    EXPECT_EQ(sample(1, 2, 2), 25000);
    EXPECT_EQ(sample(1, 2, 3), 65535);
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);

    _host.Video().SetDeliveredAlpha(0);
    frame = Render(0, params);
    EXPECT_EQ(sample(0, 0, 3), 0);
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
    _host.Video().SetDeliveredAlpha(128);
    frame = Render(0, params);
    EXPECT_EQ(sample(0, 0, 3), 128 * 257);
    EXPECT_EQ(_pixels.dispose(frame), host_api::kResultOk);
}

TEST(TestPatternTest, RendersWhatPixelDescribesAndMovesOverTime) {
    constexpr std::int32_t kWidth = 70;
    constexpr std::int32_t kHeight = 48;
    constexpr host_api::HostTime kTicks = 1000;
    std::vector<std::uint8_t> first(kWidth * kHeight * 4);
    std::vector<std::uint8_t> later(first.size());
    TestPattern pattern;
    pattern.Render(0, kTicks, kWidth, kHeight, first.data(), kWidth * 4, SampleDepth::Eight);
    pattern.Render(1000, kTicks, kWidth, kHeight, later.data(), kWidth * 4, SampleDepth::Eight);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const auto expected = TestPattern::Pixel(x, y, kWidth, kHeight, 1000, kTicks);
            ASSERT_EQ(std::memcmp(&later[(y * kWidth + x) * 4], expected.data(), 4), 0) << x << "," << y;
        }
    }
    EXPECT_NE(first, later);
    // Bars on top (the first: 75 % white), the ramp below from black to white.
    EXPECT_EQ(TestPattern::Pixel(0, 0, kWidth, kHeight, 0, kTicks), (std::array<std::uint8_t, 4>{191, 191, 191, 255}));
    EXPECT_EQ(TestPattern::Pixel(kWidth - 1, 0, kWidth, kHeight, 0, kTicks),
              (std::array<std::uint8_t, 4>{191, 0, 0, 255}));
    EXPECT_EQ(TestPattern::Pixel(kWidth - 1, kHeight - 1, kWidth, kHeight, 0, kTicks),
              (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
}

TEST(TestPatternTest, IsTheHostsDefaultPictureDeliveredBottomUp) {
    Host host;
    const auto& render = AcquireSuite<host_api::SequenceRenderSuite>(host, host_api::kSequenceRenderSuiteName, 4);
    const auto& pixels = AcquireSuite<host_api::PixelBufferSuite>(host, host_api::kPixelBufferSuiteName, 1);
    host_api::RendererId renderer = 0;
    ASSERT_EQ(render.makeVideoRenderer(kExporter, &renderer, 10584000000), host_api::kResultOk);
    const host_api::RenderParams params = Params(2048, 1080);
    host_api::RenderResult result{};
    ASSERT_EQ(render.renderVideoFrame(renderer, 0, &params, 0, host_api::kPixelFormatConform, &result),
              host_api::kResultOk);
    char* bytes = nullptr;
    ASSERT_EQ(pixels.getPixels(result.pixelBuffer, 0, &bytes), host_api::kResultOk);
    const auto* top = reinterpret_cast<const std::uint8_t*>(bytes) + 1079 * 2048 * 4;
    EXPECT_EQ(std::memcmp(top, TestPattern::Pixel(0, 0, 2048, 1080, 0, HostClock::kDefaultTicksPerSecond).data(), 4),
              0);
    const auto* bottom = reinterpret_cast<const std::uint8_t*>(bytes) + 2047 * 4;
    EXPECT_EQ(
        std::memcmp(bottom, TestPattern::Pixel(2047, 1079, 2048, 1080, 0, HostClock::kDefaultTicksPerSecond).data(), 4),
        0);
    EXPECT_EQ(pixels.dispose(result.pixelBuffer), host_api::kResultOk);
}

}  // namespace
}  // namespace vantrel::hosting
