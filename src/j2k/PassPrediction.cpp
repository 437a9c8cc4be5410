#include "j2k/PassPrediction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "j2k/CodeBlockCoder.h"

namespace vantrel::j2k {

namespace {

// Slopes are bucketed by the top bits of their representation (exponent and three mantissa bits), which order as
// the positive values do: an eighth of an octave per bucket, far finer than the margin.
constexpr int kBucketShift = 49;
constexpr std::size_t kBuckets = std::size_t{1} << (64 - kBucketShift - 1);

std::size_t Bucket(double slope) {
    return static_cast<std::size_t>(std::bit_cast<std::uint64_t>(slope) >> kBucketShift);
}
double BucketFloor(std::size_t bucket) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(bucket) << kBucketShift);
}

// Bits of a binary decision with probability p of one, as an adaptive coder about reaches it.
double Entropy(double p) {
    if (p <= 0.0 || p >= 1.0)
        return 0.0;
    return -(p * std::log2(p) + (1.0 - p) * std::log2(1.0 - p));
}

// Estimated bits of a refinement decision, and of the context-modelled zero coding per bit of entropy.
constexpr double kRefinementBits = 1.0;
constexpr double kZeroCodingFactor = 1.0;

}  // namespace

void PassPrediction::Resize(std::size_t blocks) { _blocks.resize(blocks); }

void PassPrediction::Tally(std::size_t block, const std::int32_t* coefficients, int width, int height,
                           std::ptrdiff_t stride) {
    Block& b = _blocks[block];
    std::fill(std::begin(b.counts), std::end(b.counts), 0u);
    std::fill(std::begin(b.sums), std::end(b.sums), 0u);
    std::uint32_t all = 0;
    for (int y = 0; y < height; ++y) {
        const std::int32_t* row = coefficients + y * stride;
        for (int x = 0; x < width; ++x) {
            const auto magnitude = static_cast<std::uint32_t>(std::abs(row[x]));
            const std::uint32_t index = magnitude >> kFractionBits;
            if (index == 0)
                continue;
            const int plane = std::bit_width(index) - 1;
            ++b.counts[plane];
            b.sums[plane] += magnitude;
            all |= index;
        }
    }
    b.coefficients = width * height;
    b.planes = std::bit_width(all);
    b.maxPasses = -1;
}

void PassPrediction::Predict(const double* weights, std::int64_t bytes) {
    _points.clear();
    _first.assign(1, 0);
    _bucketBytes.assign(kBuckets, 0.0);
    double total = 0.0;
    for (std::size_t i = 0; i < _blocks.size(); ++i) {
        const Block& b = _blocks[i];
        double significant = 0.0;
        double slope = std::numeric_limits<double>::infinity();
        for (int plane = b.planes - 1; plane >= 0; --plane) {
            const double found = b.counts[plane];
            const double insignificant = b.coefficients - significant;
            const double bits =
                kRefinementBits * significant + found +
                (insignificant > 0.0 ? kZeroCodingFactor * insignificant * Entropy(found / insignificant) : 0.0);
            // In squared steps: newly significant coefficients as in the coder's own accounting, refinements at
            // their expected decrease of a quarter of the plane's squared step.
            const double step = std::ldexp(1.0, plane);
            const double gain = 3.0 * step * std::ldexp(static_cast<double>(b.sums[plane]), -kFractionBits) -
                                2.25 * step * step * found + 0.25 * step * step * significant;
            const double planeBytes = std::max(bits / 8.0, 1.0 / 8.0);
            slope = std::min(slope, std::max(weights[i] * gain, 0.0) / planeBytes);
            _points.push_back({slope, planeBytes});
            _bucketBytes[Bucket(slope)] += planeBytes;
            total += planeBytes;
            significant += found;
        }
        _first.push_back(static_cast<std::uint32_t>(_points.size()));
    }
    _threshold = 0.0;
    if (total > static_cast<double>(bytes)) {
        double sum = 0.0;
        for (std::size_t bucket = kBuckets; bucket-- > 0;) {
            sum += _bucketBytes[bucket];
            if (sum > static_cast<double>(bytes)) {
                _threshold = BucketFloor(bucket);
                break;
            }
        }
    }
    const double deepest = _threshold / kMargin;
    for (std::size_t i = 0; i < _blocks.size(); ++i) {
        Block& b = _blocks[i];
        const auto begin = _points.begin() + _first[i];
        const auto end = _points.begin() + _first[i + 1];
        // Slopes fall from plane to plane, so the planes to code are a prefix; the top one is always coded, so
        // that a block the prediction cut short shows as one whose every coded pass was kept.
        const auto planes = std::max<std::ptrdiff_t>(
            1, std::partition_point(begin, end, [deepest](const Point& p) { return p.slope >= deepest; }) - begin);
        b.maxPasses = _threshold == 0.0 || b.planes == 0 || planes >= b.planes ? -1 : static_cast<int>(3 * planes - 2);
    }
}

}  // namespace vantrel::j2k
