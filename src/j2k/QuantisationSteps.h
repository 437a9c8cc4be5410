#pragma once
#include <cstdint>
#include <vector>

#include "j2k/CinemaProfile.h"

namespace vantrel::j2k {

/// A subband step size as QCD carries it: relative step 2^-exponent * (1 + mantissa / 2^11).
struct StepCode {
    int exponent = 0;
    int mantissa = 0;
};

/// The scalar quantisation of the subbands for one quality index (ISO/IEC 15444-1 Annex E), sixteen at 2K and
/// nineteen at 4K: the ladder's relative steps as QCD codes, and what they mean on the coefficient scale of 12-bit
/// samples.
class QuantisationSteps {
public:
    /// Raises std::invalid_argument for a quality that is not one of the ladder's eight.
    QuantisationSteps(int quality, bool fourK);

    /// The code whose relative step lies closest to relativeStep, which must lie in (0, 1]. Raises
    /// std::invalid_argument otherwise.
    static StepCode Represent(double relativeStep);

    /// Gain bits of a subband in QCD order: 0 for LL, 1 for HL and LH, 2 for HH.
    static int GainBits(int band);

    int BandCount() const { return static_cast<int>(_codes.size()); }
    /// The guard bits the codestream declares: 1 at 2K, 2 at 4K.
    int GuardBits() const { return _guardBits; }
    /// The QCD code of a subband in QCD order.
    const StepCode& Code(int band) const { return _codes[band]; }
    /// The step on the coefficient scale: 2^(R_b - exponent) * (1 + mantissa / 2^11), R_b = 12 + gain bits.
    double Step(int band) const { return _steps[band]; }
    /// Magnitude bit-planes Mb = guard bits + exponent - 1: every quantisation index of the subband is below 2^Mb.
    int MagnitudeBitPlanes(int band) const { return _guardBits + _codes[band].exponent - 1; }

private:
    int _guardBits;
    std::vector<StepCode> _codes;
    std::vector<double> _steps;
};

}  // namespace vantrel::j2k
