#include "j2k/TruncationHulls.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <stdexcept>

namespace vantrel::j2k {

namespace {

// A packet header carries at most 164 passes of a block.
constexpr int kMaxPoints = 164 + 1;

}  // namespace

void TruncationHulls::Build(const CodedBlock* blocks, const double* weights, std::size_t count) {
    _first.assign(1, 0);
    _passes.clear();
    _slopes.clear();
    // Points (bytes, weighted decrease of distortion) after each pass, point 0 before the first.
    std::array<double, kMaxPoints> rates{};
    std::array<double, kMaxPoints> gains{};
    std::array<int, kMaxPoints> hull{};
    for (std::size_t b = 0; b < count; ++b) {
        const CodedBlock& block = blocks[b];
        const int points = static_cast<int>(block.passes.size()) + 1;
        if (points > kMaxPoints) {
            throw std::logic_error("A code-block has more passes than a packet header can carry");
        }
        for (int p = 1; p < points; ++p) {
            rates[p] = block.passes[p - 1].length;
            gains[p] = gains[p - 1] + weights[b] * block.passes[p - 1].distortionDecrease;
        }
        // Upper convex hull from point 0: a point stays only when the segment leaving it is flatter than the one
        // arriving; a point that gains nothing over the hull so far never joins.
        int size = 1;
        hull[0] = 0;
        for (int p = 1; p < points; ++p) {
            if (gains[p] <= gains[hull[size - 1]]) {
                continue;
            }
            while (size > 1) {
                const int top = hull[size - 1];
                const int below = hull[size - 2];
                // top lies on or under the segment from below to p.
                if ((gains[p] - gains[below]) * (rates[top] - rates[below]) <
                    (gains[top] - gains[below]) * (rates[p] - rates[below])) {
                    break;
                }
                --size;
            }
            hull[size++] = p;
        }
        for (int k = 1; k < size; ++k) {
            const double rate = rates[hull[k]] - rates[hull[k - 1]];
            const double gain = gains[hull[k]] - gains[hull[k - 1]];
            _passes.push_back(static_cast<std::uint8_t>(hull[k]));
            _slopes.push_back(rate > 0.0 ? gain / rate : std::numeric_limits<double>::infinity());
        }
        _first.push_back(static_cast<std::uint32_t>(_passes.size()));
    }
    _sortedSlopes = _slopes;
    std::sort(_sortedSlopes.begin(), _sortedSlopes.end(), std::greater<>());
    _sortedSlopes.erase(std::unique(_sortedSlopes.begin(), _sortedSlopes.end()), _sortedSlopes.end());
}

int TruncationHulls::Passes(std::size_t block, double threshold) const {
    // Slopes fall along a hull, so the points kept are a prefix.
    const auto begin = _slopes.begin() + _first[block];
    const auto end = _slopes.begin() + _first[block + 1];
    const auto kept = std::partition_point(begin, end, [threshold](double slope) { return slope >= threshold; });
    return kept == begin ? 0 : _passes[static_cast<std::size_t>(kept - _slopes.begin()) - 1];
}

}  // namespace vantrel::j2k
