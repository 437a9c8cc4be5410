// Header metadata of an AS-DCP OP-Atom track file: SMPTE 377M annex A, 378M (OP-Atom, with the MXF
// Interop or the SMPTE label), SMPTE 429-4 (JPEG 2000), 382M (wave audio), 377-4 (multichannel
// audio labels), 429-5 (timed text) and 429-6 (essence encryption).
#include "mxf/HeaderMetadata.h"

#include <boost/throw_exception.hpp>
#include <stdexcept>

#include "mxf/Dictionary.h"
#include "mxf/Rates.h"

namespace vantrel::mxf {

namespace {

constexpr std::uint32_t kTimecodeTrackId = 1;
constexpr std::uint32_t kEssenceTrackId = 2;
constexpr std::uint32_t kDescriptiveTrackId = 3;

std::uint32_t TrackNumberOf(const Ul& key) {
    return static_cast<std::uint32_t>(key[12]) << 24 | static_cast<std::uint32_t>(key[13]) << 16 |
           static_cast<std::uint32_t>(key[14]) << 8 | key[15];
}

const EssenceLabels kPictureLabels{
    dict::Jpeg2000Essence.ul,
    TrackNumberOf(dict::Jpeg2000Essence.ul),
    dict::PictureDataDefinition.ul,
    dict::Jpeg2000FrameWrapping.ul,
    u"File Package: SMPTE 429-4 frame wrapping of JPEG 2000 codestreams",
    u"Picture Track",
};

const EssenceLabels kSoundLabels{
    dict::WaveEssence.ul,
    TrackNumberOf(dict::WaveEssence.ul),
    dict::SoundDataDefinition.ul,
    dict::WaveFrameWrapping.ul,
    u"File Package: SMPTE 382M frame wrapping of wave audio",
    u"Sound Track",
};

const EssenceLabels kTimedTextLabels{
    dict::TimedTextEssence.ul,
    TrackNumberOf(dict::TimedTextEssence.ul),
    dict::DataDataDefinition.ul,
    dict::TimedTextWrapping.ul,
    u"File Package: SMPTE 429-5 clip wrapping of D-Cinema Timed Text data",
    u"Timed Text Track",
};

}  // namespace

const EssenceLabels& LabelsFor(WrappedEssence kind) {
    switch (kind) {
        case WrappedEssence::Jpeg2000Picture:
            return kPictureLabels;
        case WrappedEssence::TimedText:
            return kTimedTextLabels;
        case WrappedEssence::WavePcm:
            break;
    }
    return kSoundLabels;
}

HeaderMetadata::HeaderMetadata(WrappedEssence kind, base::Standard standard, Rational editRate, const Uuid& assetId,
                               const UuidSource& newUuid, Timestamp now)
    : _kind(kind), _standard(standard), _editRate(editRate) {
    const EssenceLabels& labels = LabelsFor(kind);
    const StandardEntries& entries = EntriesFor(standard);

    _preface.instanceUid = newUuid();
    _identification.instanceUid = newUuid();
    _identification.thisGenerationUid = newUuid();
    _identification.writer = VantrelIdentification();
    _identification.modificationDate = now;
    _contentStorage.instanceUid = newUuid();
    _essenceContainerData.instanceUid = newUuid();
    _materialPackage.instanceUid = newUuid();
    _sourcePackage.instanceUid = newUuid();

    const Umid sourcePackageUmid = MakeUmid(assetId);
    _materialPackage.packageUid = MakeUmid(newUuid());
    _sourcePackage.packageUid = sourcePackageUmid;

    // Preface
    _preface.lastModifiedDate = now;
    _preface.primaryPackage = _sourcePackage.instanceUid;
    _preface.identifications = {_identification.instanceUid};
    _preface.contentStorage = _contentStorage.instanceUid;
    _preface.operationalPattern = entries.operationalPattern.ul;
    _preface.essenceContainers = EssenceContainers();

    _contentStorage.packages = {_materialPackage.instanceUid, _sourcePackage.instanceUid};
    _contentStorage.essenceContainerData = {_essenceContainerData.instanceUid};
    _essenceContainerData.linkedPackageUid = sourcePackageUmid;

    // Both packages: a timecode track and an essence track, each with a sequence of one component.
    auto makeTrack = [&](TrackSets& sets, std::uint32_t trackId, std::uint32_t trackNumber, const char16_t* name,
                         const Ul& dataDefinition, const Uuid& component) {
        sets.track.instanceUid = newUuid();
        sets.sequence.instanceUid = newUuid();
        sets.track.trackId = trackId;
        sets.track.trackNumber = trackNumber;
        sets.track.name = name;
        sets.track.sequence = sets.sequence.instanceUid;
        sets.track.editRate = editRate;
        sets.sequence.dataDefinition = dataDefinition;
        sets.sequence.structuralComponents = {component};
    };
    auto makeTimecode = [&](TimecodeComponentSet& component) {
        component.instanceUid = newUuid();
        component.dataDefinition = dict::TimecodeDataDefinition.ul;
        component.roundedTimecodeBase = RoundedTimecodeBase(editRate);
    };
    auto makeClip = [&](SourceClipSet& clip, const Umid& sourcePackage, std::uint32_t sourceTrack) {
        clip.instanceUid = newUuid();
        clip.dataDefinition = labels.dataDefinition;
        clip.sourcePackageId = sourcePackage;
        clip.sourceTrackId = sourceTrack;
    };

    for (GenericPackageFields* package :
         {static_cast<GenericPackageFields*>(&_materialPackage), static_cast<GenericPackageFields*>(&_sourcePackage)}) {
        package->creationDate = now;
        package->modifiedDate = now;
    }
    _materialPackage.name = u"Material Package";
    _sourcePackage.name = labels.packageName;

    makeTimecode(_materialTimecodeComponent);
    makeTrack(_materialTimecode, kTimecodeTrackId, 0, u"Timecode Track", dict::TimecodeDataDefinition.ul,
              _materialTimecodeComponent.instanceUid);
    makeClip(_materialClip, sourcePackageUmid, kEssenceTrackId);
    makeTrack(_materialEssence, kEssenceTrackId, 0, labels.trackName, labels.dataDefinition, _materialClip.instanceUid);
    _materialPackage.tracks = {_materialTimecode.track.instanceUid, _materialEssence.track.instanceUid};

    makeTimecode(_sourceTimecodeComponent);
    makeTrack(_sourceTimecode, kTimecodeTrackId, 0, u"Timecode Track", dict::TimecodeDataDefinition.ul,
              _sourceTimecodeComponent.instanceUid);
    makeClip(_sourceClip, Umid{}, 0);
    makeTrack(_sourceEssence, kEssenceTrackId, labels.trackNumber, labels.trackName, labels.dataDefinition,
              _sourceClip.instanceUid);
    _sourcePackage.tracks = {_sourceTimecode.track.instanceUid, _sourceEssence.track.instanceUid};

    // Descriptors: the essence fields are the caller's.
    if (kind == WrappedEssence::Jpeg2000Picture) {
        _rgba.emplace();
        _jpeg2000.emplace();
        _rgba->instanceUid = newUuid();
        _jpeg2000->instanceUid = newUuid();
        _rgba->subDescriptorsProperty = &entries.subDescriptors;
        _rgba->subDescriptors = {_jpeg2000->instanceUid};
        _rgba->linkedTrackId = kEssenceTrackId;
        _rgba->sampleRate = editRate;
        _rgba->essenceContainer = labels.essenceContainer;
        _sourcePackage.descriptor = _rgba->instanceUid;
    } else if (kind == WrappedEssence::TimedText) {
        _timedText.emplace();
        _timedText->instanceUid = newUuid();
        _timedText->linkedTrackId = kEssenceTrackId;
        _timedText->sampleRate = editRate;
        _timedText->essenceContainer = labels.essenceContainer;
        _sourcePackage.descriptor = _timedText->instanceUid;
    } else {
        _wave.emplace();
        _wave->instanceUid = newUuid();
        _wave->subDescriptorsProperty = &entries.subDescriptors;
        _wave->linkedTrackId = kEssenceTrackId;
        _wave->sampleRate = editRate;
        _wave->essenceContainer = labels.essenceContainer;
        _sourcePackage.descriptor = _wave->instanceUid;
    }
}

void HeaderMetadata::LabelChannels(const SoundfieldLayout& layout, const std::string& spokenLanguage,
                                   const UuidSource& newUuid) {
    if (!_wave) {
        BOOST_THROW_EXCEPTION(std::logic_error("channel labels are for a sound file's wave audio descriptor"));
    }
    auto label = [&](McaLabelFields& fields, const McaLabelName& name) {
        fields.instanceUid = newUuid();
        fields.labelDictionaryId = name.label.ul;
        fields.linkId = newUuid();
        fields.tagSymbol = name.symbol;
        fields.tagName = name.name;
        fields.spokenLanguage = spokenLanguage;
        _wave->subDescriptors.push_back(fields.instanceUid);
    };
    _wave->subDescriptors.clear();
    _channelLabels.clear();
    label(_soundfieldGroup.emplace(), layout.group);
    for (const McaLabelName& channel : layout.channels) {
        AudioChannelLabelSubDescriptorSet& set = _channelLabels.emplace_back();
        label(set, channel);
        set.channelId = static_cast<std::uint32_t>(_channelLabels.size());
        set.soundfieldGroupLinkId = _soundfieldGroup->linkId;
    }
}

void HeaderMetadata::Encrypt(const Uuid& contextId, const Uuid& keyId, const UuidSource& newUuid) {
    EncryptionSets& sets = _encryption.emplace();
    sets.track.instanceUid = newUuid();
    sets.sequence.instanceUid = newUuid();
    sets.segment.instanceUid = newUuid();
    sets.framework.instanceUid = newUuid();
    sets.context.instanceUid = newUuid();
    sets.track.trackId = kDescriptiveTrackId;
    sets.track.name = u"Descriptive Track";
    sets.track.sequence = sets.sequence.instanceUid;
    sets.sequence.structuralComponents = {sets.segment.instanceUid};
    sets.segment.eventComment = u"AS-DCP KLV Encryption";
    sets.segment.framework = sets.framework.instanceUid;
    sets.framework.context = sets.context.instanceUid;
    sets.context.contextId = contextId;
    sets.context.sourceEssenceContainer = LabelsFor(_kind).essenceContainer;
    sets.context.keyId = keyId;
    _sourcePackage.tracks.push_back(sets.track.instanceUid);
    _preface.dmSchemes = {dict::CryptographicFrameworkScheme.ul};
    _preface.essenceContainers = EssenceContainers();
}

void HeaderMetadata::AddResource(const Uuid& resourceId, std::u16string mimeMediaType, std::uint32_t streamId,
                                 const UuidSource& newUuid) {
    if (!_timedText) {
        BOOST_THROW_EXCEPTION(std::logic_error("resources are for a timed-text file's descriptor"));
    }
    TimedTextResourceSubDescriptorSet& resource = _resources.emplace_back();
    resource.instanceUid = newUuid();
    resource.resourceId = resourceId;
    resource.mimeMediaType = std::move(mimeMediaType);
    resource.streamId = streamId;
    _timedText->subDescriptors.push_back(resource.instanceUid);
}

std::vector<Ul> HeaderMetadata::EssenceContainers() const {
    return {_encryption ? dict::EncryptedEssenceContainer.ul : LabelsFor(_kind).essenceContainer,
            dict::GenericContainerMultipleMappings.ul};
}

void HeaderMetadata::SetDuration(std::int64_t duration) {
    for (TrackSets* sets : {&_materialTimecode, &_materialEssence, &_sourceTimecode, &_sourceEssence}) {
        sets->sequence.duration = duration;
    }
    _materialTimecodeComponent.duration = duration;
    _sourceTimecodeComponent.duration = duration;
    _materialClip.duration = duration;
    _sourceClip.duration = duration;
    if (_rgba) {
        _rgba->containerDuration = duration;
    }
    if (_wave) {
        _wave->containerDuration = duration;
    }
    if (_timedText) {
        _timedText->containerDuration = duration;
    }
}

void HeaderMetadata::WriteTo(ByteWriter& out, Primer& primer) const {
    _preface.WriteTo(out, primer);
    _identification.WriteTo(out, primer);
    _contentStorage.WriteTo(out, primer);
    _essenceContainerData.WriteTo(out, primer);
    _materialPackage.WriteTo(out, primer);
    _materialTimecode.track.WriteTo(out, primer);
    _materialTimecode.sequence.WriteTo(out, primer);
    _materialTimecodeComponent.WriteTo(out, primer);
    _materialEssence.track.WriteTo(out, primer);
    _materialEssence.sequence.WriteTo(out, primer);
    _materialClip.WriteTo(out, primer);
    _sourcePackage.WriteTo(out, primer);
    _sourceTimecode.track.WriteTo(out, primer);
    _sourceTimecode.sequence.WriteTo(out, primer);
    _sourceTimecodeComponent.WriteTo(out, primer);
    _sourceEssence.track.WriteTo(out, primer);
    _sourceEssence.sequence.WriteTo(out, primer);
    _sourceClip.WriteTo(out, primer);
    if (_encryption) {
        _encryption->WriteTo(out, primer);
    }
    if (_rgba) {
        _rgba->WriteTo(out, primer);
    }
    if (_jpeg2000) {
        _jpeg2000->WriteTo(out, primer);
    }
    if (_wave) {
        _wave->WriteTo(out, primer);
    }
    if (_soundfieldGroup) {
        _soundfieldGroup->WriteTo(out, primer);
    }
    for (const AudioChannelLabelSubDescriptorSet& channel : _channelLabels) {
        channel.WriteTo(out, primer);
    }
    if (_timedText) {
        _timedText->WriteTo(out, primer);
    }
    for (const TimedTextResourceSubDescriptorSet& resource : _resources) {
        resource.WriteTo(out, primer);
    }
}

}  // namespace vantrel::mxf
