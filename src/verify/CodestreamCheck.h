#pragma once
// The checks of every picture frame of a track file: a JPEG 2000 codestream of the DCI 2K or 4K
// profile (its main header's SIZ, COD, QCD and POC, its TLM and tile-parts) as its package's
// standard asks, within the byte budget of the edit rate and the per-component limit. A fault found
// in many frames is one note that counts them.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "base/Standard.h"
#include "j2k/CodestreamMarkers.h"
#include "mxf/Types.h"
#include "verify/Findings.h"

namespace vantrel::verify {

class CodestreamCheck {
public:
    /// The DCI limits at 24 frames per second; a higher rate divides them.
    static constexpr std::uint64_t kBytesPerSecond = 250000000 / 8;
    static constexpr std::uint64_t kComponentBytesAt24 = 1041666;
    /// The most a track file's frames may average, in bits per second, and leave a server's decoder
    /// a margin: 98 % of 250 Mbit/s.
    static constexpr double kSafeAverageBitsPerSecond = kBytesPerSecond * 8 * 0.98;

    /// For frames of `width` x `height` (the descriptor's) at `editRate` in a package of `standard`.
    CodestreamCheck(base::Standard standard, mxf::Rational editRate, std::uint32_t width, std::uint32_t height);

    /// Checks one frame and records its size.
    void Frame(std::int64_t index, std::span<const std::uint8_t> codestream);
    /// Adds one note per kind of fault found, and a warning when the frames average above
    /// kSafeAverageBitsPerSecond at the edit rate.
    void Report(const std::string& file, Findings& findings) const;

    /// The bytes of every frame checked, in order.
    const std::vector<std::uint32_t>& FrameBytes() const noexcept { return _frameBytes; }
    /// The most bytes a frame may have.
    std::uint64_t FrameBudget() const noexcept { return _frameBudget; }
    std::uint64_t ComponentBudget() const noexcept { return _componentBudget; }

private:
    struct Fault {
        std::int64_t firstFrame = 0;
        std::int64_t frames = 0;
        std::uint64_t largest = 0;
        std::int64_t largestFrame = 0;
    };
    void Note(NoteCode code, const std::string& reason, std::int64_t frame, std::uint64_t size = 0,
              Severity severity = Severity::Error);
    void CheckMainHeader(std::int64_t index, std::span<const std::uint8_t> codestream);
    void CheckTileLengths(std::int64_t index, const j2k::CodestreamLayout& layout);
    void CheckTileParts(std::int64_t index, const j2k::CodestreamLayout& layout,
                        std::span<const std::uint8_t> codestream);

    base::Standard _standard;
    std::uint32_t _width;
    std::uint32_t _height;
    double _framesPerSecond;
    std::uint64_t _frameBudget;
    std::uint64_t _componentBudget;
    std::vector<std::uint32_t> _frameBytes;
    std::map<std::tuple<NoteCode, Severity, std::string>, Fault> _faults;
};

}  // namespace vantrel::verify
