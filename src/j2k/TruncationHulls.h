#pragma once
#include <cstdint>
#include <vector>

#include "j2k/CodeBlockCoder.h"

namespace vantrel::j2k {

/// The truncation points of every code-block of a frame that lie on the convex hull of its rate-distortion curve
/// (rate: codeword bytes; distortion: the weighted decrease of squared error the passes bring), with the slope of
/// each hull segment. For a slope threshold, each block keeps its passes up to the last hull point whose segment
/// slope reaches the threshold: a lower threshold keeps more. Storage is reused from frame to frame.
class TruncationHulls {
public:
    /// Rebuilds the hulls of blocks[0, count), the distortion decreases of block i weighted by weights[i].
    void Build(const CodedBlock* blocks, const double* weights, std::size_t count);

    /// Passes block keeps at threshold: 0 when even its first hull segment is flatter.
    int Passes(std::size_t block, double threshold) const;

    /// Every segment slope of every block, each once, steepest first.
    const std::vector<double>& Slopes() const { return _sortedSlopes; }

private:
    std::vector<std::uint32_t> _first;  // block i's hull points are [_first[i], _first[i + 1])
    std::vector<std::uint8_t> _passes;  // passes at each hull point
    std::vector<double> _slopes;        // slope of the segment ending at each hull point
    std::vector<double> _sortedSlopes;
};

}  // namespace vantrel::j2k
