// Frame rates of SMPTE ST 428-21 / ST 429-2 packages, and the Bv2.1 application profile of SMPTE RDD 52.
#include "export/DeliveryRules.h"

#include <algorithm>
#include <array>

#include "j2k/CinemaProfile.h"

namespace vantrel::exportjob {
namespace {

constexpr std::array<int, 2> kInteropRates = {24, 25};
constexpr std::array<int, 6> kSmpte2kRates = {24, 25, 30, 48, 50, 60};
constexpr std::array<int, 3> kSmpte4kRates = {24, 25, 30};

bool IsFull(std::int32_t width, std::int32_t height) {
    return (width == 2048 && height == 1080) || (width == 4096 && height == 2160);
}

std::string RateText(std::int64_t numerator, std::int64_t denominator) {
    return denominator == 1 ? std::to_string(numerator) : std::to_string(numerator) + "/" + std::to_string(denominator);
}

}  // namespace

std::span<const int> FrameRates(base::Standard standard, bool fourK) {
    if (standard == base::Standard::Interop) {
        return kInteropRates;
    }
    return fourK ? std::span<const int>(kSmpte4kRates) : std::span<const int>(kSmpte2kRates);
}

bool IsFrameRate(base::Standard standard, bool fourK, std::int64_t numerator, std::int64_t denominator) {
    const std::span<const int> rates = FrameRates(standard, fourK);
    return denominator == 1 && std::find(rates.begin(), rates.end(), numerator) != rates.end();
}

std::string FrameRatesText(base::Standard standard, bool fourK) {
    const std::span<const int> rates = FrameRates(standard, fourK);
    std::string text;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == rates.size() ? " or " : ", ") + std::to_string(rates[i]);
    }
    return text;
}

bool CarriesSevenOne(base::Standard standard) { return standard == base::Standard::Smpte; }

std::vector<std::string> OutsideBv21(const PackageChoice& choice) {
    std::vector<std::string> findings;
    if (choice.standard != base::Standard::Smpte) {
        return findings;
    }
    if (choice.picture) {
        const bool fourK = j2k::profile::IsFourK(choice.width, choice.height);
        const bool rateAllowed =
            choice.rateDenominator == 1 &&
            (fourK ? choice.rateNumerator == 24
                   : choice.rateNumerator == 24 || choice.rateNumerator == 25 || choice.rateNumerator == 48);
        if (!rateAllowed) {
            findings.push_back(RateText(choice.rateNumerator, choice.rateDenominator) + " fps at " +
                               (fourK ? "4K" : "2K") + " is outside the Bv2.1 profile, which has " +
                               (fourK ? "24 fps at 4K" : "24, 25 and 48 fps at 2K"));
        }
        if (IsFull(choice.width, choice.height)) {
            findings.push_back("the Full container (" + std::to_string(choice.width) + "x" +
                               std::to_string(choice.height) +
                               ") is outside the Bv2.1 profile, which has Flat and Scope");
        }
    }
    const auto has = [&](const char* label) {
        return std::find(choice.markerLabels.begin(), choice.markerLabels.end(), label) != choice.markerLabels.end();
    };
    if (choice.kind == packaging::ContentKind::Feature && (!has("FFEC") || !has("FFMC"))) {
        findings.push_back(std::string("a feature without ") + (has("FFEC") ? "" : "an FFEC (end credits)") +
                           (!has("FFEC") && !has("FFMC") ? " or " : "") +
                           (has("FFMC") ? "" : "an FFMC (moving credits)") + " marker is outside the Bv2.1 profile");
    }
    return findings;
}

}  // namespace vantrel::exportjob
