#pragma once
#include <array>

#include "j2k/CinemaProfile.h"
#include "j2k/HeaderBitWriter.h"

namespace vantrel::j2k {

/// A tag tree over the code-blocks of one precinct in one subband (ISO/IEC 15444-1 B.10.2): each node holds the
/// least value of the leaves below it, and coding a leaf against a threshold sends, from the root down, what the
/// reader does not know yet. Sized for the profile's precincts of at most 4 x 4 code-blocks, with no heap use.
class TagTree {
public:
    /// Leaves width x height (each 1 to 4) with the given values in raster order; every node starts unknown.
    void Reset(int width, int height, const int* values);

    /// Codes what leaf's value is against threshold: for every node on the way from the root, a 0 for each value
    /// it exceeds below threshold and a 1 once its value is reached (when below threshold). A threshold of the
    /// value plus one codes the value itself.
    void Encode(int leaf, int threshold, HeaderBitWriter& bits);

private:
    static constexpr int kMaxNodes = 16 + 4 + 1;
    static constexpr int kMaxLevels = 3;

    struct Node {
        int value = 0;
        int low = 0;
        bool known = false;
        int parent = -1;
    };

    std::array<Node, kMaxNodes> _nodes{};
};

}  // namespace vantrel::j2k
