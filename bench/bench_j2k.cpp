// Our cinema encoder against OpenJPEG on the same 2048 x 1080 frames, one thread each, at the budget of
// 250 Mbit/s at 24 frames per second (1302083 bytes):
//  - Ours/<picture>/<quality>: CinemaEncoder::Encode with the serial executor, at each of the eight quality
//    indices (what each gives in bytes and PSNR on each kind of picture);
//  - OpenJpeg/<picture>: the reference encoder, OpenJpegFrameEncoder: libopenjp2 with the cinema 2K settings and
//    its own derived steps, at the same budget (encoding again when a result is over it).
// Pictures: grain (independent noise), natural (smooth shading, edges, moderate noise), clean (flat regions, sharp
// edges). Counters: bytes, psnr (dB of OpenJPEG's decoding against the 12-bit samples), and for ours the coding
// passes kept of those coded, the blocks coded again because the pass prediction left them short, and against an
// encoder coding every pass (passes_every): psnr_loss, its PSNR less ours. Time per iteration is the time per frame.
// Run: build with -DVANTREL_BENCHMARKS=ON, then build/bench/bench_j2k.

#include <benchmark/benchmark.h>

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/MemoryStream.h"
#include "j2k/CinemaEncoder.h"
#include "j2k/reference/OpenJpegFrameEncoder.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1080;
constexpr std::int64_t kBudget = 1302083;

enum Picture { kGrain = 0, kNatural = 1, kClean = 2 };

// Four 16-bit samples per pixel, as the encoder takes them; the 12-bit value of each in its top bits.
std::vector<std::uint16_t> Frame(Picture picture) {
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    std::mt19937 random(29);
    std::normal_distribution<double> grain(0.0, picture == kGrain ? 60.0 : 10.0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = static_cast<double>(x) / kWidth, v = static_cast<double>(y) / kHeight;
            for (int c = 0; c < 3; ++c) {
                double value = 2048;
                if (picture == kGrain) {
                    value = 1800 + 400 * v + grain(random);
                } else if (picture == kNatural) {
                    value = 1300 + 800 * std::sin(3.0 * u + c) * std::cos(2.0 * v) + 500 * v;
                    if ((u - 0.3) * (u - 0.3) + (v - 0.5) * (v - 0.5) < 0.04)
                        value += 600 - 150 * c;
                    if (u > 0.6 && u < 0.85 && v > 0.2 && v < 0.7)
                        value = 2900 - 400 * c + 250 * std::sin(40 * u);
                    value += grain(random);
                } else {
                    value = 400 + ((x * 6 / kWidth * 5 + y * 4 / kHeight * 3 + c * 2) % 9) * 400;
                    if (std::abs(x - kWidth / 2) < 200 && std::abs(y - kHeight / 2) < 200)
                        value = 3900 - 1000 * c;
                }
                const int sample = std::clamp(static_cast<int>(std::lround(value)), 0, 4095);
                samples[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c] = static_cast<std::uint16_t>(sample << 4);
            }
        }
    }
    return samples;
}

// ---- OpenJPEG through memory streams -----------------------------------------------------------------------

struct Buffer {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

OPJ_SIZE_T Read(void* data, OPJ_SIZE_T size, void* user) {
    auto* buffer = static_cast<Buffer*>(user);
    const std::size_t left = buffer->bytes.size() - buffer->position;
    if (left == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t got = std::min<std::size_t>(size, left);
    std::memcpy(data, buffer->bytes.data() + buffer->position, got);
    buffer->position += got;
    return got;
}

OPJ_OFF_T Skip(OPJ_OFF_T count, void* user) {
    auto* buffer = static_cast<Buffer*>(user);
    buffer->position = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(buffer->position) + count);
    return count;
}

OPJ_BOOL Seek(OPJ_OFF_T position, void* user) {
    static_cast<Buffer*>(user)->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// OpenJPEG's handles, released on every path.
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
using Image = std::unique_ptr<opj_image_t, ImageDeleter>;
using Codec = std::unique_ptr<opj_codec_t, CodecDeleter>;
using Stream = std::unique_ptr<opj_stream_t, StreamDeleter>;

Stream InputStream(Buffer& buffer) {
    Stream owned(opj_stream_default_create(OPJ_TRUE));
    opj_stream_t* stream = owned.get();
    opj_stream_set_read_function(stream, Read);
    opj_stream_set_user_data_length(stream, buffer.bytes.size());
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    opj_stream_set_user_data(stream, &buffer, nullptr);
    return owned;
}

// The reference encoder, as the tests drive it: OpenJPEG with the cinema settings at the same budget.
std::vector<std::uint8_t> OpenJpegEncode(const std::vector<std::uint16_t>& samples) {
    vantrel::j2k::EncoderSettings settings{};
    settings.width = kWidth;
    settings.height = kHeight;
    settings.pixelAspectNumerator = settings.pixelAspectDenominator = 1;
    settings.quality = 54;
    settings.bitRate = 250;
    settings.frameRateNumerator = 24;
    settings.frameRateDenominator = 1;
    vantrel::base::MemoryStream out;
    vantrel::j2k::OpenJpegFrameEncoder(settings).Encode(samples.data(), samples.size() * 2, &out);
    return {out.GetBuffer(), out.GetBuffer() + out.Length()};
}

// PSNR of OpenJPEG's decoding of a codestream against the 12-bit samples.
double Psnr(const std::vector<std::uint8_t>& codestream, const std::vector<std::uint16_t>& samples) {
    Buffer in{codestream, 0};
    const Stream stream = InputStream(in);
    const Codec codec(opj_create_decompress(OPJ_CODEC_J2K));
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* decoded = nullptr;
    const bool headerRead =
        opj_setup_decoder(codec.get(), &parameters) && opj_read_header(stream.get(), codec.get(), &decoded);
    const Image image(decoded);
    if (!headerRead || !opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get())) {
        throw std::runtime_error("OpenJPEG failed to decode");
    }
    double squared = 0.0;
    const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double difference = image->comps[c].data[i] - (samples[4 * i + c] >> 4);
            squared += difference * difference;
        }
    }
    const double mse = squared / (3.0 * static_cast<double>(pixels));
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(4095.0 * 4095.0 / mse);
}

const char* Name(Picture picture) { return picture == kGrain ? "grain" : picture == kNatural ? "natural" : "clean"; }

void BM_Ours(benchmark::State& state) {
    const auto picture = static_cast<Picture>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    const std::vector<std::uint16_t> samples = Frame(picture);
    vantrel::j2k::CinemaEncoder encoder({kWidth, kHeight, quality, kBudget});
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.clear();
        encoder.Encode(samples.data(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(Name(picture));
    state.counters["bytes"] = static_cast<double>(out.size());
    state.counters["psnr"] = Psnr(out, samples);
    state.counters["passes_kept"] = static_cast<double>(encoder.LastFrame().keptPasses);
    state.counters["passes_coded"] = static_cast<double>(encoder.LastFrame().codedPasses);
    state.counters["recoded_blocks"] = static_cast<double>(encoder.LastFrame().recodedBlocks);
    // What the prediction costs against coding every pass of every block.
    vantrel::j2k::CinemaEncoder everyPass({kWidth, kHeight, quality, kBudget, false});
    std::vector<std::uint8_t> reference;
    everyPass.Encode(samples.data(), reference);
    state.counters["psnr_loss"] = Psnr(reference, samples) - state.counters["psnr"];
    state.counters["passes_every"] = static_cast<double>(everyPass.LastFrame().codedPasses);
}
BENCHMARK(BM_Ours)
    ->ArgsProduct({{kGrain, kNatural, kClean}, {45, 48, 51, 54, 57, 60, 63, 66}})
    ->ArgNames({"picture", "quality"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_OpenJpeg(benchmark::State& state) {
    const auto picture = static_cast<Picture>(state.range(0));
    const std::vector<std::uint16_t> samples = Frame(picture);
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out = OpenJpegEncode(samples);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(Name(picture));
    state.counters["bytes"] = static_cast<double>(out.size());
    state.counters["psnr"] = Psnr(out, samples);
}
BENCHMARK(BM_OpenJpeg)->DenseRange(kGrain, kClean)->ArgName("picture")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
