#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "j2k/HeaderBitWriter.h"
#include "j2k/TagTree.h"

namespace vantrel::j2k {
namespace {

// A reader of stuffed header bits and a tag tree decoder, written from ISO/IEC 15444-1 B.10.1 and B.10.2 apart
// from the encoder's code.
class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}
    int Bit() {
        if (_left == 0) {
            const bool stuffed = _at > 0 && _bytes[_at - 1] == 0xFF;
            _byte = _at < _bytes.size() ? _bytes[_at] : 0;
            ++_at;
            _left = stuffed ? 7 : 8;
        }
        return (_byte >> --_left) & 1;
    }

private:
    const std::vector<std::uint8_t>& _bytes;
    std::size_t _at = 0;
    unsigned _byte = 0;
    int _left = 0;
};

class TagTreeDecoder {
public:
    TagTreeDecoder(int width, int height) {
        int w = width, h = height, start = 0;
        for (;;) {
            _levels.push_back({w, h, start});
            start += w * h;
            if (w * h == 1)
                break;
            w = (w + 1) / 2;
            h = (h + 1) / 2;
        }
        _nodes.resize(static_cast<std::size_t>(start));
    }
    // The leaf's value when it is below threshold, otherwise -1 (the reader knows only that it is not).
    int Decode(int x, int y, int threshold, BitReader& bits) {
        std::vector<int> path;
        for (const Level& level : _levels) {
            path.push_back(level.start + y * level.width + x);
            x /= 2;
            y /= 2;
        }
        int low = 0;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            Node& node = _nodes[static_cast<std::size_t>(*it)];
            low = std::max(low, node.low);
            while (low < threshold && !(node.known && low >= node.value)) {
                if (bits.Bit()) {
                    node.value = low;
                    node.known = true;
                } else {
                    ++low;
                }
            }
            node.low = low;
        }
        const Node& leaf = _nodes[static_cast<std::size_t>(path.front())];
        return leaf.known && leaf.value < threshold ? leaf.value : -1;
    }

private:
    struct Level {
        int width, height, start;
    };
    struct Node {
        int value = 0, low = 0;
        bool known = false;
    };
    std::vector<Level> _levels;
    std::vector<Node> _nodes;
};

TEST(HeaderBitWriterTest, StuffsABitAfterEveryFF) {
    struct Case {
        std::vector<std::pair<std::uint32_t, int>> writes;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {{{0, 1}}, {0x00}},  // the empty packet
        {{{1, 1}}, {0x80}},
        {{{0xFF, 8}}, {0xFF, 0x00}},             // a header never ends in 0xFF
        {{{0xFF, 8}, {0x7F, 7}}, {0xFF, 0x7F}},  // seven bits after 0xFF fill a byte
        {{{0xFF, 8}, {0x7F, 7}, {1, 1}}, {0xFF, 0x7F, 0x80}},
        {{{0xFFFF, 16}}, {0xFF, 0x7F, 0x80}},  // the sixteenth one lands in a third byte
        {{{0x1FF, 9}, {0, 1}}, {0xFF, 0x40}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        HeaderBitWriter bits(out);
        for (const auto& [value, count] : c.writes)
            bits.Bits(value, count);
        bits.Flush();
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(TagTreeTest, ReaderRecoversEveryValueAndInclusion) {
    std::mt19937 random(5);
    for (int width = 1; width <= 4; ++width) {
        for (int height = 1; height <= 4; ++height) {
            for (int trial = 0; trial < 20; ++trial) {
                const int count = width * height;
                std::vector<int> values(static_cast<std::size_t>(count));
                std::vector<int> inclusion(values.size());
                for (int i = 0; i < count; ++i) {
                    values[i] = static_cast<int>(random() % 9);
                    inclusion[i] = static_cast<int>(random() % 2);
                }
                // As in a packet: per leaf, inclusion against threshold 1, then the value of included leaves.
                TagTree included, valueTree;
                included.Reset(width, height, inclusion.data());
                valueTree.Reset(width, height, values.data());
                std::vector<std::uint8_t> bytes;
                HeaderBitWriter bits(bytes);
                for (int i = 0; i < count; ++i) {
                    included.Encode(i, 1, bits);
                    if (inclusion[i] == 0)
                        valueTree.Encode(i, values[i] + 1, bits);
                }
                bits.Flush();

                BitReader reader(bytes);
                TagTreeDecoder includedDecoder(width, height), valueDecoder(width, height);
                for (int i = 0; i < count; ++i) {
                    const bool isIncluded = includedDecoder.Decode(i % width, i / width, 1, reader) == 0;
                    ASSERT_EQ(isIncluded, inclusion[i] == 0) << width << "x" << height << " leaf " << i;
                    if (isIncluded) {
                        ASSERT_EQ(valueDecoder.Decode(i % width, i / width, values[i] + 1, reader), values[i]);
                    }
                }
            }
        }
    }
}

TEST(TagTreeTest, SharedMinimumIsSentOnce) {
    // Four leaves of 3 under one root: the root's 3 costs "0001", each leaf then only its "1".
    const int values[4] = {3, 3, 3, 3};
    TagTree tree;
    tree.Reset(2, 2, values);
    std::vector<std::uint8_t> bytes;
    HeaderBitWriter bits(bytes);
    for (int i = 0; i < 4; ++i)
        tree.Encode(i, 4, bits);
    bits.Flush();
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0b00011111}));
}

}  // namespace
}  // namespace vantrel::j2k
