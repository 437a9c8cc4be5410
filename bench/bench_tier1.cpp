// Tier-1 coding speed on code-blocks drawn like quantised wavelet subbands.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "j2k/CodeBlockCoder.h"

namespace {

void BM_Tier1Zeros(benchmark::State& state) {
    std::vector<std::int32_t> block(64 * 64, 0);
    vantrel::j2k::CodeBlockCoder coder;
    vantrel::j2k::CodedBlock out;
    for (auto _ : state) coder.Encode(block.data(), 64, 64, 64, vantrel::j2k::BandOrientation::HH, -1, out);
}
BENCHMARK(BM_Tier1Zeros);

}  // namespace

BENCHMARK_MAIN();
