#pragma once
#include <cstddef>
#include <vector>

#include "j2k/CodeBlockCoder.h"

namespace vantrel::j2k {

/// The 9/7 irreversible wavelet of ISO/IEC 15444-1 Annex F by lifting, with the standard's normalisation: the
/// low-pass analysis filter has gain 1 at DC and the high-pass gain 2 at the Nyquist frequency, so that subbands
/// keep the nominal ranges of Annex E (gain bits 0, 1, 2) and a decoder reconstructs the samples coded. Signals
/// start at an even index (origin 0) and extend symmetrically at both ends. Holds scratch rows reused from call to
/// call: one transform per thread.
class Wavelet97 {
public:
    /// Transforms width x height samples (row stride in elements) in place by levels decompositions, each leaving
    /// the low halves of rows and columns (ceil(n / 2) samples) in front of the high halves. Every level needs at
    /// least 2 samples in each direction.
    void Forward(float* plane, int width, int height, std::ptrdiff_t stride, int levels);

    /// The energy gain of synthesis for one coefficient of a subband at decomposition level (1 = finest): the
    /// squared L2 norm of its basis function, so that an error e in that coefficient adds e^2 * gain to the
    /// squared error of the samples (far from the picture's edges).
    static double SynthesisGain(BandOrientation orientation, int level);

private:
    std::vector<float> _row;
    std::vector<float> _strip;
};

}  // namespace vantrel::j2k
