#pragma once
// Essence descriptors: the RGBAEssenceDescriptor with its JPEG2000PictureSubDescriptor (SMPTE 377M
// annex F, 422M, 429-4), the WaveAudioDescriptor (SMPTE 382M, 429-2) and the multichannel audio
// label sub-descriptors (SMPTE 377-4), as AS-DCP writes them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mxf/Dictionary.h"
#include "mxf/Klv.h"
#include "mxf/Primer.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

struct RgbaEssenceDescriptorSet {
    Uuid instanceUid{};
    const UlEntry* subDescriptorsProperty = &dict::InteropSubDescriptors;  // the standard's
    std::vector<Uuid> subDescriptors;
    std::uint32_t linkedTrackId = 0;
    Rational sampleRate;  // the edit rate
    std::int64_t containerDuration = 0;
    Ul essenceContainer{};
    std::uint8_t frameLayout = 0;  // full frame
    std::uint32_t storedWidth = 0;
    std::uint32_t storedHeight = 0;
    Rational aspectRatio;  // StoredWidth / StoredHeight, unreduced
    Ul pictureEssenceCoding{};
    std::uint32_t componentMaxRef = 0;
    std::uint32_t componentMinRef = 0;
    std::array<std::uint8_t, 16> pixelLayout{};

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct Jpeg2000PictureSubDescriptorSet {
    Uuid instanceUid{};
    std::uint16_t rsize = 0;  // 3 for 2K, 4 for 4K, as asdcplib writes it
    std::uint32_t xsize = 0;
    std::uint32_t ysize = 0;
    std::uint32_t xOsize = 0;
    std::uint32_t yOsize = 0;
    std::uint32_t xTsize = 0;
    std::uint32_t yTsize = 0;
    std::uint32_t xTOsize = 0;
    std::uint32_t yTOsize = 0;
    std::uint16_t csize = 0;
    /// Per component: Ssiz, XRsiz, YRsiz.
    std::vector<std::array<std::uint8_t, 3>> componentSizing;
    std::vector<std::uint8_t> codingStyleDefault;   // COD marker body from Scod on
    std::vector<std::uint8_t> quantizationDefault;  // QCD marker body from Sqcd on

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct WaveAudioDescriptorSet {
    Uuid instanceUid{};
    const UlEntry* subDescriptorsProperty = &dict::InteropSubDescriptors;  // the standard's
    std::vector<Uuid> subDescriptors;                                      // the channel labels; not written when empty
    std::uint32_t linkedTrackId = 0;
    Rational sampleRate;  // the EDIT rate, as AS-DCP readers expect, not the audio sampling rate
    std::int64_t containerDuration = 0;
    Ul essenceContainer{};
    Rational audioSamplingRate;
    std::uint8_t locked = 0;
    std::uint32_t channelCount = 0;
    std::uint32_t quantizationBits = 0;
    std::uint16_t blockAlign = 0;
    std::uint32_t avgBps = 0;
    std::optional<Ul> channelAssignment;  // a SMPTE 429-2 channel configuration label

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

/// What both multichannel audio label sets carry (SMPTE 377-4 6.1).
struct McaLabelFields {
    Uuid instanceUid{};
    Ul labelDictionaryId{};
    Uuid linkId{};
    std::u16string tagSymbol;
    std::u16string tagName;
    std::string spokenLanguage;  // RFC 5646; not written when empty
};

/// The group of channels that make one soundfield, such as 5.1.
struct SoundfieldGroupLabelSubDescriptorSet : McaLabelFields {
    void WriteTo(ByteWriter& out, Primer& primer) const;
};

/// One channel of the essence and the soundfield group it belongs to.
struct AudioChannelLabelSubDescriptorSet : McaLabelFields {
    std::uint32_t channelId = 0;  // 1 for the first channel of the essence
    Uuid soundfieldGroupLinkId{};

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

}  // namespace vantrel::mxf
