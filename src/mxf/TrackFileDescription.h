#pragma once
// What a reader learns of an AS-DCP track file of either standard from its partitions, header
// metadata and index: the values a checker compares with the packaging documents and the essence.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Standard.h"
#include "mxf/Partition.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// The essence a track file carries, by its descriptor.
enum class EssenceKind { Unknown, Picture, Sound };

/// The RGBAEssenceDescriptor and its JPEG2000PictureSubDescriptor (SMPTE 422M, 429-4).
struct PictureEssence {
    std::uint32_t storedWidth = 0;
    std::uint32_t storedHeight = 0;
    Ul pictureEssenceCoding{};
    Rational aspectRatio;
    bool hasSubDescriptor = false;
    std::uint16_t rsize = 0;
    std::uint32_t xsize = 0;
    std::uint32_t ysize = 0;
    std::uint16_t csize = 0;
    /// Per component: Ssiz, XRsiz, YRsiz; empty when absent or not of 3-byte items.
    std::vector<std::array<std::uint8_t, 3>> componentSizing;
    std::vector<std::uint8_t> codingStyleDefault;   ///< the COD marker body from Scod on
    std::vector<std::uint8_t> quantizationDefault;  ///< the QCD marker body from Sqcd on
};

/// One multichannel audio label sub-descriptor (SMPTE 377-4).
struct McaLabel {
    enum class Kind { SoundfieldGroup, AudioChannel };
    Kind kind = Kind::AudioChannel;
    Ul labelDictionaryId{};  ///< which soundfield or channel, e.g. the 5.1 group or Left
    Uuid linkId{};
    std::string tagSymbol;  ///< "sg51", "chL", ...
    std::string tagName;
    std::optional<std::uint32_t> channelId;  ///< audio channels: 1 for the essence's first channel
    std::string spokenLanguage;              ///< RFC 5646; empty when not given
    Uuid soundfieldGroupLinkId{};            ///< audio channels: the linkId of their group
};

/// The WaveAudioDescriptor (SMPTE 382M, 429-2) and its channel labels.
struct SoundEssence {
    Rational audioSamplingRate;
    std::uint32_t channelCount = 0;
    std::uint32_t quantizationBits = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t avgBps = 0;
    Ul channelAssignment{};  ///< the channel configuration label; zero when absent (Interop)
    /// The label sub-descriptors, in the order the descriptor lists them.
    std::vector<McaLabel> mcaLabels;
    /// The spoken language of the first soundfield group that gives one; empty otherwise.
    std::string language;
};

struct TrackFileDescription {
    std::uint64_t fileSize = 0;
    /// The standard whose OP-Atom label the header partition pack carries; nothing for another pattern.
    std::optional<base::Standard> standard;
    PartitionPack headerPartition;
    /// The partition the essence is in when it is not the header's (SMPTE files have one).
    std::optional<PartitionPack> bodyPartition;
    PartitionPack footerPartition;
    bool hasRandomIndexPack = false;

    Ul prefaceOperationalPattern{};  ///< zero when the Preface does not say
    std::string companyName;         ///< of the Identification set
    std::string productName;
    std::string versionString;

    /// The SourcePackage's UMID material number: the asset UUID of an AS-DCP file.
    std::optional<Uuid> assetId;
    EssenceKind essence = EssenceKind::Unknown;
    /// The EditRate of the essence track of the SourcePackage.
    std::optional<Rational> editRate;
    std::optional<Rational> sampleRate;  ///< the descriptor's; AS-DCP writes the edit rate there
    std::optional<std::int64_t> containerDuration;
    Ul essenceContainer{};  ///< the descriptor's; zero when absent
    PictureEssence picture;
    SoundEssence sound;

    std::uint64_t essenceStart = 0;       ///< the file offset of the first essence byte
    std::uint64_t essenceEnd = 0;         ///< the file offset after the last (the footer partition)
    std::int64_t indexDuration = 0;       ///< the IndexDuration of every segment, added up
    std::uint32_t editUnitByteCount = 0;  ///< non-zero for a constant-size index
};

}  // namespace vantrel::mxf
