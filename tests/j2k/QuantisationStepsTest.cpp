#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "j2k/CinemaProfile.h"
#include "j2k/QuantisationSteps.h"

namespace vantrel::j2k {
namespace {

double Relative(const StepCode& code) { return std::ldexp(1.0 + code.mantissa / 2048.0, -code.exponent); }

TEST(QuantisationStepsTest, LadderEntriesAreTheTablesOwn) {
    // First and last values of a few entries, as the profile's table lists them.
    struct Case {
        int quality;
        bool fourK;
        double first;
        double last;
    };
    const Case cases[] = {{45, false, 0.0006905, 0.0220971}, {54, false, 0.0002441, 0.0078125},
                          {66, false, 0.0000610, 0.0019531}, {54, true, 0.0001221, 0.0078125},
                          {45, true, 0.0003453, 0.0220971},  {66, true, 0.0000305, 0.0019531}};
    for (const Case& c : cases) {
        const auto steps = profile::LadderSteps(c.quality, c.fourK);
        EXPECT_EQ(steps.front(), c.first) << c.quality << (c.fourK ? " 4K" : " 2K");
        EXPECT_EQ(steps.back(), c.last) << c.quality << (c.fourK ? " 4K" : " 2K");
    }
}

TEST(QuantisationStepsTest, LadderStructure) {
    // Within a level HL and LH share a step and HH's is sqrt(2) times it; each finer level doubles; LL is the
    // coarsest HL over sqrt(2); each quality step of 3 divides by sqrt(2). The table rounds to 7 decimals.
    for (int quality = 45; quality <= 66; quality += 3) {
        for (bool fourK : {false, true}) {
            const auto s = profile::LadderSteps(quality, fourK);
            EXPECT_NEAR(s[0] * std::sqrt(2.0), s[1], 1.5e-7);
            ASSERT_EQ(static_cast<int>(s.size()), profile::Bands(fourK));
            for (int level = 0; level < profile::Levels(fourK); ++level) {
                const int hl = 1 + 3 * level;
                EXPECT_EQ(s[hl], s[hl + 1]);
                EXPECT_NEAR(s[hl] * std::sqrt(2.0), s[hl + 2], 1.5e-7);
                if (level > 0) {
                    EXPECT_NEAR(s[hl - 3] * 2.0, s[hl], 1.5e-7);
                }
            }
            if (quality > 45) {
                const auto coarser = profile::LadderSteps(quality - 3, fourK);
                for (std::size_t band = 0; band < s.size(); ++band)
                    EXPECT_NEAR(coarser[band] / std::sqrt(2.0), s[band], 1.5e-7);
            }
        }
    }
}

TEST(QuantisationStepsTest, QualityOutsideTheEightIsRefused) {
    for (int quality : {44, 46, 47, 69, 0, -54, 42, 67}) {
        EXPECT_THROW(QuantisationSteps(quality, false), std::invalid_argument) << quality;
        EXPECT_FALSE(profile::IsQuality(quality));
    }
}

TEST(QuantisationStepsTest, CodesAreTheClosestRepresentable) {
    // Against every exponent and mantissa QCD can hold.
    for (int quality = 45; quality <= 66; quality += 3) {
        for (bool fourK : {false, true}) {
            for (double s : profile::LadderSteps(quality, fourK)) {
                const StepCode code = QuantisationSteps::Represent(s);
                double best = 1e9;
                for (int e = 0; e < 32; ++e) {
                    for (int m = 0; m < 2048; ++m)
                        best = std::min(best, std::abs(Relative({e, m}) - s));
                }
                EXPECT_DOUBLE_EQ(std::abs(Relative(code) - s), best) << s;
                EXPECT_GE(code.mantissa, 0);
                EXPECT_LT(code.mantissa, 2048);
            }
        }
    }
    const StepCode exact = QuantisationSteps::Represent(std::ldexp(1.0, -10));
    EXPECT_EQ(exact.exponent, 10);
    EXPECT_EQ(exact.mantissa, 0);
    EXPECT_THROW(QuantisationSteps::Represent(0.0), std::invalid_argument);
}

TEST(QuantisationStepsTest, StepsOnTheCoefficientScale) {
    const QuantisationSteps steps(54, false);
    // Quality 54: 0.0002441 lies just below 2^-12, and 2^-13 * (1 + 2047 / 2^11) is closer to it than 2^-12.
    const int exponents[] = {13, 12, 12, 11, 11, 11, 10, 10, 10, 9, 9, 9, 8, 8, 8, 7};
    const int gains[] = {0, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2};
    ASSERT_EQ(steps.BandCount(), 16);
    EXPECT_EQ(steps.GuardBits(), 1);
    for (int band = 0; band < 16; ++band) {
        EXPECT_EQ(steps.Code(band).exponent, exponents[band]) << band;
        EXPECT_EQ(QuantisationSteps::GainBits(band), gains[band]) << band;
        EXPECT_DOUBLE_EQ(steps.Step(band), Relative(steps.Code(band)) * std::ldexp(1.0, 12 + gains[band])) << band;
        EXPECT_EQ(steps.MagnitudeBitPlanes(band), exponents[band]) << band;  // one guard bit: Mb = exponent
    }
    EXPECT_EQ(steps.Code(0).mantissa, 2047);
    EXPECT_DOUBLE_EQ(steps.Step(0), 4095.0 / 4096.0);
}

TEST(QuantisationStepsTest, FourKCodesNineteenSubbandsWithTwoGuardBits) {
    // The 4K entry of quality 54 is the 2K one with a level in front, whose LL step is 0.0001221, 2^-13 closely.
    const QuantisationSteps steps(54, true);
    const QuantisationSteps twoK(54, false);
    ASSERT_EQ(steps.BandCount(), 19);
    EXPECT_EQ(steps.GuardBits(), 2);
    EXPECT_EQ(steps.Code(0).exponent, 13);
    EXPECT_EQ(steps.Code(0).mantissa, 0);
    for (int band = 0; band < 16; ++band) {
        EXPECT_EQ(steps.Code(band + 3).exponent, twoK.Code(band).exponent) << band;
        EXPECT_EQ(steps.MagnitudeBitPlanes(band), steps.Code(band).exponent + 1) << band;  // two guard bits
    }
}

}  // namespace
}  // namespace vantrel::j2k
