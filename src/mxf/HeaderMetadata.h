#pragma once
// The header metadata of one AS-DCP OP-Atom track file of either standard (SMPTE 377M, 378M, 429-3):
// every set in the order asdcplib writes them, with their strong references wired once at
// construction and the labels of the standard given.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Standard.h"
#include "mxf/Descriptors.h"
#include "mxf/EncryptionSets.h"
#include "mxf/Environment.h"
#include "mxf/Klv.h"
#include "mxf/Packages.h"
#include "mxf/Preface.h"
#include "mxf/Primer.h"
#include "mxf/SoundfieldLayout.h"
#include "mxf/Tracks.h"

namespace vantrel::mxf {

/// What a track file we write wraps: it gives the labels, descriptors and element keys.
enum class WrappedEssence {
    Jpeg2000Picture,  ///< SMPTE 429-4 frame wrapping of JPEG 2000 codestreams
    WavePcm,          ///< SMPTE 382M frame wrapping of wave audio
    TimedText,        ///< SMPTE 429-5 clip wrapping of a timed-text document (SMPTE files only)
};

/// The labels and names that follow from the essence kind.
struct EssenceLabels {
    const Ul& essenceKey;       // element key of every frame
    std::uint32_t trackNumber;  // the key's last 4 bytes
    const Ul& dataDefinition;
    const Ul& essenceContainer;  // frame wrapping label
    const char16_t* packageName;
    const char16_t* trackName;
};
const EssenceLabels& LabelsFor(WrappedEssence kind);

class HeaderMetadata {
public:
    /// Every set, with a fresh InstanceUID each from `newUuid`, `now` as every date, `assetId` as the
    /// source package's UMID material number, durations of 0, and the operational pattern and
    /// SubDescriptors property of `standard`. A picture file has the RGBA descriptor and the JPEG 2000
    /// sub-descriptor, a sound file the wave audio descriptor; the caller fills their essence fields.
    HeaderMetadata(WrappedEssence kind, base::Standard standard, Rational editRate, const Uuid& assetId,
                   const UuidSource& newUuid, Timestamp now);

    WrappedEssence Kind() const noexcept { return _kind; }
    base::Standard Standard() const noexcept { return _standard; }
    Rational EditRate() const noexcept { return _editRate; }

    /// Sets every duration: sequences, components, clips and the descriptor's ContainerDuration.
    void SetDuration(std::int64_t duration);

    RgbaEssenceDescriptorSet& Rgba() { return *_rgba; }
    Jpeg2000PictureSubDescriptorSet& Jpeg2000() { return *_jpeg2000; }
    WaveAudioDescriptorSet& Wave() { return *_wave; }
    TimedTextDescriptorSet& TimedText() { return *_timedText; }
    /// Lists a resource of a timed-text file (a font), carried in the generic stream `streamId`, in
    /// a sub-descriptor of its own after the timed-text descriptor.
    void AddResource(const Uuid& resourceId, std::u16string mimeMediaType, std::uint32_t streamId,
                     const UuidSource& newUuid);

    /// Labels a sound file's channels (SMPTE 377-4): a soundfield group set and one channel label set
    /// per channel of `layout`, after the wave audio descriptor, which lists them in that order, each
    /// with `spokenLanguage` (RFC 5646; none when empty). InstanceUIDs and link IDs from `newUuid`.
    void LabelChannels(const SoundfieldLayout& layout, const std::string& spokenLanguage, const UuidSource& newUuid);

    /// Marks the essence as encrypted (SMPTE 429-6): the descriptive track with the cryptographic
    /// context naming `contextId` and `keyId` joins the source package, the Preface names the
    /// cryptographic framework's scheme, and the essence containers become the encrypted one's.
    /// InstanceUIDs from `newUuid`.
    void Encrypt(const Uuid& contextId, const Uuid& keyId, const UuidSource& newUuid);
    bool Encrypted() const noexcept { return _encryption.has_value(); }

    /// The partition packs' and Preface's EssenceContainers: the frame wrapping (the encrypted
    /// essence container's label when encrypted) and the generic container's multiple-mappings label.
    std::vector<Ul> EssenceContainers() const;

    /// Appends every set.
    void WriteTo(ByteWriter& out, Primer& primer) const;

private:
    struct TrackSets {
        TrackSet track;
        SequenceSet sequence;
    };

    WrappedEssence _kind;
    base::Standard _standard;
    Rational _editRate;
    PrefaceSet _preface;
    IdentificationSet _identification;
    ContentStorageSet _contentStorage;
    EssenceContainerDataSet _essenceContainerData;
    MaterialPackageSet _materialPackage;
    TrackSets _materialTimecode;
    TimecodeComponentSet _materialTimecodeComponent;
    TrackSets _materialEssence;
    SourceClipSet _materialClip;
    SourcePackageSet _sourcePackage;
    TrackSets _sourceTimecode;
    TimecodeComponentSet _sourceTimecodeComponent;
    TrackSets _sourceEssence;
    SourceClipSet _sourceClip;
    std::optional<RgbaEssenceDescriptorSet> _rgba;
    std::optional<Jpeg2000PictureSubDescriptorSet> _jpeg2000;
    std::optional<WaveAudioDescriptorSet> _wave;
    std::optional<TimedTextDescriptorSet> _timedText;
    std::vector<TimedTextResourceSubDescriptorSet> _resources;
    std::optional<SoundfieldGroupLabelSubDescriptorSet> _soundfieldGroup;
    std::vector<AudioChannelLabelSubDescriptorSet> _channelLabels;
    std::optional<EncryptionSets> _encryption;
};

}  // namespace vantrel::mxf
