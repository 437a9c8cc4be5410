#include "j2k/CinemaEncoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>

#include "j2k/CodestreamWriter.h"

namespace vantrel::j2k {

namespace {

using namespace profile;

// The irreversible colour transform (ISO/IEC 15444-1 G.2) and, for the distortion weights, how much squared error
// each of its components brings back into the three samples through the inverse transform.
constexpr float kRedToY = 0.299f, kGreenToY = 0.587f, kBlueToY = 0.114f;
constexpr float kRedToCb = -0.16875f, kGreenToCb = -0.33126f, kBlueToCb = 0.5f;
constexpr float kRedToCr = 0.5f, kGreenToCr = -0.41869f, kBlueToCr = -0.08131f;
constexpr double kCrToRed = 1.402, kCbToGreen = -0.34413, kCrToGreen = -0.71414, kCbToBlue = 1.772;
constexpr double Squared(double value) { return value * value; }
constexpr std::array<double, kComponents> kColourGains = {3.0, Squared(kCbToGreen) + Squared(kCbToBlue),
                                                          Squared(kCrToRed) + Squared(kCrToGreen)};

constexpr float kLevelShift = 1 << (kPrecision - 1);
constexpr int kSampleShift = 16 - kPrecision;
constexpr int kRowsPerColourTask = 16;

// Decomposition level of a subband in QCD order (the levels for LL and the coarsest level's high bands, 1 for the
// finest).
int LevelOf(int band, int levels) { return band == 0 ? levels : levels - (band - 1) / 3; }

}  // namespace

/// A worker's own state: its tier-1 coder and the quantised samples of the block in hand.
struct CinemaEncoder::Worker {
    CodeBlockCoder coder;
    std::array<std::int32_t, kBlockSize * kBlockSize> coefficients{};
};

CinemaEncoder::CinemaEncoder(const Settings& settings)
    : _settings(settings),
      _fourK(IsFourK(settings.width, settings.height)),
      _limit(std::min(settings.byteBudget, kMaxCodestreamBytes)),
      _componentLimit(std::min(settings.componentBudget, kMaxComponentBytes)),
      _layout(settings.width, settings.height),
      _steps(settings.quality, _fourK),
      _blocksPerComponent(_layout.Blocks().size()) {
    // 2K: a tile-part per component. 4K: each component's 2K picture, then each component's highest resolution.
    const int top = _layout.Resolutions() - 1;
    for (int component = 0; component < kComponents; ++component) {
        _tileParts.push_back({component, 0, _fourK ? top : top + 1});
    }
    if (_fourK) {
        for (int component = 0; component < kComponents; ++component) {
            _tileParts.push_back({component, top, top + 1});
        }
    }
    const std::size_t samples = static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height);
    for (auto& plane : _planes) {
        plane.resize(samples);
    }
    _coded.resize(kComponents * _blocksPerComponent);
    _prediction.Resize(_coded.size());
    _inclusions.resize(_coded.size());
    // A pass's decrease in squared quantisation steps becomes squared error of the decoded X'Y'Z' samples.
    std::vector<double> bandWeights(_layout.Bands().size());
    for (int band = 0; band < _steps.BandCount(); ++band) {
        bandWeights[band] =
            _steps.Step(band) * _steps.Step(band) *
            Wavelet97::SynthesisGain(_layout.Bands()[band].orientation, LevelOf(band, _layout.Levels()));
    }
    _weights.resize(_coded.size());
    for (int component = 0; component < kComponents; ++component) {
        for (std::size_t b = 0; b < _blocksPerComponent; ++b) {
            _weights[component * _blocksPerComponent + b] =
                kColourGains[component] * bandWeights[_layout.Blocks()[b].band];
        }
    }
    // Blocks are coded in the order their samples lie in the planes, a stripe of 32 rows after another.
    _codingOrder.resize(_coded.size());
    for (std::size_t i = 0; i < _codingOrder.size(); ++i) {
        _codingOrder[i] = i;
    }
    std::sort(_codingOrder.begin(), _codingOrder.end(), [this](std::size_t a, std::size_t b) {
        const BlockArea& first = _layout.Blocks()[a % _blocksPerComponent];
        const BlockArea& second = _layout.Blocks()[b % _blocksPerComponent];
        return std::tuple(a / _blocksPerComponent, first.y, first.x) <
               std::tuple(b / _blocksPerComponent, second.y, second.x);
    });
    IncludeNothing();
    if (!Fits(Measure())) {
        throw std::invalid_argument("A byte budget of " + std::to_string(settings.byteBudget) +
                                    " bytes is below the least codestream of a " + std::to_string(settings.width) +
                                    " x " + std::to_string(settings.height) + " picture");
    }
}

CinemaEncoder::~CinemaEncoder() = default;

void CinemaEncoder::Encode(const std::uint16_t* samples, std::vector<std::uint8_t>& out, const Executor& executor) {
    Load(samples, executor);
    EncodeLoaded(out, executor);
}

void CinemaEncoder::Load(const std::uint16_t* samples, const Executor& executor) {
    if (samples == nullptr) {
        throw std::invalid_argument("No samples to encode");
    }
    TransformColour(samples, executor);
    _loaded = true;
}

void CinemaEncoder::EncodeLoaded(std::vector<std::uint8_t>& out, const Executor& executor) {
    if (!_loaded) {
        throw std::logic_error("No frame loaded to encode");
    }
    // The wavelet works in place: the planes hold this frame once.
    _loaded = false;
    executor.Run(kComponents, [this](std::size_t component) {
        _wavelets[component].Forward(_planes[component].data(), _settings.width, _settings.height, _settings.width,
                                     _layout.Levels());
    });
    CodeBlocks(executor);

    _statistics = FrameStatistics{};
    Sizes sizes = Allocate();
    // A block whose every coded pass survived may have lost passes to the prediction: code it fully and allocate
    // again. More passes only raise the threshold, so blocks left as they were stay below it.
    for (;;) {
        _shortBlocks.clear();
        for (const std::size_t block : _codingOrder) {
            if (_settings.predictPasses && _prediction.MaxPasses(block) >= 0 &&
                (!_statistics.limited ||
                 _inclusions[block].passes >= _hulls.Passes(block, -std::numeric_limits<double>::infinity()))) {
                _prediction.CodeAll(block);
                _shortBlocks.push_back(block);
            }
        }
        if (_shortBlocks.empty())
            break;
        _statistics.recodedBlocks += _shortBlocks.size();
        RunOnBlocks(_shortBlocks, executor, &CinemaEncoder::CodeBlock);
        sizes = Allocate();
    }
    for (const CodedBlock& block : _coded) {
        _statistics.codedPasses += block.passes.size();
    }
    for (const BlockInclusion& inclusion : _inclusions) {
        _statistics.keptPasses += static_cast<std::size_t>(inclusion.passes);
    }
    Write(sizes, out);
}

CinemaEncoder::Sizes CinemaEncoder::Allocate() {
    IncludeAll();
    Sizes sizes = Measure();
    _statistics.limited = !Fits(sizes);
    if (!_statistics.limited) {
        return sizes;
    }
    // Bisection over the hull slopes, steepest first: the more slopes a threshold admits, the more bytes.
    // Index -1 stands for keeping nothing, which the constructor found to fit.
    _hulls.Build(_coded.data(), _weights.data(), _coded.size());
    const std::vector<double>& slopes = _hulls.Slopes();
    std::ptrdiff_t fits = -1;
    auto overflows = static_cast<std::ptrdiff_t>(slopes.size());
    while (overflows - fits > 1) {
        const std::ptrdiff_t middle = fits + (overflows - fits) / 2;
        IncludeAt(slopes[static_cast<std::size_t>(middle)]);
        (Fits(Measure()) ? fits : overflows) = middle;
    }
    if (fits < 0) {
        IncludeNothing();
    } else {
        IncludeAt(slopes[static_cast<std::size_t>(fits)]);
    }
    sizes = Measure();
    if (!Fits(sizes)) {
        throw std::logic_error("Rate control chose a codestream over its limits");
    }
    return sizes;
}

void CinemaEncoder::TransformColour(const std::uint16_t* samples, const Executor& executor) {
    const int width = _settings.width;
    const int height = _settings.height;
    const std::size_t tasks = static_cast<std::size_t>((height + kRowsPerColourTask - 1) / kRowsPerColourTask);
    executor.Run(tasks, [&](std::size_t task) {
        const int firstRow = static_cast<int>(task) * kRowsPerColourTask;
        const int endRow = std::min(height, firstRow + kRowsPerColourTask);
        const std::size_t begin = static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(width);
        const std::size_t end = static_cast<std::size_t>(endRow) * static_cast<std::size_t>(width);
        const std::uint16_t* __restrict in = samples;
        float* __restrict y = _planes[0].data();
        float* __restrict cb = _planes[1].data();
        float* __restrict cr = _planes[2].data();
        for (std::size_t i = begin; i < end; ++i) {
            const float red = static_cast<float>(in[4 * i] >> kSampleShift) - kLevelShift;
            const float green = static_cast<float>(in[4 * i + 1] >> kSampleShift) - kLevelShift;
            const float blue = static_cast<float>(in[4 * i + 2] >> kSampleShift) - kLevelShift;
            y[i] = kRedToY * red + kGreenToY * green + kBlueToY * blue;
            cb[i] = kRedToCb * red + kGreenToCb * green + kBlueToCb * blue;
            cr[i] = kRedToCr * red + kGreenToCr * green + kBlueToCr * blue;
        }
    });
}

void CinemaEncoder::CodeBlocks(const Executor& executor) {
    const std::size_t workers = std::max<std::size_t>(1, executor.Workers());
    while (_workers.size() < workers) {
        _workers.push_back(std::make_unique<Worker>());
    }
    if (_settings.predictPasses) {
        RunOnBlocks(_codingOrder, executor, &CinemaEncoder::TallyBlock);
        // Headers take a few bytes per block besides the markers.
        const auto headers = static_cast<std::int64_t>(
            CodestreamWriter::MainHeaderBytes(_fourK) + CodestreamWriter::kEndBytes +
            static_cast<std::int64_t>(_tileParts.size()) * CodestreamWriter::kTilePartHeaderBytes + 2 * _coded.size());
        _prediction.Predict(_weights.data(), _limit - headers);
    }
    // Coding quantises each block again: keeping a frame's indices from the tally would double its memory.
    RunOnBlocks(_codingOrder, executor, &CinemaEncoder::CodeBlock);
}

void CinemaEncoder::RunOnBlocks(const std::vector<std::size_t>& blocks, const Executor& executor,
                                void (CinemaEncoder::*task)(std::size_t, Worker&)) {
    // Each task takes the next block until none is left; every block's result lands in its own slot, so the
    // order in which blocks are taken does not matter.
    std::atomic<std::size_t> next{0};
    executor.Run(_workers.size(), [&](std::size_t worker) {
        for (std::size_t i = next++; i < blocks.size(); i = next++) {
            (this->*task)(blocks[i], *_workers[worker]);
        }
    });
}

void CinemaEncoder::Quantise(std::size_t block, Worker& worker) {
    const std::size_t component = block / _blocksPerComponent;
    const BlockArea& area = _layout.Blocks()[block % _blocksPerComponent];
    // Deadzone quantisation to fixed point: sign(c) * floor(|c| / step * 2^kFractionBits), the index held
    // below 2^Mb as the packet header's bit-plane count requires.
    const float scale = static_cast<float>(std::ldexp(1.0 / _steps.Step(area.band), kFractionBits));
    const std::int32_t largest = (std::int32_t{1} << (_steps.MagnitudeBitPlanes(area.band) + kFractionBits)) - 1;
    const float* plane = _planes[component].data();
    const int width = area.width;
    const int height = area.height;
    for (int y = 0; y < height; ++y) {
        const float* __restrict in = plane + static_cast<std::ptrdiff_t>(area.y + y) * _settings.width + area.x;
        std::int32_t* __restrict out = worker.coefficients.data() + y * kBlockSize;
        for (int x = 0; x < width; ++x) {
            const float value = in[x] * scale;
            const std::int32_t magnitude = std::min(static_cast<std::int32_t>(std::fabs(value)), largest);
            out[x] = value < 0.0f ? -magnitude : magnitude;
        }
    }
}

void CinemaEncoder::TallyBlock(std::size_t block, Worker& worker) {
    Quantise(block, worker);
    const BlockArea& area = _layout.Blocks()[block % _blocksPerComponent];
    _prediction.Tally(block, worker.coefficients.data(), area.width, area.height, kBlockSize);
}

void CinemaEncoder::CodeBlock(std::size_t block, Worker& worker) {
    const int maxPasses = _settings.predictPasses ? _prediction.MaxPasses(block) : -1;
    if (_settings.predictPasses && _prediction.Planes(block) == 0) {
        // Nothing to code: what the coder gives a block of zeros.
        _coded[block].codeword.clear();
        _coded[block].passes.clear();
        _coded[block].codedBitPlanes = 0;
        return;
    }
    Quantise(block, worker);
    const BlockArea& area = _layout.Blocks()[block % _blocksPerComponent];
    worker.coder.Encode(worker.coefficients.data(), area.width, area.height, kBlockSize,
                        _layout.Bands()[area.band].orientation, maxPasses, _coded[block]);
}

void CinemaEncoder::Include(int passesKept, std::size_t block) {
    const CodedBlock& coded = _coded[block];
    BlockInclusion& inclusion = _inclusions[block];
    inclusion.passes = passesKept;
    inclusion.length = passesKept > 0 ? coded.passes[static_cast<std::size_t>(passesKept) - 1].length : 0;
    const int band = _layout.Blocks()[block % _blocksPerComponent].band;
    inclusion.zeroBitPlanes = _steps.MagnitudeBitPlanes(band) - coded.codedBitPlanes;
}

void CinemaEncoder::IncludeAll() {
    for (std::size_t block = 0; block < _coded.size(); ++block) {
        Include(static_cast<int>(_coded[block].passes.size()), block);
    }
}

void CinemaEncoder::IncludeAt(double threshold) {
    for (std::size_t block = 0; block < _coded.size(); ++block) {
        Include(_hulls.Passes(block, threshold), block);
    }
}

void CinemaEncoder::IncludeNothing() {
    for (std::size_t block = 0; block < _coded.size(); ++block) {
        Include(0, block);
    }
}

CinemaEncoder::Sizes CinemaEncoder::Measure() {
    Sizes sizes;
    sizes.total = CodestreamWriter::MainHeaderBytes(_fourK) + CodestreamWriter::kEndBytes;
    for (std::size_t part = 0; part < _tileParts.size(); ++part) {
        sizes.tileParts[part] = CodestreamWriter::kTilePartHeaderBytes;
    }
    const int top = _layout.Resolutions() - 1;
    for (int component = 0; component < kComponents; ++component) {
        const BlockInclusion* blocks = _inclusions.data() + component * _blocksPerComponent;
        std::int64_t& lower = sizes.lowerResolutions[component];
        lower = CodestreamWriter::kTilePartHeaderBytes;
        for (const PacketArea& packet : _layout.Packets()) {
            _header.clear();
            _headerCoder.Encode(packet, blocks, _header);
            std::int64_t packetBytes = static_cast<std::int64_t>(_header.size());
            for (int i = 0; i < packet.blockCount; ++i) {
                packetBytes += blocks[packet.firstBlock + i].length;
            }
            sizes.tileParts[TilePartOf(component, packet.resolution)] += packetBytes;
            if (packet.resolution < top) {
                lower += packetBytes;
            }
        }
    }
    for (std::size_t part = 0; part < _tileParts.size(); ++part) {
        sizes.components[_tileParts[part].component] += sizes.tileParts[part];
        sizes.total += sizes.tileParts[part];
    }
    return sizes;
}

std::size_t CinemaEncoder::TilePartOf(int component, int resolution) const {
    const bool highest = _fourK && resolution == _layout.Resolutions() - 1;
    return static_cast<std::size_t>(highest ? kComponents + component : component);
}

bool CinemaEncoder::Fits(const Sizes& sizes) const {
    if (sizes.total > _limit) {
        return false;
    }
    for (int component = 0; component < kComponents; ++component) {
        if (sizes.components[component] > _componentLimit ||
            (_fourK && sizes.lowerResolutions[component] > _componentLimit)) {
            return false;
        }
    }
    return true;
}

void CinemaEncoder::Write(const Sizes& sizes, std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    out.reserve(start + static_cast<std::size_t>(sizes.total));
    std::array<std::uint32_t, kMaxTileParts> lengths{};
    for (std::size_t part = 0; part < _tileParts.size(); ++part) {
        lengths[part] = static_cast<std::uint32_t>(sizes.tileParts[part]);
    }
    const std::span<const std::uint32_t> tilePartLengths(lengths.data(), _tileParts.size());
    CodestreamWriter::WriteMainHeader(out, _settings.width, _settings.height, _steps, tilePartLengths);
    for (std::size_t part = 0; part < _tileParts.size(); ++part) {
        const TilePart& tilePart = _tileParts[part];
        const std::size_t tilePartStart = out.size();
        CodestreamWriter::WriteTilePartHeader(out, static_cast<int>(part), static_cast<int>(_tileParts.size()),
                                              lengths[part]);
        const std::size_t firstBlock = tilePart.component * _blocksPerComponent;
        for (const PacketArea& packet : _layout.Packets()) {
            if (packet.resolution < tilePart.firstResolution || packet.resolution >= tilePart.endResolution) {
                continue;
            }
            _headerCoder.Encode(packet, _inclusions.data() + firstBlock, out);
            for (int i = 0; i < packet.blockCount; ++i) {
                const std::size_t block = firstBlock + static_cast<std::size_t>(packet.firstBlock + i);
                const auto length = static_cast<std::ptrdiff_t>(_inclusions[block].length);
                out.insert(out.end(), _coded[block].codeword.begin(), _coded[block].codeword.begin() + length);
            }
        }
        if (out.size() - tilePartStart != lengths[part]) {
            out.resize(start);
            throw std::logic_error("A tile-part came out at another length than accounted for");
        }
    }
    for (int component = 0; component < kComponents; ++component) {
        _statistics.componentBytes[component] = sizes.components[component];
        _statistics.lowerResolutionBytes[component] = sizes.lowerResolutions[component];
    }
    CodestreamWriter::WriteEnd(out);
    _statistics.bytes = static_cast<std::int64_t>(out.size() - start);
    if (_statistics.bytes != sizes.total || _statistics.bytes > _limit) {
        out.resize(start);
        throw std::logic_error("The codestream came out at " + std::to_string(_statistics.bytes) +
                               " bytes, accounted for " + std::to_string(sizes.total) + " within " +
                               std::to_string(_limit));
    }
}

}  // namespace vantrel::j2k
