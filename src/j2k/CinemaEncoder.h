#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "j2k/CinemaProfile.h"
#include "j2k/CodeBlockCoder.h"
#include "j2k/Executor.h"
#include "j2k/PacketHeaderCoder.h"
#include "j2k/PassPrediction.h"
#include "j2k/QuantisationSteps.h"
#include "j2k/SerialExecutor.h"
#include "j2k/TileLayout.h"
#include "j2k/TruncationHulls.h"
#include "j2k/Wavelet97.h"

namespace vantrel::j2k {

/// Encodes frames into digital-cinema JPEG 2000 codestreams (ISO/IEC 15444-1, 2K or 4K profile; see
/// CinemaProfile.h for the fixed choices), quantised with the step ladder of a quality index and held within a
/// byte budget by rate control on exact byte counts.
///
/// The limits are met by construction, with no second encode: for each code-block the encoder knows what each coding
/// pass costs in bytes and gains in weighted squared error, keeps the passes on the convex hull of that curve, and
/// picks one slope threshold for the whole frame, the lowest at which the codestream (markers and packet headers
/// included) fits min(budget, 1302083) bytes and each component's tile-parts, SOT and SOD included, fit
/// min(component budget, 1041666) bytes (4K: also its part up to the 2K image). When everything coded fits,
/// everything is kept, and the quantisation alone sets the error.
///
/// An encoder keeps its sample planes and coding state from frame to frame: one encoder per concurrent caller.
/// The codestream depends on the samples and the settings only, never on the executor or its threads.
class CinemaEncoder {
public:
    /// What every frame is encoded with.
    struct Settings {
        /// Samples per row and rows: 32 to 2048 x 1080 for the 2K profile, up to 4096 x 2160 for 4K.
        int width = 0;
        int height = 0;
        /// The ladder's quality index: 45, 48, ... 66. Each step of 3 divides every quantisation step by sqrt(2).
        int quality = 54;
        /// Most bytes a codestream may take (the frame's share of the bit rate); the profile caps it at 1302083.
        std::int64_t byteBudget = profile::kMaxCodestreamBytes;
        /// Codes each code-block only down to the passes the frame's predicted slope threshold can keep (see
        /// PassPrediction.h); false codes every pass, the reference the prediction is measured against.
        bool predictPasses = true;
        /// Most bytes each component may take (the frame's share of its rate); the profile caps it at 1041666.
        std::int64_t componentBudget = profile::kMaxComponentBytes;
    };

    /// What the last Encode did.
    struct FrameStatistics {
        /// Coding passes the code-blocks produced, and those the codestream carries.
        std::size_t codedPasses = 0;
        std::size_t keptPasses = 0;
        /// True when rate control had to leave passes out to meet a limit.
        bool limited = false;
        /// Blocks coded again, every pass, because rate control kept all the passes the prediction allowed them.
        std::size_t recodedBlocks = 0;
        /// The codestream, and each component's tile-parts (SOT to their last packet).
        std::int64_t bytes = 0;
        std::array<std::int64_t, profile::kComponents> componentBytes{};
        /// Each component's first tile-part header and its packets of every resolution but the highest (at 4K, the
        /// 2K picture inside, which is that tile-part).
        std::array<std::int64_t, profile::kComponents> lowerResolutionBytes{};
    };

    /// Raises std::invalid_argument for a size outside the profiles, a quality that is not one of the eight, or a
    /// budget smaller than the least codestream of this size (every packet empty).
    explicit CinemaEncoder(const Settings& settings);
    ~CinemaEncoder();
    CinemaEncoder(const CinemaEncoder&) = delete;
    CinemaEncoder& operator=(const CinemaEncoder&) = delete;

    /// Encodes one frame and appends its codestream, SOC to EOC, to out. samples holds width x height pixels of
    /// four 16-bit values each (X', Y', Z' and one that is not coded), pixels left to right, rows top to bottom,
    /// no padding; the top 12 bits of each value are the sample coded. executor runs the frame's independent parts
    /// and must stay usable for the call. Raises std::invalid_argument for null samples; std::logic_error when
    /// the codestream written differs from the one accounted for (a fault of the encoder, never of the input),
    /// leaving out as it was.
    void Encode(const std::uint16_t* samples, std::vector<std::uint8_t>& out,
                const Executor& executor = SerialExecutor());
    /// Encode in two steps: Load takes the frame's samples into the encoder's planes (the samples are not read
    /// again), EncodeLoaded codes them. Raises std::logic_error for an EncodeLoaded with no Load since the last.
    void Load(const std::uint16_t* samples, const Executor& executor = SerialExecutor());
    void EncodeLoaded(std::vector<std::uint8_t>& out, const Executor& executor = SerialExecutor());

    const FrameStatistics& LastFrame() const { return _statistics; }
    /// The limit on the whole codestream: min(byteBudget, 1302083).
    std::int64_t ByteLimit() const { return _limit; }
    /// The limit on each component: min(componentBudget, 1041666).
    std::int64_t ComponentLimit() const { return _componentLimit; }

private:
    struct Worker;
    // Bytes of the codestream for the current inclusions: in all, per tile-part in codestream order, per
    // component's tile-parts, and per component up to the resolution below the highest.
    struct Sizes {
        std::int64_t total = 0;
        std::array<std::int64_t, profile::kMaxTileParts> tileParts{};
        std::array<std::int64_t, profile::kComponents> components{};
        std::array<std::int64_t, profile::kComponents> lowerResolutions{};
    };
    // A tile-part: one component's packets of the resolutions from firstResolution up to endResolution, in the
    // order TilePartOf numbers them.
    struct TilePart {
        int component = 0;
        int firstResolution = 0;
        int endResolution = 0;
    };

    void TransformColour(const std::uint16_t* samples, const Executor& executor);
    void CodeBlocks(const Executor& executor);
    void RunOnBlocks(const std::vector<std::size_t>& blocks, const Executor& executor,
                     void (CinemaEncoder::*task)(std::size_t, Worker&));
    void Quantise(std::size_t block, Worker& worker);
    void TallyBlock(std::size_t block, Worker& worker);
    void CodeBlock(std::size_t block, Worker& worker);
    Sizes Allocate();
    void Include(int passesKept, std::size_t block);
    void IncludeAll();
    void IncludeAt(double threshold);
    void IncludeNothing();
    Sizes Measure();
    // The tile-part that carries the component's packets of a resolution.
    std::size_t TilePartOf(int component, int resolution) const;
    bool Fits(const Sizes& sizes) const;
    void Write(const Sizes& sizes, std::vector<std::uint8_t>& out);

    Settings _settings;
    bool _fourK;
    std::int64_t _limit;
    std::int64_t _componentLimit;
    TileLayout _layout;
    std::vector<TilePart> _tileParts;
    QuantisationSteps _steps;
    std::size_t _blocksPerComponent;
    std::array<std::vector<float>, profile::kComponents> _planes;
    std::array<Wavelet97, profile::kComponents> _wavelets;
    std::vector<std::unique_ptr<Worker>> _workers;
    std::vector<CodedBlock> _coded;
    std::vector<std::size_t> _codingOrder;
    std::vector<std::size_t> _shortBlocks;
    PassPrediction _prediction;
    std::vector<double> _weights;
    std::vector<BlockInclusion> _inclusions;
    TruncationHulls _hulls;
    PacketHeaderCoder _headerCoder;
    std::vector<std::uint8_t> _header;
    FrameStatistics _statistics;
    bool _loaded = false;
};

}  // namespace vantrel::j2k
