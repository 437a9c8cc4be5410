/*
 * Checks the tables of quantisation step sizes, which are kept as text, and the lookup from a
 * quality index to its entry. Steps turns an entry into numbers, and ExpectRatio compares them
 * with the ratios that tie subbands, levels and neighbouring qualities together. A mistyped digit
 * in a table therefore shows up as a broken ratio.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "j2k/J2kQuantisationLadders.h"

using vantrel::j2k::QuantisationLadder;
using vantrel::j2k::snr2kParams;
using vantrel::j2k::snr4kParams;
using vantrel::j2k::SnrParamIndex;

namespace {

std::vector<double> Steps(const std::string& entry) {
    const std::string prefix = "Qabs_steps=";
    EXPECT_EQ(entry.rfind(prefix, 0), 0u) << entry;
    std::vector<double> steps;
    const char* at = entry.c_str() + prefix.size();
    while (*at != '\0') {
        char* end = nullptr;
        steps.push_back(std::strtod(at, &end));
        at = *end == ',' ? end + 1 : end;
    }
    return steps;
}

// Gives an empty string when nothing is thrown, which then fails the comparison with the expected
// text.
std::string AssertionText(std::int32_t snr) {
    try {
        SnrParamIndex(snr);
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

// Equal but for the rounding of both values to seven decimal places.
void ExpectRatio(double numerator, double denominator, double ratio) {
    // Each value may be off by 0.5e-7, and the denominator's error grows with the ratio: for a
    // ratio of 2 the tolerance is 1.5e-7. The 1e-12 covers double arithmetic.
    EXPECT_NEAR(numerator, denominator * ratio, 0.5e-7 * (1 + ratio) + 1e-12) << numerator << " / " << denominator;
}

}  // namespace

TEST(J2kQuantisationLadders, QualityIndexSelectsTheEntry) {
    EXPECT_EQ(SnrParamIndex(45), 0u);
    // The index is (quality - 45) / 3, so 54 gives 3.
    EXPECT_EQ(SnrParamIndex(54), 3u);
    EXPECT_EQ(SnrParamIndex(66), 7u);
    EXPECT_EQ(std::string(QuantisationLadder(54, false)).rfind("Qabs_steps=0.0002441,", 0), 0u);
    EXPECT_EQ(std::string(QuantisationLadder(54, true)).rfind("Qabs_steps=0.0001221,", 0), 0u);
    EXPECT_EQ(QuantisationLadder(45, false), snr2kParams[0]);
    EXPECT_EQ(QuantisationLadder(66, true), snr4kParams[7]);
}

TEST(J2kQuantisationLadders, OtherQualityIndexesFailTheAssertion) {
    // 44 and 46 are no multiples of 3; the others are, but lie outside 45 to 66.
    for (std::int32_t snr : {44, 46, 69, 42, 0, -45}) {
        EXPECT_EQ(AssertionText(snr), "snr >= 45 && snr <= 66 && (snr % 3) == 0") << snr;
        EXPECT_THROW(QuantisationLadder(snr, false), std::logic_error);
    }
}

TEST(J2kQuantisationLadders, EntriesFollowTheLadderRules) {
    const double root2 = std::sqrt(2.0);
    for (std::size_t index = 0; index < 8; ++index) {
        const std::vector<double> steps2k = Steps(snr2kParams[index]);
        const std::vector<double> steps4k = Steps(snr4kParams[index]);
        ASSERT_EQ(steps2k.size(), 16u);
        ASSERT_EQ(steps4k.size(), 19u);
        // A 4K entry is the 2K entry with one coarser level in front.
        const std::string entry2k = snr2kParams[index];
        const std::string entry4k = snr4kParams[index];
        // 11 is the length of "Qabs_steps=". The texts can match to the end because the 2K entry's
        // LL step equals the HH step of the extra 4K level: both are sqrt(2) times that level's
        // HL.
        EXPECT_EQ(entry4k.substr(entry4k.size() - (entry2k.size() - 11)), entry2k.substr(11));
        for (const auto& steps : {steps2k, steps4k}) {
            ExpectRatio(steps[1], steps[0], root2);  // LL is the coarsest HL over sqrt(2)
            for (std::size_t level = 1; level + 2 < steps.size(); level += 3) {
                EXPECT_EQ(steps[level], steps[level + 1]);           // HL and LH share a step
                ExpectRatio(steps[level + 2], steps[level], root2);  // HH is sqrt(2) HL
                if (level + 3 < steps.size())
                    ExpectRatio(steps[level + 3], steps[level], 2.0);  // finer level doubles
            }
        }
        // Three more in quality makes every step finer by sqrt(2), about 3 dB.
        if (index > 0) {
            const std::vector<double> coarser = Steps(snr2kParams[index - 1]);
            for (std::size_t k = 0; k < 16; ++k)
                ExpectRatio(coarser[k], steps2k[k], root2);
        }
    }
}
