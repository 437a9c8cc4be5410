#include "j2k/TagTree.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vantrel::j2k {

static_assert(profile::kBlocksPerPrecinctSide == 4, "the tag tree is sized for 4 x 4 code-blocks per precinct");

void TagTree::Reset(int width, int height, const int* values) {
    if (width < 1 || height < 1 || width > 4 || height > 4) {
        throw std::logic_error("A tag tree of the profile has 1 to 4 leaves a side");
    }
    // Levels from the leaves up, each halving (rounding up) until one node is left.
    int levelWidth[kMaxLevels] = {width};
    int levelHeight[kMaxLevels] = {height};
    int levelStart[kMaxLevels] = {0};
    int levels = 1;
    int count = width * height;
    while (levelWidth[levels - 1] * levelHeight[levels - 1] > 1) {
        levelWidth[levels] = (levelWidth[levels - 1] + 1) / 2;
        levelHeight[levels] = (levelHeight[levels - 1] + 1) / 2;
        levelStart[levels] = count;
        count += levelWidth[levels] * levelHeight[levels];
        ++levels;
    }
    for (int i = 0; i < count; ++i) {
        _nodes[i] = Node{i < width * height ? values[i] : std::numeric_limits<int>::max(), 0, false, -1};
    }
    for (int level = 0; level + 1 < levels; ++level) {
        for (int y = 0; y < levelHeight[level]; ++y) {
            for (int x = 0; x < levelWidth[level]; ++x) {
                const int node = levelStart[level] + y * levelWidth[level] + x;
                const int parent = levelStart[level + 1] + (y / 2) * levelWidth[level + 1] + x / 2;
                _nodes[node].parent = parent;
                _nodes[parent].value = std::min(_nodes[parent].value, _nodes[node].value);
            }
        }
    }
}

void TagTree::Encode(int leaf, int threshold, HeaderBitWriter& bits) {
    int path[kMaxLevels];
    int depth = 0;
    for (int node = leaf; node >= 0; node = _nodes[node].parent) {
        path[depth++] = node;
    }
    int low = 0;
    while (depth > 0) {
        Node& node = _nodes[path[--depth]];
        low = std::max(low, node.low);
        while (low < threshold) {
            if (low >= node.value) {
                if (!node.known) {
                    bits.Bit(1);
                    node.known = true;
                }
                break;
            }
            bits.Bit(0);
            ++low;
        }
        node.low = low;
    }
}

}  // namespace vantrel::j2k
