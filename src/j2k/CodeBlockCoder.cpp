// EBCOT tier-1 (ISO/IEC 15444-1 Annex D): the significance propagation, magnitude refinement and
// cleanup passes over stripes of four rows, coded by the MQ coder of Annex C.
//
// State per column of a stripe is one 64-bit word, kept in a register while the column's four
// coefficients are coded:
//   bits  0-17  significance of the 3 x 6 window around the column: columns x-1, x, x+1 (bit 0, 1,
//               2 of each row) by rows -1 (the stripe above) to 4 (the stripe below), 3 bits a row;
//               so the 3 x 3 neighbourhood of row r is (word >> 3r) & 0x1FF, the row itself at bit 4
//   bits 18-21  row r was visited by this bit-plane's significance propagation pass
//   bits 22-25  row r has been refined before
//   bits 26-29  row r is significant (bits 4, 7, 10, 13 again, side by side)
//   bits 32-49  the same window as bits 0-17, set where significant and negative
//   bits 52-55  row r has a significant neighbour (some bit of its window but its own)
// A coefficient that becomes significant sets its bits in the words of its eight neighbours, so
// forming a context or choosing the rows a pass codes never reads beyond the word in hand.
#include "j2k/CodeBlockCoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "j2k/Tier1Contexts.h"

namespace vantrel::j2k {

namespace {

constexpr std::uint64_t kWindow = 0x3FFFF;
constexpr int kVisited = 18;
constexpr int kRefined = 22;
constexpr int kSignificantRows = 26;
constexpr int kSignShift = 32;
constexpr int kNeighbourRows = 52;
constexpr std::uint32_t kRefineContexts =
    kRefineFirstQuiet | kRefineFirst << 8 | kRefineLater << 16 | static_cast<std::uint32_t>(kRefineLater) << 24;
constexpr std::uint64_t kVisitedAll = std::uint64_t{0xF} << kVisited;
constexpr std::uint32_t kNegative = 0x80000000u;

// Sums from which a pass's distortion decrease follows exactly (see PassDistortion).
struct Tally {
    std::uint64_t newMagnitudes = 0;
    std::int64_t newCount = 0;
    std::int64_t refineLinear = 0;
    std::int64_t refineConstant = 0;
};

// Decrease of squared error, in squared quantisation steps, with midpoint reconstruction. With P the
// bit of the fixed-point magnitude x being coded: a coefficient found significant moves from 0 to
// 1.5 * 2^P, a decrease of 3 * 2^P * x - 2.25 * 4^P; a refinement with t the bits of x below P moves
// from the middle of its interval to the middle of one half, a decrease of 2^P * t - 4^P / 4 when the
// bit is one and 0.75 * 4^P - 2^P * t when it is zero. Both are linear in x, so integer sums suffice.
double PassDistortion(const Tally& tally, int shift) {
    const auto linear = static_cast<double>(3 * static_cast<std::int64_t>(tally.newMagnitudes) + tally.refineLinear);
    const auto constant = static_cast<double>(tally.refineConstant - 9 * tally.newCount);
    return std::ldexp(linear, shift - 2 * kFractionBits) + std::ldexp(constant, 2 * shift - 2 - 2 * kFractionBits);
}

struct Pass {
    MqContext* contexts;
    const std::uint8_t* zeroContexts;
    std::uint64_t* flags;  // stripe 0, column 0
    std::ptrdiff_t flagStride;
    const std::uint32_t* magnitudes;
    int width;
    int height;
    int shift;
};

[[gnu::always_inline]] inline void CodeSign(MqEncoder& mq, MqContext* contexts, std::uint64_t word, int row,
                                            std::uint32_t negative) {
    const auto significance = static_cast<unsigned>(word >> (3 * row)) & 0x1FF;
    const auto sign = static_cast<unsigned>(word >> (kSignShift + 3 * row)) & 0x1FF;
    const unsigned entry = kSignContexts[SignIndex(significance, sign)];
    mq.Encode(contexts[entry >> 1], negative ^ (entry & 1));
}

[[gnu::always_inline]] inline void BecomeSignificant(std::uint64_t& word, std::uint64_t* column, std::ptrdiff_t stride,
                                                     int row, std::uint32_t negative) {
    const std::uint64_t sign = std::uint64_t{negative} << kSignShift;
    const std::uint64_t mark = (sign | 1) << (3 * (row + 1));
    // Rows row - 1 to row + 1 of the columns either side, and of this one but the row itself.
    const std::uint64_t near = std::uint64_t{(0x7u << row >> 1) & 0xFu} << kNeighbourRows;
    column[-1] |= mark << 2 | near;
    word |= mark << 1 | (near & ~(std::uint64_t{1} << (kNeighbourRows + row))) |
            std::uint64_t{1} << (kSignificantRows + row);
    column[1] |= mark | near;
    if (row == 0) {
        const std::uint64_t above = (sign | 1) << 15;
        const std::uint64_t lastRow = std::uint64_t{8} << kNeighbourRows;
        column[-stride - 1] |= above << 2 | lastRow;
        column[-stride] |= above << 1 | lastRow;
        column[-stride + 1] |= above | lastRow;
    } else if (row == 3) {
        const std::uint64_t below = sign | 1;
        const std::uint64_t firstRow = std::uint64_t{1} << kNeighbourRows;
        column[stride - 1] |= below << 2 | firstRow;
        column[stride] |= below << 1 | firstRow;
        column[stride + 1] |= below | firstRow;
    }
}

// Codes a coefficient in the significance propagation or cleanup pass with its zero coding context,
// and its sign when it becomes significant.
[[gnu::always_inline]] inline void CodeInsignificant(MqEncoder& mq, const Pass& pass, std::uint64_t& word,
                                                     std::uint64_t* column, std::uint32_t magnitude, int row,
                                                     Tally& tally) {
    const auto window = static_cast<unsigned>(word >> (3 * row)) & 0x1FF;
    const unsigned bit = magnitude >> pass.shift & 1;
    mq.Encode(pass.contexts[pass.zeroContexts[window]], bit);
    if (bit != 0) {
        const std::uint32_t negative = magnitude >> 31;
        CodeSign(mq, pass.contexts, word, row, negative);
        BecomeSignificant(word, column, pass.flagStride, row, negative);
        tally.newMagnitudes += magnitude & ~kNegative;
        ++tally.newCount;
    }
}

// Rows of a column (bit r for row r) that are significant, that have a significant neighbour, that
// the significance propagation pass has visited.
[[gnu::always_inline]] inline unsigned SignificantRows(std::uint64_t word) {
    return static_cast<unsigned>(word >> kSignificantRows) & 0xF;
}
[[gnu::always_inline]] inline unsigned RowsWithNeighbours(std::uint64_t word) {
    return static_cast<unsigned>(word >> kNeighbourRows) & 0xF;
}
[[gnu::always_inline]] inline unsigned VisitedRows(std::uint64_t word) {
    return static_cast<unsigned>(word >> kVisited) & 0xF;
}

// The lowest set bit of a non-zero mask.
[[gnu::always_inline]] inline int LowestRow(unsigned rows) { return __builtin_ctz(rows); }

template <int Rows>
[[gnu::always_inline]] inline void SignificanceStripe(MqEncoder& mq, const Pass& pass, std::uint64_t* column,
                                                      const std::uint32_t* magnitudes, Tally& tally) {
    constexpr unsigned kRows = (1u << Rows) - 1;
    for (int x = 0; x < pass.width; ++x, ++column, magnitudes += 4) {
        std::uint64_t word = *column;
        if ((word & kWindow) == 0)
            continue;
        const unsigned insignificant = ~SignificantRows(word) & kRows;
        unsigned rows = insignificant & RowsWithNeighbours(word);
        if (rows == 0)
            continue;
        word |= static_cast<std::uint64_t>(rows) << kVisited;
        do {
            const int row = LowestRow(rows);
            rows &= rows - 1;
            const std::uint32_t magnitude = magnitudes[row];
            const auto window = static_cast<unsigned>(word >> (3 * row)) & 0x1FF;
            const unsigned bit = magnitude >> pass.shift & 1;
            mq.Encode(pass.contexts[pass.zeroContexts[window]], bit);
            if (bit != 0) {
                const std::uint32_t negative = magnitude >> 31;
                CodeSign(mq, pass.contexts, word, row, negative);
                BecomeSignificant(word, column, pass.flagStride, row, negative);
                tally.newMagnitudes += magnitude & ~kNegative;
                ++tally.newCount;
                // The row below now has a significant neighbour.
                const unsigned below = (2u << row) & insignificant;
                rows |= below;
                word |= static_cast<std::uint64_t>(below) << kVisited;
            }
        } while (rows != 0);
        *column = word;
    }
}

template <int Rows>
[[gnu::always_inline]] inline void RefinementStripe(MqEncoder& mq, const Pass& pass, std::uint64_t* column,
                                                    const std::uint32_t* magnitudes, Tally& tally) {
    const std::uint32_t below = (std::uint32_t{1} << pass.shift) - 1;
    for (int x = 0; x < pass.width; ++x, ++column, magnitudes += 4) {
        std::uint64_t word = *column;
        unsigned rows = SignificantRows(word) & ~VisitedRows(word);
        if (rows == 0)
            continue;
        const unsigned neighbours = RowsWithNeighbours(word);
        const auto refined = static_cast<unsigned>(word >> kRefined);
        word |= static_cast<std::uint64_t>(rows) << kRefined;
        do {
            const int row = LowestRow(rows);
            rows &= rows - 1;
            const std::uint32_t magnitude = magnitudes[row];
            const unsigned bit = magnitude >> pass.shift & 1;
            // By (refined before << 1 | has a significant neighbour): 14, 15, 16, 16.
            const unsigned kind = (refined >> row & 1) << 1 | (neighbours >> row & 1);
            mq.Encode(pass.contexts[kRefineContexts >> (8 * kind) & 0xFF], bit);
            // bit ? rest : -rest, and bit ? -1 : 3, without a branch.
            const auto rest = static_cast<std::int64_t>(magnitude & below);
            const std::int64_t zero = static_cast<std::int64_t>(bit) - 1;
            tally.refineLinear += (rest ^ zero) - zero;
            tally.refineConstant += 3 - 4 * static_cast<std::int64_t>(bit);
        } while (rows != 0);
        *column = word;
    }
}

template <int Rows>
[[gnu::always_inline]] inline void CleanupStripe(MqEncoder& mq, const Pass& pass, std::uint64_t* column,
                                                 const std::uint32_t* magnitudes, Tally& tally) {
    constexpr unsigned kRows = (1u << Rows) - 1;
    for (int x = 0; x < pass.width; ++x, ++column, magnitudes += 4) {
        std::uint64_t word = *column;
        unsigned rows = ~(SignificantRows(word) | VisitedRows(word)) & kRows;
        if constexpr (Rows == 4) {
            // Run-length mode: four coefficients with no significant neighbour.
            if ((word & kWindow) == 0) {
                const unsigned any = (magnitudes[0] | magnitudes[1] | magnitudes[2] | magnitudes[3]) >> pass.shift & 1;
                mq.Encode(pass.contexts[kRunLength], any);
                if (any == 0)
                    continue;
                int row = 0;
                while ((magnitudes[row] >> pass.shift & 1) == 0)
                    ++row;
                mq.Encode(pass.contexts[kUniform], static_cast<unsigned>(row) >> 1);
                mq.Encode(pass.contexts[kUniform], static_cast<unsigned>(row) & 1);
                const std::uint32_t magnitude = magnitudes[row];
                const std::uint32_t negative = magnitude >> 31;
                CodeSign(mq, pass.contexts, word, row, negative);
                BecomeSignificant(word, column, pass.flagStride, row, negative);
                tally.newMagnitudes += magnitude & ~kNegative;
                ++tally.newCount;
                rows = 0xEu << row & 0xF;
            }
        }
        while (rows != 0) {
            const int row = LowestRow(rows);
            rows &= rows - 1;
            CodeInsignificant(mq, pass, word, column, magnitudes[row], row, tally);
        }
        *column = word & ~kVisitedAll;
    }
}

enum class PassKind { Significance, Refinement, Cleanup };

template <PassKind Kind, int Rows>
[[gnu::always_inline]] inline void CodeStripe(MqEncoder& mq, const Pass& pass, std::uint64_t* column,
                                              const std::uint32_t* magnitudes, Tally& tally) {
    if constexpr (Kind == PassKind::Significance) {
        SignificanceStripe<Rows>(mq, pass, column, magnitudes, tally);
    } else if constexpr (Kind == PassKind::Refinement) {
        RefinementStripe<Rows>(mq, pass, column, magnitudes, tally);
    } else {
        CleanupStripe<Rows>(mq, pass, column, magnitudes, tally);
    }
}

// One pass over the block; the coder's registers live in a local for its length.
template <PassKind Kind>
Tally CodePass(MqEncoder& coder, const Pass pass) {
    MqEncoder mq = coder;
    Tally tally;
    std::uint64_t* column = pass.flags;
    const std::uint32_t* magnitudes = pass.magnitudes;
    for (int top = 0; top < pass.height; top += 4) {
        switch (std::min(pass.height - top, 4)) {
            case 4:
                CodeStripe<Kind, 4>(mq, pass, column, magnitudes, tally);
                break;
            case 3:
                CodeStripe<Kind, 3>(mq, pass, column, magnitudes, tally);
                break;
            case 2:
                CodeStripe<Kind, 2>(mq, pass, column, magnitudes, tally);
                break;
            default:
                CodeStripe<Kind, 1>(mq, pass, column, magnitudes, tally);
                break;
        }
        column += pass.flagStride;
        magnitudes += 4 * pass.width;
    }
    coder = mq;
    return tally;
}

}  // namespace

void CodeBlockCoder::Encode(const std::int32_t* coefficients, int width, int height, std::ptrdiff_t stride,
                            BandOrientation band, int maxPasses, CodedBlock& out) {
    out.codeword.clear();
    out.passes.clear();
    out.codedBitPlanes = 0;
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || width * height > 4096) {
        throw std::invalid_argument("code-block of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " exceeds 4096 coefficients or 1024 on a side");
    }

    // Magnitudes in stripe order, rows past the block's bottom zero.
    const int stripes = (height + 3) / 4;
    _magnitudes.resize(static_cast<std::size_t>(stripes) * static_cast<std::size_t>(width) * 4);
    std::uint32_t all = 0;
    for (int y = 0; y < height; ++y) {
        const std::int32_t* row = coefficients + y * stride;
        std::uint32_t* to = _magnitudes.data() + (static_cast<std::size_t>(y >> 2) * width * 4) + (y & 3);
        for (int x = 0; x < width; ++x, to += 4) {
            const auto value = static_cast<std::uint32_t>(row[x]);
            const std::uint32_t negative = 0u - (value >> 31);
            const std::uint32_t magnitude = (value ^ negative) - negative;
            all |= magnitude;
            *to = magnitude | (negative & kNegative);
        }
    }
    for (int y = height; y < 4 * stripes; ++y) {
        std::uint32_t* to = _magnitudes.data() + (static_cast<std::size_t>(y >> 2) * width * 4) + (y & 3);
        for (int x = 0; x < width; ++x, to += 4)
            *to = 0;
    }
    if ((all & kNegative) != 0)
        throw std::invalid_argument("code-block coefficient -2^31 has no magnitude");
    const int planes = std::bit_width(all >> kFractionBits);
    out.codedBitPlanes = planes;
    if (planes == 0 || maxPasses == 0)
        return;
    const int passCount = maxPasses < 0 ? 3 * planes - 2 : std::min(maxPasses, 3 * planes - 2);

    const std::ptrdiff_t flagStride = width + 2;
    _flags.assign(static_cast<std::size_t>((stripes + 2) * flagStride), 0);
    std::array<MqContext, kTier1ContextCount> contexts = kTier1InitialContexts;
    Pass pass{contexts.data(),
              kZeroContexts[band == BandOrientation::HL   ? 1
                            : band == BandOrientation::HH ? 2
                                                          : 0]
                  .data(),
              _flags.data() + flagStride + 1,
              flagStride,
              _magnitudes.data(),
              width,
              height,
              0};

    // At most three bytes per symbol, and under three symbols per coefficient and bit-plane.
    const std::size_t planeBound = 9 * static_cast<std::size_t>(width * height) + 16;
    if (_buffer.size() < planeBound)
        _buffer.resize(planeBound);
    MqEncoder mq;
    mq.Start(_buffer.data());
    _passStates.clear();
    const auto finishPass = [&](const Tally& tally) {
        _passStates.push_back(mq.Snapshot());
        out.passes.push_back({0, PassDistortion(tally, pass.shift)});
        return static_cast<int>(out.passes.size()) == passCount;
    };
    for (int plane = planes - 1; plane >= 0; --plane) {
        if (_buffer.size() - mq.BytesWritten() < planeBound) {
            _buffer.resize(std::max(2 * _buffer.size(), mq.BytesWritten() + planeBound));
            mq.Relocate(_buffer.data());
        }
        pass.shift = plane + kFractionBits;
        if (plane != planes - 1) {
            if (finishPass(CodePass<PassKind::Significance>(mq, pass)))
                break;
            if (finishPass(CodePass<PassKind::Refinement>(mq, pass)))
                break;
        }
        if (finishPass(CodePass<PassKind::Cleanup>(mq, pass)))
            break;
    }

    // The shortest prefix of the flushed codeword that still decodes the last pass becomes the
    // codeword; each earlier pass takes the shortest prefix of that.
    const std::size_t flushed = mq.Flush();
    std::size_t next = MqEncoder::TruncationLength(_passStates.back(), _buffer.data(), flushed);
    if (next == 0)
        throw std::logic_error("MQ codeword does not decode its last coding pass");
    out.codeword.assign(_buffer.begin() + 1, _buffer.begin() + 1 + static_cast<std::ptrdiff_t>(next));
    for (std::size_t k = out.passes.size(); k-- > 0;) {
        if (k + 1 < out.passes.size()) {
            const std::size_t length = MqEncoder::TruncationLength(_passStates[k], _buffer.data(), next);
            if (length != 0)
                next = length;
        }
        out.passes[k].length = static_cast<std::uint32_t>(next);
    }
}

}  // namespace vantrel::j2k
