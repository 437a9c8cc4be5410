// The picture path on 2048 x 1080 frames of fine noise and of clean content:
//  - ConvertBgraToXyz: the colour conversion of one 8-bit host frame;
//  - ConvertBgra16ToXyz: the same of a 16-bit host frame (the clean one widened, noise over all 16 bits);
//  - PictureFrame: per frame, the conversion, our J2kFrameEncoder::Encode, and OpenJPEG called directly with the
//    same settings on the same samples, with
//      encode_ratio     = our Encode time / the direct call's time (target <= 1.05),
//      conversion_share = conversion time / (conversion + Encode) (target <= 2 %),
//      identical        = 1 when both codestreams are the same bytes.
// Run: build with -DVANTREL_BENCHMARKS=ON, then build/bench/bench_picture.

#include <benchmark/benchmark.h>

#include <openjpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/MemoryStream.h"
#include "export/XyzConversion.h"
#include "j2k/ByteBudget.h"
#include "j2k/J2kFrameEncoder.h"
#include "j2k/reference/J2kCodeStream.h"

namespace {

using vantrel::base::MemoryStream;
using vantrel::j2k::EncoderSettings;
using vantrel::j2k::J2kCodeStream;
using vantrel::j2k::J2kFrameEncoder;

constexpr int kWidth = 2048;
constexpr int kHeight = 1080;

enum Content { kNoise = 0, kClean = 1 };

// A host frame: BGRA bytes, rows of kWidth * 4 bytes.
std::vector<std::uint8_t> HostFrame(Content content) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::mt19937 random(17);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = frame.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
            if (content == kNoise) {
                const std::uint32_t value = random();
                std::memcpy(p, &value, 3);
            } else {
                const double r = std::hypot(x - 1200.0, y - 500.0);
                p[0] = static_cast<std::uint8_t>(40 + 150 * y / kHeight);
                p[1] = static_cast<std::uint8_t>(60 + 100.0 * x / kWidth + 30 * std::sin(r / 25));
                p[2] =
                    static_cast<std::uint8_t>((x > 300 && x < 700 && y > 200 && y < 600) ? 220 : 90 + 120 * x / kWidth);
            }
            p[3] = 255;
        }
    }
    return frame;
}

// A 16-bit host frame: the 8-bit one widened, with noise over every bit for the noise content.
std::vector<std::uint16_t> HostFrame16(Content content) {
    const std::vector<std::uint8_t> frame = HostFrame(content);
    std::vector<std::uint16_t> wide(frame.size());
    std::mt19937 random(17);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        wide[i] = content == kNoise ? static_cast<std::uint16_t>(random()) : static_cast<std::uint16_t>(frame[i] * 257);
    }
    return wide;
}

EncoderSettings Settings() {
    EncoderSettings settings{};
    settings.width = kWidth;
    settings.height = kHeight;
    settings.pixelAspectNumerator = 1;
    settings.pixelAspectDenominator = 1;
    settings.quality = 54;
    settings.bitRate = 250;
    settings.frameRateNumerator = 24;
    settings.frameRateDenominator = 1;
    return settings;
}

// ---- OpenJPEG called directly, with the settings our codestream gives it -----------------------------------

struct Output {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

OPJ_SIZE_T WriteOut(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* out = static_cast<Output*>(user);
    if (out->position + count > out->bytes.size())
        out->bytes.resize(out->position + count);
    std::memcpy(out->bytes.data() + out->position, buffer, count);
    out->position += count;
    return count;
}

OPJ_BOOL SeekOut(OPJ_OFF_T position, void* user) {
    static_cast<Output*>(user)->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

OPJ_OFF_T SkipOut(OPJ_OFF_T count, void* user) {
    static_cast<Output*>(user)->position += static_cast<std::size_t>(count);
    return count;
}

std::vector<std::uint8_t> EncodeDirectly(const std::vector<std::uint16_t>& samples) {
    const std::int64_t limit = std::min(vantrel::j2k::ByteBudget(Settings()), J2kCodeStream::kMaxCodestreamBytes);
    opj_image_cmptparm_t components[3] = {};
    for (auto& c : components) {
        c.dx = c.dy = 1;
        c.w = kWidth;
        c.h = kHeight;
        c.prec = 12;
        c.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(3, components, OPJ_CLRSPC_UNSPECIFIED);
    image->x1 = kWidth;
    image->y1 = kHeight;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth) * kHeight; ++i) {
        for (int c = 0; c < 3; ++c)
            image->comps[c].data[i] = samples[4 * i + static_cast<std::size_t>(c)] >> 4;
    }
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.rsiz = OPJ_PROFILE_CINEMA_2K;
    p.prog_order = OPJ_CPRL;
    p.csty |= 0x01;
    p.res_spec = 6;
    for (int r = 0; r < 5; ++r)
        p.prcw_init[r] = p.prch_init[r] = 256;
    p.prcw_init[5] = p.prch_init[5] = 128;
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    p.irreversible = 1;
    p.tcp_mct = 1;
    p.cblockw_init = p.cblockh_init = 32;
    p.numresolution = 6;
    p.tp_on = 1;
    p.tp_flag = 'C';
    p.max_cs_size = static_cast<int>(limit - 16 - 16);
    p.max_comp_size = static_cast<int>(J2kCodeStream::kMaxComponentBytes - 14);
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    const char* const options[] = {"GUARD_BITS=1", "TLM=YES", nullptr};
    Output out;
    out.bytes.reserve(static_cast<std::size_t>(limit) + 4096);
    opj_stream_t* stream = opj_stream_default_create(OPJ_FALSE);
    opj_stream_set_write_function(stream, WriteOut);
    opj_stream_set_seek_function(stream, SeekOut);
    opj_stream_set_skip_function(stream, SkipOut);
    opj_stream_set_user_data(stream, &out, nullptr);
    const bool done = opj_setup_encoder(codec, &p, image) && opj_encoder_set_extra_options(codec, options) &&
                      opj_codec_set_threads(codec, 0) && opj_start_compress(codec, image, stream) &&
                      opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!done)
        throw std::runtime_error("OpenJPEG failed");
    return out.bytes;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void ConvertBgraToXyz(benchmark::State& state) {
    const std::vector<std::uint8_t> frame = HostFrame(static_cast<Content>(state.range(0)));
    std::vector<std::uint16_t> xyz(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        vantrel::exportjob::ConvertBgraToXyz(frame.data(), kWidth * 4, kWidth, kHeight, xyz.data());
        benchmark::DoNotOptimize(xyz.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetLabel(state.range(0) == kNoise ? "noise" : "clean");
}

void ConvertBgra16ToXyz(benchmark::State& state) {
    const std::vector<std::uint16_t> frame = HostFrame16(static_cast<Content>(state.range(0)));
    std::vector<std::uint16_t> xyz(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        vantrel::exportjob::ConvertBgra16ToXyz(reinterpret_cast<const std::uint8_t*>(frame.data()), kWidth * 8, kWidth,
                                               kHeight, xyz.data());
        benchmark::DoNotOptimize(xyz.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetLabel(state.range(0) == kNoise ? "noise" : "clean");
}

void PictureFrame(benchmark::State& state) {
    const std::vector<std::uint8_t> frame = HostFrame(static_cast<Content>(state.range(0)));
    std::vector<std::uint16_t> xyz(static_cast<std::size_t>(kWidth) * kHeight * 4);
    J2kFrameEncoder encoder(Settings());
    double conversion = 0, ours = 0, direct = 0;
    bool identical = true;
    std::size_t bytes = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        vantrel::exportjob::ConvertBgraToXyz(frame.data(), kWidth * 4, kWidth, kHeight, xyz.data());
        const double c = Seconds(start);
        MemoryStream stream(static_cast<std::uint64_t>(kWidth) * kHeight * 8 / 10);
        std::vector<std::uint8_t> reference;
        double e = 0, d = 0;
        for (int turn = 0; turn < 2; ++turn) {  // alternate which runs first
            start = std::chrono::steady_clock::now();
            if ((turn == 0) == oursFirst) {
                encoder.Encode(xyz.data(), xyz.size() * 2, &stream);
                e = Seconds(start);
            } else {
                reference = EncodeDirectly(xyz);
                d = Seconds(start);
            }
        }
        oursFirst = !oursFirst;
        identical = identical && reference.size() == stream.Length() &&
                    std::equal(reference.begin(), reference.end(), stream.GetBuffer());
        bytes = stream.Length();
        conversion += c;
        ours += e;
        direct += d;
        state.SetIterationTime(c + e);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["conversion_ms"] = 1e3 * conversion / n;
    state.counters["encode_ms"] = 1e3 * ours / n;
    state.counters["direct_ms"] = 1e3 * direct / n;
    state.counters["encode_ratio"] = ours / direct;
    state.counters["conversion_share_pct"] = 100 * conversion / (conversion + ours);
    state.counters["identical"] = identical ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(state.range(0) == kNoise ? "noise" : "clean");
}

}  // namespace

BENCHMARK(ConvertBgraToXyz)->Arg(kNoise)->Arg(kClean)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertBgra16ToXyz)->Arg(kNoise)->Arg(kClean)->Unit(benchmark::kMillisecond);
BENCHMARK(PictureFrame)->Arg(kNoise)->Arg(kClean)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
