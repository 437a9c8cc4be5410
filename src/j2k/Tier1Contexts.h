#pragma once
// The context models of EBCOT tier-1 (ISO/IEC 15444-1 D.3): the 19 contexts with their initial
// states (Table D.7), zero coding contexts by band orientation (Table D.1) and sign coding contexts
// with their XOR bit (Tables D.2, D.3), as lookup tables over the neighbourhood bits the coder keeps.
#include <array>
#include <cstdint>

#include "j2k/MqEncoder.h"

namespace vantrel::j2k {

/// Context labels: 0-8 zero coding, 9-13 sign coding, 14-16 magnitude refinement (first with no
/// significant neighbour, first with one, later), then run-length and uniform.
inline constexpr int kRefineFirstQuiet = 14;
inline constexpr int kRefineFirst = 15;
inline constexpr int kRefineLater = 16;
inline constexpr int kRunLength = 17;
inline constexpr int kUniform = 18;
inline constexpr int kTier1ContextCount = 19;

/// The states every codeword starts from (Table D.7).
inline constexpr std::array<MqContext, kTier1ContextCount> kTier1InitialContexts = [] {
    std::array<MqContext, kTier1ContextCount> contexts{};
    contexts[0] = MakeMqContext(4, 0);
    contexts[kRunLength] = MakeMqContext(3, 0);
    contexts[kUniform] = MakeMqContext(46, 0);
    return contexts;
}();

/// Zero coding context from the counts of significant horizontal, vertical and diagonal neighbours
/// in an LL or LH band (Table D.1); an HL band swaps the horizontal and vertical counts.
constexpr int ZeroContextLowHigh(int horizontal, int vertical, int diagonal) {
    if (horizontal == 2)
        return 8;
    if (horizontal == 1)
        return vertical >= 1 ? 7 : diagonal >= 1 ? 6 : 5;
    if (vertical == 2)
        return 4;
    if (vertical == 1)
        return 3;
    return diagonal >= 2 ? 2 : diagonal;
}

/// Zero coding context in an HH band (Table D.1).
constexpr int ZeroContextHighHigh(int horizontal, int vertical, int diagonal) {
    const int sides = horizontal + vertical;
    if (diagonal >= 3)
        return 8;
    if (diagonal == 2)
        return sides >= 1 ? 7 : 6;
    if (diagonal == 1)
        return sides >= 2 ? 5 : sides == 1 ? 4 : 3;
    return sides >= 2 ? 2 : sides;
}

/// Zero coding contexts indexed by the significance of a 3 x 3 neighbourhood as nine bits, row by
/// row from the top left (bit 3 * row + column, the coefficient itself at bit 4, ignored);
/// orientation 0 serves LL and LH, 1 HL, 2 HH.
using ZeroContextTable = std::array<std::uint8_t, 512>;
inline constexpr std::array<ZeroContextTable, 3> kZeroContexts = [] {
    std::array<ZeroContextTable, 3> tables{};
    for (unsigned window = 0; window < 512; ++window) {
        const auto bit = [window](int index) { return static_cast<int>(window >> index & 1); };
        const int horizontal = bit(3) + bit(5);
        const int vertical = bit(1) + bit(7);
        const int diagonal = bit(0) + bit(2) + bit(6) + bit(8);
        tables[0][window] = static_cast<std::uint8_t>(ZeroContextLowHigh(horizontal, vertical, diagonal));
        tables[1][window] = static_cast<std::uint8_t>(ZeroContextLowHigh(vertical, horizontal, diagonal));
        tables[2][window] = static_cast<std::uint8_t>(ZeroContextHighHigh(horizontal, vertical, diagonal));
    }
    return tables;
}();

/// Index of the sign coding table from the significance and sign windows of a neighbourhood (sign
/// bits set only where significant and negative): the four cross neighbours' significance at even
/// bits, their signs at odd bits.
constexpr unsigned SignIndex(unsigned significance, unsigned sign) {
    return (significance >> 1 & 0x55) | (sign & 0xAA);
}

/// Sign coding (Tables D.2, D.3): context label << 1 | XOR bit, by SignIndex.
inline constexpr std::array<std::uint8_t, 256> kSignContexts = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned index = 0; index < 256; ++index) {
        // Even bits: north, west, east, south significant; the odd bit above each: negative.
        const auto contribution = [index](int neighbour) {
            if ((index >> (2 * neighbour) & 1) == 0)
                return 0;
            return (index >> (2 * neighbour + 1) & 1) != 0 ? -1 : 1;
        };
        const auto clamp = [](int sum) { return sum > 1 ? 1 : sum < -1 ? -1 : sum; };
        const int vertical = clamp(contribution(0) + contribution(3));
        const int horizontal = clamp(contribution(1) + contribution(2));
        int context = 0;
        int flip = 0;
        if (horizontal == 0) {
            context = vertical == 0 ? 9 : 10;
            flip = vertical < 0 ? 1 : 0;
        } else {
            context = 12 + horizontal * vertical;
            flip = horizontal < 0 ? 1 : 0;
        }
        table[index] = static_cast<std::uint8_t>(context << 1 | flip);
    }
    return table;
}();

}  // namespace vantrel::j2k
