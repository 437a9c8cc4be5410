#include "j2k/QuantisationSteps.h"

#include <cmath>
#include <stdexcept>

namespace vantrel::j2k {

QuantisationSteps::QuantisationSteps(int quality, bool fourK) : _guardBits(profile::GuardBits(fourK)) {
    const std::vector<double> ladder = profile::LadderSteps(quality, fourK);
    _codes.resize(ladder.size());
    _steps.resize(ladder.size());
    for (std::size_t band = 0; band < ladder.size(); ++band) {
        _codes[band] = Represent(ladder[band]);
        const int range = profile::kPrecision + GainBits(static_cast<int>(band));
        _steps[band] = std::ldexp(1.0 + _codes[band].mantissa / 2048.0, range - _codes[band].exponent);
    }
}

StepCode QuantisationSteps::Represent(double relativeStep) {
    if (!(relativeStep > 0.0 && relativeStep <= 1.0)) {
        throw std::invalid_argument("A relative step size must lie in (0, 1]");
    }
    // relativeStep = fraction * 2^binaryExponent with fraction in [0.5, 1): the exponent is 1 - binaryExponent and
    // the mantissa rounds (2 * fraction - 1) * 2^11, carrying into the exponent when it rounds up to 2^11.
    int binaryExponent = 0;
    const double fraction = std::frexp(relativeStep, &binaryExponent);
    StepCode code{1 - binaryExponent, static_cast<int>(std::lround((2.0 * fraction - 1.0) * 2048.0))};
    if (code.mantissa == 2048) {
        code.exponent -= 1;
        code.mantissa = 0;
    }
    if (code.exponent > 31) {
        throw std::invalid_argument("A relative step size below 2^-31 has no QCD code");
    }
    return code;
}

int QuantisationSteps::GainBits(int band) {
    if (band == 0) {
        return 0;
    }
    return (band - 1) % 3 == 2 ? 2 : 1;
}

}  // namespace vantrel::j2k
