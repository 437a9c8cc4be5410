#include "j2k/MqEncoder.h"

#include <array>
#include <bit>

namespace vantrel::j2k {

namespace {

struct QeRow {
    std::uint16_t qe;
    std::uint8_t nmps;
    std::uint8_t nlps;
    bool switchMps;
};

// Table C.2: Qe, next index after a most and a least probable symbol, and whether a least probable
// symbol swaps the sense of the most probable one.
constexpr std::array<QeRow, 47> kQeTable{{
    {0x5601, 1, 1, true},    {0x3401, 2, 6, false},   {0x1801, 3, 9, false},   {0x0AC1, 4, 12, false},
    {0x0521, 5, 29, false},  {0x0221, 38, 33, false}, {0x5601, 7, 6, true},    {0x5401, 8, 14, false},
    {0x4801, 9, 14, false},  {0x3801, 10, 14, false}, {0x3001, 11, 17, false}, {0x2401, 12, 18, false},
    {0x1C01, 13, 20, false}, {0x1601, 29, 21, false}, {0x5601, 15, 14, true},  {0x5401, 16, 14, false},
    {0x5101, 17, 15, false}, {0x4801, 18, 16, false}, {0x3801, 19, 17, false}, {0x3401, 20, 18, false},
    {0x3001, 21, 19, false}, {0x2801, 22, 19, false}, {0x2401, 23, 20, false}, {0x2201, 24, 21, false},
    {0x1C01, 25, 22, false}, {0x1801, 26, 23, false}, {0x1601, 27, 24, false}, {0x1401, 28, 25, false},
    {0x1201, 29, 26, false}, {0x1101, 30, 27, false}, {0x0AC1, 31, 28, false}, {0x09C1, 32, 29, false},
    {0x08A1, 33, 30, false}, {0x0521, 34, 31, false}, {0x0441, 35, 32, false}, {0x02A1, 36, 33, false},
    {0x0221, 37, 34, false}, {0x0141, 38, 35, false}, {0x0111, 39, 36, false}, {0x0085, 40, 37, false},
    {0x0049, 41, 38, false}, {0x0025, 42, 39, false}, {0x0015, 43, 40, false}, {0x0009, 44, 41, false},
    {0x0005, 45, 42, false}, {0x0001, 45, 43, false}, {0x5601, 46, 46, false},
}};

constexpr std::array<MqTransition, 94> MakeTransitions() {
    std::array<MqTransition, 94> transitions{};
    for (int index = 0; index < 47; ++index) {
        const QeRow& row = kQeTable[static_cast<std::size_t>(index)];
        for (int mps = 0; mps < 2; ++mps) {
            const int lpsMps = row.switchMps ? 1 - mps : mps;
            const MqContext nextMps = MakeMqContext(row.nmps, mps);
            const MqContext nextLps = MakeMqContext(row.nlps, lpsMps);
            transitions[static_cast<std::size_t>(MakeMqContext(index, mps))] = {
                row.qe, nextMps, nextLps,
                std::uint32_t{nextMps} << 8 | std::uint32_t{nextLps} << 16 | std::uint32_t{nextLps} << 24,
                static_cast<std::uint8_t>(std::countl_zero(row.qe))};
        }
    }
    return transitions;
}

}  // namespace

constinit const std::array<MqTransition, 94> kMqTransitions = MakeTransitions();

std::size_t MqEncoder::Flush() {
    // SETBITS: as many trailing one bits as the interval allows, since decoders pad with 0xFF.
    const std::uint32_t top = _c + _a;
    _c |= 0xFFFF;
    if (_c >= top)
        _c -= 0x8000;
    _c <<= _ct;
    ByteOut();
    _c <<= _ct;
    ByteOut();
    if (*_bp != 0xFF)
        ++_bp;
    return static_cast<std::size_t>(_bp - _start) - 1;
}

std::size_t MqEncoder::TruncationLength(const State& state, const std::uint8_t* buffer, std::size_t length) {
    // The symbols coded up to state decode exactly when the value a decoder reads lies in the
    // interval [low, low + a) that the registers then describe. A decoder given the first n bytes
    // reads them followed by one bits, that is just below prefix(n) + (weight of the last byte's
    // lowest bit). Weights are counted from the pending byte, whose lowest bit sits at bit 27 - ct
    // of c; kGuard bits below c's lowest keep the bytes after c exact. Bytes before the pending one
    // are final and the same on both sides; the pending one may since have taken a carry, which the
    // final bytes show.
    constexpr int kGuard = 20;
    int weight = 27 - state.ct + kGuard;
    const std::uint64_t low = (std::uint64_t{state.pending} << weight) + (std::uint64_t{state.c} << kGuard);
    const std::uint64_t high = low + (std::uint64_t{state.a} << kGuard);
    std::uint64_t prefix = 0;
    for (std::size_t i = state.position; i <= length && weight >= 0; ++i) {
        const std::uint8_t byte = buffer[i];
        prefix += std::uint64_t{byte} << weight;
        if (i > 0 && byte != 0xFF) {
            const std::uint64_t read = prefix + (std::uint64_t{1} << weight);
            if (read > low && read <= high)
                return i;
        }
        weight -= byte == 0xFF ? 7 : 8;
    }
    return 0;
}

}  // namespace vantrel::j2k
