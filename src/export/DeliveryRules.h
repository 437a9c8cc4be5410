#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Standard.h"
#include "packaging/CompositionSettings.h"

namespace vantrel::exportjob {

/// The frame rates, in frames per second, that packages of a standard play at a resolution: Interop 24 and 25;
/// SMPTE 24, 25, 30, 48, 50 and 60 at 2K, and 24, 25 and 30 at 4K.
std::span<const int> FrameRates(base::Standard standard, bool fourK);

/// True when the rate (a reduced fraction) is one of FrameRates.
bool IsFrameRate(base::Standard standard, bool fourK, std::int64_t numerator, std::int64_t denominator);

/// FrameRates as text: "24, 25, 30, 48, 50 or 60".
std::string FrameRatesText(base::Standard standard, bool fourK);

/// True when the standard's packages carry 7.1 DS sound: SMPTE's name each channel; Interop's carry no channel
/// labels, and players take their seventh and eighth channels for the hearing- and visually-impaired tracks.
bool CarriesSevenOne(base::Standard standard);

/// What a package is, as far as the Bv2.1 application profile (SMPTE RDD 52) cares.
struct PackageChoice {
    base::Standard standard = base::Standard::Interop;
    bool picture = true;  // false for a package of sound alone
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int64_t rateNumerator = 24;
    std::int64_t rateDenominator = 1;
    packaging::ContentKind kind = packaging::ContentKind::Feature;
    std::vector<std::string> markerLabels = {};
};

/// What a SMPTE package has that the Bv2.1 profile does not allow, one sentence each (none for Interop, which the
/// profile does not cover at all): a rate other than 24, 25 or 48 at 2K or 24 at 4K, a Full container, a feature
/// without an FFEC or FFMC marker. Such a package is valid SMPTE; some distributors refuse it.
std::vector<std::string> OutsideBv21(const PackageChoice& choice);

}  // namespace vantrel::exportjob
