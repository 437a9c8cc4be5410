#pragma once
#include <bit>
#include <cstdint>

namespace vantrel::exportjob {

// Stein's binary greatest common divisor of |a| and |b|; the GCD of 0 and x is x.
constexpr std::uint64_t BinaryGcd(std::int64_t a, std::int64_t b) {
    auto magnitude = [](std::int64_t v) {
        return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    };
    std::uint64_t u = magnitude(a);
    std::uint64_t v = magnitude(b);
    if (u == 0) {
        return v;
    }
    if (v == 0) {
        return u;
    }
    const int shift = std::countr_zero(u | v);
    u >>= std::countr_zero(u);
    do {
        v >>= std::countr_zero(v);
        if (u > v) {
            const std::uint64_t t = u;
            u = v;
            v = t;
        }
        v -= u;
    } while (v != 0);
    return u << shift;
}

}  // namespace vantrel::exportjob
