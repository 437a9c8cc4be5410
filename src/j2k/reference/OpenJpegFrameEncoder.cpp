#include "j2k/reference/OpenJpegFrameEncoder.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "base/Exception.h"
#include "base/Guard.h"
#include "base/MemoryStream.h"
#include "j2k/ByteBudget.h"
#include "j2k/reference/J2kCodeStream.h"

namespace vantrel::j2k {

namespace {

// The first target lies this far below the limit, on top of what J2kCodeStream allows for the library's own
// overshoot; each further attempt lowers the target by the excess and twice the previous step.
constexpr std::int64_t kTargetMargin = 16;
constexpr int kAttempts = 4;
// Below this target no codestream of the profile fits: its main header alone takes more.
constexpr std::int64_t kLeastTarget = 64;

// Interleaved 16-bit samples (four per pixel) to the codestream's three planes of 12-bit samples, in one pass.
void SplitIntoPlanes(const std::uint16_t* __restrict samples, std::size_t pixels, std::int32_t* __restrict plane0,
                     std::int32_t* __restrict plane1, std::int32_t* __restrict plane2) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint16_t* pixel = samples + 4 * i;
        plane0[i] = pixel[0] >> 4;
        plane1[i] = pixel[1] >> 4;
        plane2[i] = pixel[2] >> 4;
    }
}

}  // namespace

OpenJpegFrameEncoder::OpenJpegFrameEncoder(const EncoderSettings& settings) : _settings(settings) {}

void OpenJpegFrameEncoder::Load(const std::uint16_t* samples, std::uint64_t size) {
    base::Guard::IsNotNull(samples, "samples");
    _loaded.assign(samples, samples + size / sizeof(std::uint16_t));
}

void OpenJpegFrameEncoder::EncodeLoaded(base::Stream* output) {
    if (_loaded.empty()) {
        throw std::logic_error("No frame loaded to encode");
    }
    std::vector<std::uint16_t> samples;
    samples.swap(_loaded);
    Encode(samples.data(), samples.size() * sizeof(std::uint16_t), output);
}

void OpenJpegFrameEncoder::Encode(const std::uint16_t* samples, std::uint64_t size, base::Stream* output) {
    base::Guard::IsNotNull(samples, "samples");
    base::Guard::IsNotNull(output, "output");
    const std::int32_t width = _settings.width;
    const std::int32_t height = _settings.height;
    if (width < 1 || height < 1) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Frame size " + std::to_string(width) + " x " +
                                                    std::to_string(height) + " has no pixels"));
    }
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (size != pixels * 8) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Sample buffer of " + std::to_string(size) + " bytes; a " +
                                                    std::to_string(width) + " x " + std::to_string(height) +
                                                    " frame needs " + std::to_string(pixels * 8)));
    }
    const std::int64_t limit = std::min(ByteBudget(_settings), J2kCodeStream::kMaxCodestreamBytes);
    const std::int64_t componentLimit = J2kCodeStream::kMaxComponentBytes;

    std::int64_t target = limit - kTargetMargin;
    std::int64_t componentTarget = componentLimit;
    std::int64_t step = kTargetMargin;
    std::int64_t smallest = 0;
    for (int attempt = 0; attempt < kAttempts && target >= kLeastTarget && componentTarget >= kLeastTarget;
         ++attempt, step *= 2) {
        // The codestream is checked before it reaches the output, which never sees one over the limits.
        base::MemoryStream codestream(static_cast<std::uint64_t>(limit) + 4096);
        {
            J2kCodeStream codeStream(width, height, _settings.quality, &codestream, "", target, componentTarget);
            SplitIntoPlanes(samples, static_cast<std::size_t>(pixels), codeStream.Samples(0), codeStream.Samples(1),
                            codeStream.Samples(2));
            codeStream.Compress();
        }
        const auto total = static_cast<std::int64_t>(codestream.Length());
        const auto components = J2kCodeStream::ComponentSizes(codestream.GetBuffer(), codestream.Length());
        const std::int64_t largestComponent = *std::max_element(components.begin(), components.end());
        if (total <= limit && largestComponent <= componentLimit) {
            output->Write(codestream.GetBuffer(), 0, codestream.Length());
            return;
        }
        smallest = smallest == 0 ? total : std::min(smallest, total);
        if (total > limit) {
            target -= total - limit + step;
        }
        if (largestComponent > componentLimit) {
            componentTarget -= largestComponent - componentLimit + step;
        }
    }
    BOOST_THROW_EXCEPTION(base::Exception("OpenJPEG did not fit the frame in " + std::to_string(limit) +
                                          " bytes with at most " + std::to_string(componentLimit) +
                                          " per component; its smallest codestream had " + std::to_string(smallest) +
                                          " bytes"));
}

}  // namespace vantrel::j2k
