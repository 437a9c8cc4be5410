// DCI cinema codestreams: ISO/IEC 15444-1 annex A marker segments, the 2K and 4K profiles of
// ISO/IEC 15444-1 Amd 1 (Rsiz 3 and 4) as SMPTE 429-4 frames them.
#include "verify/CodestreamCheck.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "j2k/CodestreamMarkers.h"

namespace vantrel::verify {

namespace {

constexpr std::uint8_t kCprl = 4;
constexpr std::uint8_t kTwelveBitUnsigned = 0x0b;
// SOT and SOD of a tile-part, which the per-component limit does not count.
constexpr std::uint64_t kTilePartHeaderBytes = j2k::marker::kTilePartHeaderBytes;

bool IsFourK(std::uint32_t width, std::uint32_t height) { return width > 2048 || height > 1080; }

struct ProfileFault {
    ProfileFault(std::string text, Severity grade = Severity::Error) : reason(std::move(text)), severity(grade) {}
    std::string reason;
    Severity severity;
};

// What the main header breaks of the profile; empty when it conforms.
std::vector<ProfileFault> ProfileFaults(const j2k::J2kMainHeader& header) {
    std::vector<ProfileFault> faults;
    const bool fourK = IsFourK(header.xsiz, header.ysiz);
    const std::uint16_t rsiz = fourK ? 4 : 3;
    if (header.xsiz > 4096 || header.ysiz > 2160) {
        faults.emplace_back("the picture is " + std::to_string(header.xsiz) + " x " + std::to_string(header.ysiz) +
                            ", larger than 4096 x 2160");
    }
    if (header.rsiz != rsiz) {
        faults.emplace_back("Rsiz is " + std::to_string(header.rsiz) + ", expected " + std::to_string(rsiz) + " (" +
                            (fourK ? "4K" : "2K") + ")");
    }
    if (header.csiz != 3) {
        faults.emplace_back(std::to_string(header.csiz) + " components, expected 3");
    }
    for (const auto& component : header.components) {
        if (component[0] != kTwelveBitUnsigned || component[1] != 1 || component[2] != 1) {
            faults.emplace_back("a component is not 12-bit unsigned without sub-sampling");
            break;
        }
    }
    if (header.xOsiz != 0 || header.yOsiz != 0 || header.xTOsiz != 0 || header.yTOsiz != 0) {
        faults.emplace_back("image or tile offsets are not 0");
    }
    if (header.xTsiz < header.xsiz || header.yTsiz < header.ysiz) {
        faults.emplace_back("the image has more than one tile");
    }
    const std::vector<std::uint8_t>& cod = header.codingStyleDefault;
    if (cod.size() < 10) {
        faults.emplace_back("the COD marker segment is too short");
    } else {
        const std::uint8_t scod = cod[0];
        const std::uint8_t progression = cod[1];
        const unsigned layers = static_cast<unsigned>(cod[2] << 8 | cod[3]);
        const std::uint8_t levels = cod[5];
        const std::uint8_t expectedLevels = fourK ? 6 : 5;
        if (progression != kCprl) {
            faults.emplace_back("progression order " + std::to_string(progression) + ", expected CPRL (4)");
        }
        if (layers != 1) {
            faults.emplace_back(std::to_string(layers) + " quality layers, expected 1");
        }
        if (cod[4] != 1) {
            faults.emplace_back("no multiple component transform");
        }
        if (levels > expectedLevels || levels < 1 || (!fourK && levels != 5)) {
            faults.emplace_back(std::to_string(levels) + " decomposition levels, expected " +
                                std::to_string(expectedLevels));
        }
        if (cod[6] != 3 || cod[7] != 3) {
            faults.emplace_back("code-blocks are not 32 x 32");
        }
        if (cod[8] != 0) {
            faults.emplace_back("code-block style " + std::to_string(cod[8]) + ", expected 0");
        }
        if (cod[9] != 0) {
            faults.emplace_back("the reversible 5/3 wavelet, expected the irreversible 9/7");
        }
        if ((scod & 1) == 0) {
            faults.emplace_back("no precinct sizes, expected 128 x 128 at the lowest resolution and 256 x 256 above");
        } else if (cod.size() != 10u + levels + 1u || cod[10] != 0x77 ||
                   std::any_of(cod.begin() + 11, cod.end(), [](std::uint8_t p) { return p != 0x88; })) {
            faults.emplace_back("precincts other than 128 x 128 at the lowest resolution and 256 x 256 above");
        }
    }
    const std::vector<std::uint8_t>& qcd = header.quantizationDefault;
    if (qcd.empty()) {
        faults.emplace_back("the QCD marker segment is empty");
    } else {
        if ((qcd[0] & 0x1f) != 2) {
            faults.emplace_back("quantization style " + std::to_string(qcd[0] & 0x1f) +
                                ", expected scalar expounded (2)");
        }
        // Decoders take other guard bits alike; packages of common tools carry 2. SMPTE RDD 52 wants 1 at 2K, 2 at 4K.
        const int guardBits = fourK ? 2 : 1;
        if (qcd[0] >> 5 != guardBits) {
            faults.emplace_back(std::to_string(qcd[0] >> 5) + " guard bits, expected " + std::to_string(guardBits),
                                Severity::Warning);
        }
    }
    return faults;
}

std::string FrameList(std::int64_t first, std::int64_t count) {
    return count == 1 ? "frame " + std::to_string(first)
                      : std::to_string(count) + " frames, the first " + std::to_string(first);
}

}  // namespace

CodestreamCheck::CodestreamCheck(mxf::Rational editRate, std::uint32_t width, std::uint32_t height)
    : _width(width),
      _height(height),
      _framesPerSecond(editRate.denominator > 0 && editRate.numerator > 0
                           ? static_cast<double>(editRate.numerator) / editRate.denominator
                           : 24.0) {
    // Above 24 frames per second the per-second limit is shared by more frames.
    const double frames = std::max(_framesPerSecond, 24.0);
    _frameBudget = static_cast<std::uint64_t>(static_cast<double>(kBytesPerSecond) / frames);
    _componentBudget = static_cast<std::uint64_t>(static_cast<double>(kComponentBytesAt24) * 24.0 / frames);
}

void CodestreamCheck::Note(NoteCode code, const std::string& reason, std::int64_t frame, std::uint64_t size,
                           Severity severity) {
    Fault& fault = _faults[{code, severity, reason}];
    if (fault.frames == 0) {
        fault.firstFrame = frame;
    }
    ++fault.frames;
    if (size > fault.largest) {
        fault.largest = size;
        fault.largestFrame = frame;
    }
}

void CodestreamCheck::CheckMainHeader(std::int64_t index, std::span<const std::uint8_t> codestream) {
    std::string error;
    const std::optional<j2k::J2kMainHeader> header =
        j2k::ParseJ2kMainHeader(codestream.data(), codestream.size(), error);
    if (!header) {
        Note(NoteCode::MalformedCodestream, error, index);
        return;
    }
    for (const ProfileFault& fault : ProfileFaults(*header)) {
        Note(NoteCode::NonconformingCodestream, fault.reason, index, 0, fault.severity);
    }
    if (header->xsiz != _width || header->ysiz != _height) {
        Note(NoteCode::MismatchedPictureSize,
             "the codestream is " + std::to_string(header->xsiz) + " x " + std::to_string(header->ysiz) +
                 ", the descriptor says " + std::to_string(_width) + " x " + std::to_string(_height),
             index);
    }
}

// Readers find the tile-parts by the TLM marker segments: they must give every tile-part's length, in order.
void CodestreamCheck::CheckTileLengths(std::int64_t index, const j2k::CodestreamLayout& layout) {
    if (!layout.Has(j2k::marker::kTlm)) {
        Note(NoteCode::NonconformingCodestream, "no TLM marker segment", index, 0, Severity::Warning);
        return;
    }
    bool agree = layout.tileLengths.size() == layout.tileParts.size();
    for (std::size_t i = 0; agree && i < layout.tileParts.size(); ++i) {
        agree = layout.tileLengths[i].second == layout.tileParts[i].length;
    }
    if (!agree) {
        Note(NoteCode::NonconformingCodestream, "the TLM marker segments do not give the tile-parts' lengths", index);
    }
}

void CodestreamCheck::Frame(std::int64_t index, std::span<const std::uint8_t> codestream) {
    _frameBytes.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(codestream.size(), UINT32_MAX)));
    CheckMainHeader(index, codestream);
    if (codestream.size() > _frameBudget) {
        Note(NoteCode::OversizedFrame, "", index, codestream.size());
    }
    j2k::CodestreamLayout layout;
    try {
        layout = j2k::ReadCodestream(codestream.data(), codestream.size());
    } catch (const std::runtime_error& error) {
        Note(NoteCode::MalformedCodestream, error.what(), index);
        return;
    }
    if (layout.tileParts.empty() || !layout.endsWithEoc) {
        Note(NoteCode::MalformedCodestream, "the tile-parts do not end at an EOC marker", index);
        return;
    }
    CheckTileLengths(index, layout);
    std::array<std::int64_t, 3> components{};
    for (std::size_t i = 0; i < layout.tileParts.size(); ++i) {
        components[i % 3] += layout.tileParts[i].length;
    }
    const std::uint64_t tileParts = IsFourK(_width, _height) ? 2 : 1;
    for (const std::int64_t bytes : components) {
        const std::uint64_t data =
            static_cast<std::uint64_t>(bytes) - std::min<std::uint64_t>(bytes, kTilePartHeaderBytes * tileParts);
        if (data > _componentBudget) {
            Note(NoteCode::OversizedComponent, "", index, data);
        }
    }
}

void CodestreamCheck::Report(const std::string& file, Findings& findings) const {
    for (const auto& [key, fault] : _faults) {
        const auto& [code, severity, reason] = key;
        const std::string frames = FrameList(fault.firstFrame, fault.frames);
        switch (code) {
            case NoteCode::OversizedFrame:
                findings.Error(code, file,
                               frames + " above the budget of " + std::to_string(_frameBudget) +
                                   " bytes; the largest, frame " + std::to_string(fault.largestFrame) + ", has " +
                                   std::to_string(fault.largest) + " bytes");
                break;
            case NoteCode::OversizedComponent:
                findings.Error(code, file,
                               frames + " with a component above " + std::to_string(_componentBudget) +
                                   " bytes; the largest, in frame " + std::to_string(fault.largestFrame) + ", has " +
                                   std::to_string(fault.largest) + " bytes");
                break;
            default:
                if (severity == Severity::Error) {
                    findings.Error(code, file, frames + ": " + reason);
                } else {
                    findings.Warning(code, file, frames + ": " + reason);
                }
                break;
        }
    }
    if (_frameBytes.empty()) {
        return;
    }
    const double bytes = std::accumulate(_frameBytes.begin(), _frameBytes.end(), 0.0);
    const double average = bytes * 8 * _framesPerSecond / static_cast<double>(_frameBytes.size());
    if (average > kSafeAverageBitsPerSecond) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the %zu frames average %.2f Mbit/s, above the safe average of %g Mbit/s (98 %% of the %g "
                      "Mbit/s maximum)",
                      _frameBytes.size(), average / 1e6, kSafeAverageBitsPerSecond / 1e6, kBytesPerSecond * 8 / 1e6);
        findings.Warning(NoteCode::ExcessiveAverageBitRate, file, text);
    }
}

}  // namespace vantrel::verify
