#pragma once
// The MQ arithmetic encoder of ISO/IEC 15444-1 Annex C: the Qe table, byte stuffing, the standard
// flush, and the measure of how many bytes a decoder needs to reproduce the symbols coded so far.
// Encode and its renormalisation are inline: the coding passes copy the coder into a local so that
// its registers stay in machine registers for the length of a pass.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace vantrel::j2k {

/// One context's adaptive state: (index into the Qe table << 1) | most probable symbol.
using MqContext = std::uint8_t;

/// Builds a context state from a Qe table index and a most probable symbol.
constexpr MqContext MakeMqContext(int stateIndex, int mps) { return static_cast<MqContext>(stateIndex << 1 | mps); }

/// One row of the Qe table for a context state: its probability estimate and the states that follow
/// a most and a least probable symbol (the switch of the most probable symbol folded in).
struct MqTransition {
    std::uint16_t qe;
    MqContext nextMps;
    MqContext nextLps;
    /// nextMps << 8 | nextLps << 16 | nextLps << 24: with the state itself in the low byte, byte
    /// (least probable << 1 | renormalised) is the state after a symbol.
    std::uint32_t successors;
    /// Shifts that renormalise qe.
    std::uint8_t qeShift;
};

/// The Qe table (Table C.2), indexed by MqContext.
extern const std::array<MqTransition, 94> kMqTransitions;

/// Codes binary decisions into a caller-owned buffer. The byte before the codeword is scratch (the
/// coder's initial pending byte), so the codeword is written from buffer + 1; the caller keeps at
/// least three bytes of room per symbol coded.
class MqEncoder {
public:
    /// The registers after some symbols, enough to tell later how much of the final codeword a
    /// decoder needs to decode exactly those symbols.
    struct State {
        std::uint32_t c;
        std::uint32_t a;
        std::int32_t ct;
        /// Index of the pending byte in the buffer (0: the scratch byte), and its value then.
        std::uint32_t position;
        std::uint8_t pending;
    };

    /// Starts a codeword at buffer + 1 (INITENC).
    void Start(std::uint8_t* buffer) {
        _start = buffer;
        _bp = buffer;
        *_bp = 0;
        _a = 0x8000;
        _c = 0;
        _ct = 12;
    }

    /// Codes bit (0 or 1) in context, adapting it (CODEMPS / CODELPS, RENORME).
    [[gnu::always_inline]] void Encode(MqContext& context, unsigned bit) {
        // Selects instead of branches, as the decisions of busy contexts are close to coin tosses,
        // and short dependency chains from one symbol to the next. The symbol takes the upper
        // sub-interval (c += qe, a - qe) when it is the most probable one and no conditional
        // exchange applies, or the least probable one and the exchange applies; otherwise the lower
        // one (a = qe). As a >= 0x8000 and qe <= 0x5601, a - qe needs at most two shifts. The state
        // moves on after a least probable symbol, and after a most probable one when a - qe is
        // under 0x8000 (exchanged or not, it then renormalises).
        const MqTransition& row = kMqTransitions[context];
        const std::uint32_t qe = row.qe;
        const std::uint32_t rest = _a - qe;
        const std::uint32_t lps = (bit ^ context) & 1u;
        const auto low = static_cast<std::uint32_t>(rest < 0x8000);
        const std::uint32_t upper = 0u - (lps ^ static_cast<std::uint32_t>(rest >= qe));
        const std::uint32_t a = (rest & upper) | (qe & ~upper);
        const std::uint32_t restShift = low + static_cast<std::uint32_t>(rest < 0x4000);
        const auto shift = static_cast<int>((restShift & upper) | (row.qeShift & ~upper));
        _c += qe & upper;
        context = static_cast<MqContext>((row.successors | context) >> (8 * (lps << 1 | low)));
        if (shift < _ct) {
            _a = a << shift;
            _c <<= shift;
            _ct -= shift;
        } else {
            _a = a;
            Renormalise();
        }
    }

    /// The registers now, for TruncationLength.
    State Snapshot() const { return {_c, _a, _ct, static_cast<std::uint32_t>(_bp - _start), *_bp}; }

    /// Bytes written so far from buffer + 1, the pending byte included.
    std::size_t BytesWritten() const { return static_cast<std::size_t>(_bp - _start); }

    /// Moves the coder to a copy of its buffer at newBuffer (the caller grew the buffer).
    void Relocate(std::uint8_t* newBuffer) {
        _bp = newBuffer + (_bp - _start);
        _start = newBuffer;
    }

    /// Terminates the codeword (FLUSH) and returns its length in bytes from buffer + 1; it never ends
    /// on 0xFF.
    std::size_t Flush();

    /// The shortest length, in bytes from buffer + 1, of a prefix of the final codeword (length bytes,
    /// written by this coder up to its flush) from which a decoder that pads with 0xFF bytes, as the
    /// standard's decoder does, decodes every symbol coded up to state exactly; the prefix never ends
    /// on 0xFF. 0 when no prefix of at most length bytes is found to do so.
    static std::size_t TruncationLength(const State& state, const std::uint8_t* buffer, std::size_t length);

private:
    [[gnu::always_inline]] void Renormalise() {
        // a < 0x8000 here: shift it back to [0x8000, 0x10000), a byte out each time ct runs out.
        int shift = __builtin_clz(_a) - 16;  // a is never 0
        while (shift >= _ct) {
            _a <<= _ct;
            _c <<= _ct;
            shift -= _ct;
            ByteOut();
        }
        _a <<= shift;
        _c <<= shift;
        _ct -= shift;
    }

    [[gnu::always_inline]] void ByteOut() {
        // After 0xFF the next byte carries seven bits; its top bit takes any later carry.
        if (*_bp == 0xFF) {
            *++_bp = static_cast<std::uint8_t>(_c >> 20);
            _c &= 0xFFFFF;
            _ct = 7;
            return;
        }
        if (_c >= 0x8000000) {
            ++*_bp;
            if (*_bp == 0xFF) {
                _c &= 0x7FFFFFF;
                *++_bp = static_cast<std::uint8_t>(_c >> 20);
                _c &= 0xFFFFF;
                _ct = 7;
                return;
            }
        }
        *++_bp = static_cast<std::uint8_t>(_c >> 19);
        _c &= 0x7FFFF;
        _ct = 8;
    }

    std::uint8_t* _start = nullptr;
    std::uint8_t* _bp = nullptr;
    std::uint32_t _a = 0x8000;
    std::uint32_t _c = 0;
    std::int32_t _ct = 12;
};

}  // namespace vantrel::j2k
