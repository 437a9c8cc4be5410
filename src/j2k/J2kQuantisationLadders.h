#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::j2k {

/// The quantisation step ladders of the digital-cinema profile, indexed by snrParamIndex = (snr - 45) / 3
/// for snr = 45, 48, ... 66. Each entry lists the subband step sizes, as fractions of each subband's nominal
/// range, in the order LL of the coarsest level, then HL, LH, HH of each level from the coarsest to the finest.
/// The 2K entries hold sixteen steps (five levels); the 4K entries nineteen, one coarser level in front of the 2K
/// entry of the same index. Neighbouring entries differ by a factor of sqrt(2) in every step.
extern const char* const snr2kParams[8];
extern const char* const snr4kParams[8];

/// (snr - 45) / 3. Raises std::logic_error carrying the failed assertion's text when snr is not one of
/// 45, 48, ... 66.
std::size_t SnrParamIndex(std::int32_t snr);

/// The ladder entry for snr in the 2K table, or in the 4K table when fourK is set; checked as SnrParamIndex.
const char* QuantisationLadder(std::int32_t snr, bool fourK);

}  // namespace vantrel::j2k
