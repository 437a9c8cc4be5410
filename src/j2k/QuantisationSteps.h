#pragma once
#include <array>
#include <cstdint>

#include "j2k/CinemaProfile.h"

namespace vantrel::j2k {

/// A subband step size as QCD carries it: relative step 2^-exponent * (1 + mantissa / 2^11).
struct StepCode {
    int exponent = 0;
    int mantissa = 0;
};

/// The scalar quantisation of the sixteen subbands for one quality index (ISO/IEC 15444-1 Annex E): the ladder's
/// relative steps as QCD codes, and what they mean on the coefficient scale of 12-bit samples.
class QuantisationSteps {
public:
    /// Raises std::invalid_argument for a quality that is not one of the ladder's eight.
    QuantisationSteps(int quality, bool fourK);

    /// The code whose relative step lies closest to relativeStep, which must lie in (0, 1]. Raises
    /// std::invalid_argument otherwise.
    static StepCode Represent(double relativeStep);

    /// Gain bits of a subband in QCD order: 0 for LL, 1 for HL and LH, 2 for HH.
    static int GainBits(int band);

    /// The QCD code of a subband in QCD order.
    const StepCode& Code(int band) const { return _codes[band]; }
    /// The step on the coefficient scale: 2^(R_b - exponent) * (1 + mantissa / 2^11), R_b = 12 + gain bits.
    double Step(int band) const { return _steps[band]; }
    /// Magnitude bit-planes Mb = guard bits + exponent - 1: every quantisation index of the subband is below 2^Mb.
    int MagnitudeBitPlanes(int band) const { return profile::kGuardBits + _codes[band].exponent - 1; }

private:
    std::array<StepCode, profile::kBands> _codes{};
    std::array<double, profile::kBands> _steps{};
};

}  // namespace vantrel::j2k
