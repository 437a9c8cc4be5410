#pragma once
// What a reader learns of an AS-DCP track file from its partitions, header metadata and index:
// the values a checker compares with the packaging documents and the essence.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
};

/// The WaveAudioDescriptor (SMPTE 382M).
struct SoundEssence {
    Rational audioSamplingRate;
    std::uint32_t channelCount = 0;
    std::uint32_t quantizationBits = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t avgBps = 0;
};

struct TrackFileDescription {
    std::uint64_t fileSize = 0;
    PartitionPack headerPartition;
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
