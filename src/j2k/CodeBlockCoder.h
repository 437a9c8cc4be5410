#pragma once
// EBCOT tier-1 coding of one code-block into one MQ codeword, with the truncation length and the
// distortion decrease of every coding pass for rate control.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "j2k/MqEncoder.h"

namespace vantrel::j2k {

/// Which subband a code-block lies in; selects the significance contexts (LL and LH share theirs).
enum class BandOrientation : std::uint8_t { LL, HL, LH, HH };

/// Coefficients reach the coder as signed fixed-point quantisation indices: value = sign(c) * floor(|c| / step *
/// 2^kFractionBits). The integer part (|value| >> kFractionBits) is the deadzone quantisation index whose
/// bit-planes are coded; the fraction only refines the distortion estimates.
inline constexpr int kFractionBits = 6;

/// One truncation point of a code-block's codeword.
struct CodingPass {
    /// Bytes of the codeword that decode every pass up to and including this one (non-decreasing; the last pass's
    /// length is the codeword's size). Cutting the codeword at any pass's length gives a valid segment: a decoder
    /// given just those bytes reproduces those passes exactly, and the cut never leaves 0xFF as the last byte.
    std::uint32_t length;
    /// Decrease of the block's squared error brought by this pass, in squared quantisation steps, for a decoder
    /// that reconstructs at the middle of the interval (r = 1/2). The caller weights it by step^2 and the
    /// subband's synthesis gain.
    double distortionDecrease;
};

/// The coded form of one code-block: one codeword segment (no coding-mode switches), terminated after its last
/// coded pass.
struct CodedBlock {
    std::vector<std::uint8_t> codeword;
    std::vector<CodingPass> passes;
    /// Bit-planes from the most significant non-zero one down to bit-plane 0 of the index; 0 for a block of zeros
    /// (which has no passes). The packet header's zero bit-planes are Mb - codedBitPlanes.
    int codedBitPlanes = 0;
};

/// EBCOT tier-1 (ISO/IEC 15444-1 Annex D) with the MQ coder (Annex C): significance propagation, magnitude
/// refinement and cleanup passes, for code-blocks of up to 64 x 64 with no mode switches. Holds scratch state
/// reused from block to block: one coder per thread, no sharing.
class CodeBlockCoder {
public:
    /// Codes width x height coefficients (row stride in elements) of a block in band. Codes at most maxPasses
    /// passes, counted from the first cleanup pass (all passes when maxPasses < 0), and terminates the codeword
    /// after the last pass coded. out's vectors are reused (cleared, capacity kept).
    /// maxPasses == 0 codes nothing but still reports codedBitPlanes. Each pass's length is the shortest
    /// prefix that decodes it among those holding every byte begun when the pass ended, and the codeword
    /// is cut to the last pass's. Throws std::invalid_argument for more than 4096 coefficients or 1024 on
    /// a side, and for a coefficient of -2^31.
    void Encode(const std::int32_t* coefficients, int width, int height, std::ptrdiff_t stride, BandOrientation band,
                int maxPasses, CodedBlock& out);

private:
    /// Neighbourhood flags, one word per column of a stripe of four rows, with a border of one
    /// column on each side and one stripe above and below (layout in CodeBlockCoder.cpp).
    std::vector<std::uint64_t> _flags;
    /// |coefficient| with the sign in bit 31, four rows of a stripe column after one another.
    std::vector<std::uint32_t> _magnitudes;
    /// The codeword being written, after one scratch byte.
    std::vector<std::uint8_t> _buffer;
    /// The coder's registers after each pass.
    std::vector<MqEncoder::State> _passStates;
};

}  // namespace vantrel::j2k
