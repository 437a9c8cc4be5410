#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::j2k {

/// Predicts, before tier-1, how deep each code-block of a frame needs coding. From each block's quantised
/// magnitudes it knows, bit-plane by bit-plane, how many coefficients become significant and with what magnitudes,
/// so the distortion decrease of each bit-plane follows closely and its bytes roughly (an entropy estimate). Those
/// points give the slope threshold at which the frame would fill its budget; each block is then coded down to the
/// bit-planes whose predicted slope lies within a safe margin below it. Uses the frame alone, so the prediction
/// never depends on timing, threads or other frames. Storage is reused from frame to frame.
class PassPrediction {
public:
    /// Predicted slopes this far below the predicted threshold are still coded (one bit-plane lowers a slope
    /// about fourfold).
    static constexpr double kMargin = 4.0;

    /// Sizes the statistics for blocks code-blocks; clears nothing else.
    void Resize(std::size_t blocks);

    /// Counts the coefficients of block by the bit-plane of their most significant index bit, with their fixed-point
    /// magnitude sums (coefficients as CodeBlockCoder takes them). Blocks may be tallied concurrently.
    void Tally(std::size_t block, const std::int32_t* coefficients, int width, int height, std::ptrdiff_t stride);

    /// Predicts the threshold from every tallied block, weights[i] turning block i's decrease of squared steps
    /// into weighted error, so that the coded bytes fill about bytes; then fixes the passes each block codes.
    void Predict(const double* weights, std::int64_t bytes);

    /// Bit-planes of block's indices (0 for a block of zeros).
    int Planes(std::size_t block) const { return _blocks[block].planes; }
    /// Passes to code for block, as CodeBlockCoder::Encode's maxPasses: -1 for all.
    int MaxPasses(std::size_t block) const { return _blocks[block].maxPasses; }
    /// Lets block code every pass.
    void CodeAll(std::size_t block) { _blocks[block].maxPasses = -1; }
    /// The predicted threshold; 0 when the budget is not expected to bind, so every pass is coded.
    double Threshold() const { return _threshold; }

private:
    static constexpr int kPlanes = 26;
    struct Block {
        std::uint32_t counts[kPlanes];
        std::uint64_t sums[kPlanes];
        int coefficients;
        int planes;
        int maxPasses;
    };
    struct Point {
        double slope;
        double bytes;
    };

    std::vector<Block> _blocks;
    std::vector<Point> _points;         // every block's bit-planes, blocks one after another, top plane first
    std::vector<std::uint32_t> _first;  // block i's points are [_first[i], _first[i + 1])
    std::vector<double> _bucketBytes;
    double _threshold = 0.0;
};

}  // namespace vantrel::j2k
