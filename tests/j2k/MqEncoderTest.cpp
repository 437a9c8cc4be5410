// The MQ encoder against a decoder written from the flow charts of ISO/IEC 15444-1 C.3 (INITDEC,
// DECODE, BYTEIN), which reads past the end of its data as 0xFF bytes, as the decoders of
// OpenJPEG and FFmpeg do.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "j2k/MqEncoder.h"

namespace vantrel::j2k {
namespace {

// Holds the interval size in _a and the code value in _c, whose upper 16 bits are compared with
// the probability estimates. _ct counts the shifts left before another byte is needed, and _bp is
// the byte last taken in. The data is not copied, so the buffer must outlive the decoder.
class ReferenceDecoder {
public:
    // The first byte goes in above the place ByteIn fills, so the order of these steps matters.
    // The shift by 7 uses up 7 of the bits just loaded, leaving _ct at 1, or at 0 after a stuffed
    // byte.
    ReferenceDecoder(const std::uint8_t* data, std::size_t length) : _data(data), _length(length) {
        _c = static_cast<std::uint32_t>(Byte(0)) << 16;
        ByteIn();
        _c <<= 7;
        _ct -= 7;
        _a = 0x8000;
    }

    // The context is an index into the transition table with the more probable symbol in its
    // lowest bit. The next index already includes that bit, so a switch of the probable symbol
    // comes from the table. Decoder and encoder contexts must start equal and see the same
    // symbols.
    unsigned Decode(MqContext& context) {
        const MqTransition& row = kMqTransitions[context];
        const unsigned mps = context & 1u;
        unsigned decision = mps;
        _a -= row.qe;
        if ((_c >> 16) < row.qe) {
            // The lower part of the interval normally means the less probable symbol, but when the
            // rest is smaller than qe the meanings swap. With _a at 0x8000 and qe 0x5601 the rest
            // is 0x29FF, so the lower part stands for the probable symbol. _a must be compared
            // before it is replaced by qe.
            if (_a < row.qe) {
                context = row.nextMps;
            } else {
                decision = 1 - mps;
                context = row.nextLps;
            }
            _a = row.qe;
            Renormalise();
        } else {
            _c -= static_cast<std::uint32_t>(row.qe) << 16;
            // While _a still has its top bit set, the probable symbol is returned with no shift
            // and no change of context.
            if ((_a & 0x8000) == 0) {
                if (_a < row.qe) {
                    decision = 1 - mps;
                    context = row.nextLps;
                } else {
                    context = row.nextMps;
                }
                Renormalise();
            }
        }
        return decision;
    }

private:
    std::uint8_t Byte(std::size_t at) const { return at < _length ? _data[at] : 0xFF; }

    void ByteIn() {
        if (Byte(_bp) == 0xFF) {
            // After 0xFF, a byte above 0x8F is a marker: _bp stays put and one bits are fed from
            // then on. The end of the data acts the same way, since Byte gives 0xFF there. A
            // smaller byte follows a stuffed bit, so it brings 7 bits and is placed one bit
            // higher.
            if (Byte(_bp + 1) > 0x8F) {
                _c += 0xFF00;
                _ct = 8;
            } else {
                ++_bp;
                _c += static_cast<std::uint32_t>(Byte(_bp)) << 9;
                _ct = 7;
            }
        } else {
            ++_bp;
            _c += static_cast<std::uint32_t>(Byte(_bp)) << 8;
            _ct = 8;
        }
    }

    // Shifts at least once, then until _a is back at 0x8000 or more. The byte is fetched before
    // the shift that needs it.
    void Renormalise() {
        do {
            if (_ct == 0)
                ByteIn();
            _a <<= 1;
            _c <<= 1;
            --_ct;
        } while ((_a & 0x8000) == 0);
    }

    const std::uint8_t* _data;
    std::size_t _length;
    std::size_t _bp = 0;
    std::uint32_t _a = 0;
    std::uint32_t _c = 0;
    int _ct = 0;
};

struct Symbol {
    int context;
    unsigned bit;
};

struct Coded {
    std::vector<std::uint8_t> buffer;  // scratch byte, then the codeword
    std::size_t length = 0;
    std::vector<MqEncoder::State> states;  // after each symbol
};

constexpr int kContexts = 4;

Coded EncodeAll(const std::vector<Symbol>& symbols) {
    Coded coded;
    // The encoder gets a bare pointer and no size, so the room must be there beforehand and the
    // vector must not grow while it runs. One symbol gets 19 bytes.
    coded.buffer.resize(3 * symbols.size() + 16);
    std::vector<MqContext> contexts(kContexts, 0);
    MqEncoder mq;
    mq.Start(coded.buffer.data());
    for (const Symbol& symbol : symbols) {
        mq.Encode(contexts[static_cast<std::size_t>(symbol.context)], symbol.bit);
        coded.states.push_back(mq.Snapshot());
    }
    coded.length = mq.Flush();
    return coded;
}

// How many of the first symbols a decoder given length bytes of the codeword gets right.
std::size_t DecodedCorrectly(const Coded& coded, std::size_t length, const std::vector<Symbol>& symbols) {
    ReferenceDecoder decoder(coded.buffer.data() + 1, length);
    std::vector<MqContext> contexts(kContexts, 0);
    std::size_t right = 0;
    // Stops at the first wrong symbol, because contexts and registers have diverged from there.
    // The count can exceed what the prefix was cut for, as the ones fed past the end may happen to
    // decode further symbols correctly.
    while (right < symbols.size() &&
           decoder.Decode(contexts[static_cast<std::size_t>(symbols[right].context)]) == symbols[right].bit) {
        ++right;
    }
    return right;
}

// Symbols in four contexts, each a biased coin with its own probability of a one; runs of one value
// push the coder into its most skewed states, where 0xFF bytes and carries turn up.
std::vector<Symbol> RandomSymbols(std::size_t count, std::array<double, kContexts> ones, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> context(0, kContexts - 1);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<Symbol> symbols(count);
    for (Symbol& symbol : symbols) {
        symbol.context = context(random);
        // The draw lies in [0, 1), so a probability of 0.0 gives no ones and 1.0 gives nothing but
        // ones.
        symbol.bit = uniform(random) < ones[static_cast<std::size_t>(symbol.context)] ? 1u : 0u;
    }
    return symbols;
}

struct SymbolCase {
    const char* name;
    std::size_t count;
    std::array<double, kContexts> ones;
};

const SymbolCase kSymbolCases[] = {
    {"Fair", 4000, {0.5, 0.5, 0.5, 0.5}},
    {"Mixed", 4000, {0.02, 0.3, 0.7, 0.97}},
    {"Skewed", 20000, {0.001, 0.999, 0.01, 0.0}},
    {"AllZero", 5000, {0.0, 0.0, 0.0, 0.0}},
    {"AllOne", 5000, {1.0, 1.0, 1.0, 1.0}},
    {"One", 1, {1.0, 1.0, 1.0, 1.0}},
    {"Few", 7, {0.5, 0.5, 0.5, 0.5}},
};

void PrintTo(const SymbolCase& c, std::ostream* out) { *out << c.name; }

class MqEncoderCases : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(MqEncoderCases, FullCodewordDecodesEverySymbolAndHoldsNoMarker) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::vector<Symbol> symbols = RandomSymbols(GetParam().count, GetParam().ones, seed);
        const Coded coded = EncodeAll(symbols);
        ASSERT_EQ(DecodedCorrectly(coded, coded.length, symbols), symbols.size()) << "seed " << seed;
        const std::uint8_t* codeword = coded.buffer.data() + 1;
        // A last byte of 0xFF would be wasted, as the decoder supplies 0xFF past the end anyway,
        // and it could form a marker with whatever follows. The guard covers an empty codeword.
        if (coded.length > 0) {
            EXPECT_NE(codeword[coded.length - 1], 0xFF);
        }
        for (std::size_t i = 0; i + 1 < coded.length; ++i) {
            if (codeword[i] == 0xFF) {
                ASSERT_LE(codeword[i + 1], 0x8F) << "marker at " << i << ", seed " << seed;
            }
        }
    }
}

// Each snapshot taken after a symbol must yield a prefix of the finished codeword that still
// decodes up to that symbol. Every check decodes again from the start, so the work grows roughly
// with the square of the symbol count.
TEST_P(MqEncoderCases, EveryTruncationLengthDecodesItsSymbols) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const std::vector<Symbol> symbols = RandomSymbols(GetParam().count, GetParam().ones, seed);
        const Coded coded = EncodeAll(symbols);
        const std::uint8_t* codeword = coded.buffer.data() + 1;
        std::size_t previous = 0;
        // Counts lengths that could have been one byte less. The limit after the loop is one in a
        // hundred plus one: 41 for 4000 symbols, 1 for a single symbol.
        std::size_t shorter = 0;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const std::size_t length = MqEncoder::TruncationLength(coded.states[i], coded.buffer.data(), coded.length);
            ASSERT_GT(length, 0u) << "symbol " << i << ", seed " << seed;
            ASSERT_LE(length, coded.length);
            ASSERT_NE(codeword[length - 1], 0xFF);
            ASSERT_GE(DecodedCorrectly(coded, length, symbols), i + 1) << "symbol " << i << ", seed " << seed;
            // Never more than the bytes out so far plus those the registers hold.
            ASSERT_LE(length, coded.states[i].position + 4);
            // Looks only where the length grew, so one long prefix shared by many symbols counts
            // once at most. A prefix that would end in 0xFF is left out, because such an ending is
            // not allowed and the extra byte is needed.
            if (length > previous && length > 1 && codeword[length - 2] != 0xFF) {
                shorter += DecodedCorrectly(coded, length - 1, symbols) > i ? 1 : 0;
            }
            previous = length;
        }
        // The length is nearly always the shortest prefix that works.
        EXPECT_LE(shorter, symbols.size() / 100 + 1) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, MqEncoderCases, ::testing::ValuesIn(kSymbolCases),
                         [](const ::testing::TestParamInfo<SymbolCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel::j2k
