// Tier-1 coding speed on code-blocks drawn like quantised wavelet subbands: Laplacian indices with
// 3 to 8 bit-planes, as the ladder's steps leave most bands, and Gaussian grain with 10 to 11.
// Reports coefficients and coding passes per second on one thread, with the LL contexts OpenJPEG
// uses for the same picture below.
//
// For scale, OpenJPEG encodes the same indices losslessly as one picture with no decomposition
// (reversible, one layer, same block size): its tier-1 codes the very same blocks and passes, plus
// its overhead, which the all-zero picture of the same size shows (tier-1 has nothing to code there).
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

#include "j2k/CodeBlockCoder.h"

namespace {

using vantrel::j2k::BandOrientation;
using vantrel::j2k::CodeBlockCoder;
using vantrel::j2k::CodedBlock;
using vantrel::j2k::kFractionBits;

enum class Content { Laplacian, Grain, Zero };

// A picture of indices in fixed point, side x side, made of blocks of the kind asked for.
struct Picture {
    int side;
    std::vector<std::int32_t> values;  // fixed point
};

// Laplacian magnitudes whose largest in a block of 4096 reaches about 2^(planes - 1); grain with a
// standard deviation of 2^(planes - 3).
Picture MakePicture(Content content, int planes, int side, unsigned seed) {
    std::mt19937 random(seed);
    Picture picture{side, std::vector<std::int32_t>(static_cast<std::size_t>(side) * side)};
    const double scale = std::ldexp(1.0, planes - 1) / std::log(4096.0);
    std::exponential_distribution<double> laplacian(1.0 / scale);
    std::normal_distribution<double> grain(0.0, std::ldexp(1.0, planes - 3));
    std::bernoulli_distribution negative(0.5);
    const double limit = std::ldexp(1.0, planes) - 1;
    for (std::int32_t& value : picture.values) {
        double magnitude = 0;
        if (content == Content::Laplacian) {
            magnitude = laplacian(random) * (negative(random) ? -1 : 1);
        } else if (content == Content::Grain) {
            magnitude = grain(random);
        }
        magnitude = std::clamp(magnitude, -limit, limit);
        value = static_cast<std::int32_t>(std::trunc(std::ldexp(magnitude, kFractionBits)));
    }
    return picture;
}

constexpr int kSide = 512;

void CodePicture(benchmark::State& state, Content content, BandOrientation band) {
    const int planes = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    const Picture picture = MakePicture(content, planes, kSide, 17);
    CodeBlockCoder coder;
    CodedBlock out;
    std::int64_t passes = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (int y = 0; y < kSide; y += block) {
            for (int x = 0; x < kSide; x += block) {
                coder.Encode(picture.values.data() + y * kSide + x, block, block, kSide, band, -1, out);
                passes += static_cast<std::int64_t>(out.passes.size());
                bytes += static_cast<std::int64_t>(out.codeword.size());
            }
        }
        benchmark::DoNotOptimize(out.codeword.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["passes/s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    state.counters["bytes/block"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations()) / (kSide / block) / (kSide / block);
}

void BM_Tier1Laplacian(benchmark::State& state) { CodePicture(state, Content::Laplacian, BandOrientation::LL); }
void BM_Tier1Grain(benchmark::State& state) { CodePicture(state, Content::Grain, BandOrientation::LL); }

BENCHMARK(BM_Tier1Laplacian)->ArgsProduct({{3, 5, 8}, {32, 64}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tier1Grain)->ArgsProduct({{10, 11}, {32, 64}})->Unit(benchmark::kMillisecond);

// ---- OpenJPEG on the same indices ------------------------------------------------------------------

struct MemoryStream {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

OPJ_SIZE_T WriteToMemory(void* buffer, OPJ_SIZE_T size, void* data) {
    auto* stream = static_cast<MemoryStream*>(data);
    if (stream->bytes.size() < stream->position + size)
        stream->bytes.resize(stream->position + size);
    std::memcpy(stream->bytes.data() + stream->position, buffer, size);
    stream->position += size;
    return size;
}

OPJ_OFF_T SkipInMemory(OPJ_OFF_T size, void* data) {
    auto* stream = static_cast<MemoryStream*>(data);
    stream->position += static_cast<std::size_t>(size);
    return size;
}

OPJ_BOOL SeekInMemory(OPJ_OFF_T position, void* data) {
    static_cast<MemoryStream*>(data)->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

void OpenJpegPicture(benchmark::State& state, Content content) {
    const int planes = static_cast<int>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    const Picture picture = MakePicture(content, planes, kSide, 17);
    opj_image_cmptparm_t component{};
    component.dx = 1;
    component.dy = 1;
    component.w = kSide;
    component.h = kSide;
    component.prec = 16;
    component.sgnd = 1;
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = 1;
    parameters.cblockw_init = block;
    parameters.cblockh_init = block;
    parameters.irreversible = 0;
    parameters.tcp_mct = 0;
    MemoryStream memory;
    for (auto _ : state) {
        // The encoder changes the picture it is given: a new one each time, outside the timing.
        state.PauseTiming();
        const std::unique_ptr<opj_image_t, ImageDeleter> image(opj_image_create(1, &component, OPJ_CLRSPC_GRAY));
        image->x1 = kSide;
        image->y1 = kSide;
        for (std::size_t i = 0; i < picture.values.size(); ++i) {
            image->comps[0].data[i] = picture.values[i] >> kFractionBits;
        }
        state.ResumeTiming();
        const std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_compress(OPJ_CODEC_J2K));
        opj_codec_set_threads(codec.get(), 0);  // one thread, as ours, whatever OPJ_NUM_THREADS says
        const std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(1 << 20, OPJ_FALSE));
        memory.position = 0;
        opj_stream_set_user_data(stream.get(), &memory, nullptr);
        opj_stream_set_write_function(stream.get(), WriteToMemory);
        opj_stream_set_skip_function(stream.get(), SkipInMemory);
        opj_stream_set_seek_function(stream.get(), SeekInMemory);
        if (!opj_setup_encoder(codec.get(), &parameters, image.get()) ||
            !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
            !opj_end_compress(codec.get(), stream.get())) {
            state.SkipWithError("OpenJPEG failed to encode");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["bytes"] = static_cast<double>(memory.position);
}

void BM_OpenJpegLaplacian(benchmark::State& state) { OpenJpegPicture(state, Content::Laplacian); }
void BM_OpenJpegGrain(benchmark::State& state) { OpenJpegPicture(state, Content::Grain); }
void BM_OpenJpegZero(benchmark::State& state) { OpenJpegPicture(state, Content::Zero); }

BENCHMARK(BM_OpenJpegLaplacian)->ArgsProduct({{3, 5, 8}, {32, 64}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJpegGrain)->ArgsProduct({{10, 11}, {32, 64}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJpegZero)->ArgsProduct({{1}, {32, 64}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
