// DCI cinema codestreams: ISO/IEC 15444-1 annex A marker segments, the 2K and 4K profiles of
// ISO/IEC 15444-1 Amd 1 (Rsiz 3 and 4) as SMPTE 429-4 frames them, and as SMPTE RDD 52 (Bv2.1)
// narrows them for SMPTE packages.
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

// What each standard asks of its codestreams beyond the DCI profiles, and how grave a departure is.
struct StandardRules {
    std::uint8_t guardBits2k;
    std::uint8_t guardBits4k;
    Severity otherGuardBits;
    Severity missingTlm;
    bool sixLevelsAt4k;  // 4K has exactly six decomposition levels, not one to six
    bool tileParts;      // one tile-part per component at 2K; at 4K two, with a POC putting the 2K picture first
};

// Decoders take other guard bits alike, and 2K Interop packages of common tools carry 2: a warning.
constexpr StandardRules kInteropRules{1, 2, Severity::Warning, Severity::Warning, false, false};
constexpr StandardRules kSmpteRules{1, 2, Severity::Profile, Severity::Profile, true, true};

const StandardRules& RulesOf(base::Standard standard) {
    return standard == base::Standard::Smpte ? kSmpteRules : kInteropRules;
}

// The 4K progression order change of RDD 52, marker and length included: every component's
// resolutions 0 to 5 (the 2K picture) in CPRL order, then their seventh; each progression RSpoc,
// CSpoc, LYEpoc (2 bytes), REpoc, CEpoc, Ppoc.
constexpr std::array<std::uint8_t, 18> kFourKProgression{0xff, 0x5f, 0x00, 0x10, 0,    0,    0x00, 0x01, 6,
                                                         3,    4,    6,    0,    0x00, 0x01, 7,    3,    4};

struct ProfileFault {
    ProfileFault(std::string text, Severity grade = Severity::Error) : reason(std::move(text)), severity(grade) {}
    std::string reason;
    Severity severity;
};

// What the main header breaks of the profile and the standard's rules; empty when it conforms.
std::vector<ProfileFault> ProfileFaults(const j2k::J2kMainHeader& header, const StandardRules& rules) {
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
        if (levels > expectedLevels || levels < 1 || ((!fourK || rules.sixLevelsAt4k) && levels != expectedLevels)) {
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
        const int guardBits = fourK ? rules.guardBits4k : rules.guardBits2k;
        if (qcd[0] >> 5 != guardBits) {
            faults.emplace_back(std::to_string(qcd[0] >> 5) + " guard bits, expected " + std::to_string(guardBits) +
                                    (rules.otherGuardBits == Severity::Profile ? " by the Bv2.1 profile" : ""),
                                rules.otherGuardBits);
        }
    }
    return faults;
}

std::string FrameList(std::int64_t first, std::int64_t count) {
    return count == 1 ? "frame " + std::to_string(first)
                      : std::to_string(count) + " frames, the first " + std::to_string(first);
}

}  // namespace

CodestreamCheck::CodestreamCheck(base::Standard standard, mxf::Rational editRate, std::uint32_t width,
                                 std::uint32_t height)
    : _standard(standard),
      _width(width),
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
    for (const ProfileFault& fault : ProfileFaults(*header, RulesOf(_standard))) {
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
    const Severity missing = RulesOf(_standard).missingTlm;
    if (!layout.Has(j2k::marker::kTlm)) {
        Note(NoteCode::NonconformingCodestream,
             std::string("no TLM marker segment") +
                 (missing == Severity::Profile ? ", which the Bv2.1 profile asks for" : ""),
             index, 0, missing);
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

// RDD 52: 2K has one tile-part per component and no POC; 4K two per component, the first holding the
// 2K picture, which its one POC in the main header puts first.
void CodestreamCheck::CheckTileParts(std::int64_t index, const j2k::CodestreamLayout& layout,
                                     std::span<const std::uint8_t> codestream) {
    if (!RulesOf(_standard).tileParts) {
        return;
    }
    const bool fourK = IsFourK(_width, _height);
    const std::size_t expected = fourK ? 6 : 3;
    if (layout.tileParts.size() != expected) {
        Note(NoteCode::NonconformingCodestream,
             std::to_string(layout.tileParts.size()) + " tile-parts; the Bv2.1 profile asks for " +
                 std::to_string(expected) + (fourK ? " at 4K (two per component)" : " at 2K (one per component)"),
             index, 0, Severity::Profile);
    }
    std::vector<const j2k::MarkerSegment*> pocs;
    for (const j2k::MarkerSegment& segment : layout.mainHeader) {
        if (segment.marker == j2k::marker::kPoc) {
            pocs.push_back(&segment);
        }
    }
    if (pocs.size() != (fourK ? 1u : 0u)) {
        Note(NoteCode::NonconformingCodestream,
             std::to_string(pocs.size()) + " POC marker segments in the main header; the Bv2.1 profile asks for " +
                 (fourK ? "one at 4K" : "none at 2K"),
             index, 0, Severity::Profile);
    } else if (fourK) {
        const j2k::MarkerSegment& poc = *pocs.front();
        const bool expectedOrder = poc.length == kFourKProgression.size() &&
                                   std::equal(kFourKProgression.begin(), kFourKProgression.end(),
                                              codestream.begin() + static_cast<std::ptrdiff_t>(poc.offset));
        if (!expectedOrder) {
            Note(NoteCode::NonconformingCodestream,
                 "the POC does not put every component's 2K picture (resolutions 0 to 5) before its 4K resolution, "
                 "as the Bv2.1 profile asks",
                 index, 0, Severity::Profile);
        }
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
    CheckTileParts(index, layout, codestream);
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
                switch (severity) {
                    case Severity::Error:
                        findings.Error(code, file, frames + ": " + reason);
                        break;
                    case Severity::Warning:
                        findings.Warning(code, file, frames + ": " + reason);
                        break;
                    case Severity::Profile:
                        findings.Profile(code, file, frames + ": " + reason);
                        break;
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
