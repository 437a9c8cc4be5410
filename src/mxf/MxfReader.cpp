// Reading AS-DCP track files of both standards: SMPTE 377M (partitions 6-7, header metadata 9, index
// tables 10, random index pack 12), SMPTE 378M (OP-Atom), SMPTE 379M (generic container essence
// elements), SMPTE 429-3 (the body partition), SMPTE 382M, 429-2 and 429-4 (wave and JPEG 2000
// descriptors, channel configuration), SMPTE 377-4 (multichannel audio labels).
#include "mxf/MxfReader.h"
#include "base/FileError.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <boost/throw_exception.hpp>

#include "mxf/ByteReader.h"
#include "mxf/Dictionary.h"
#include "mxf/HeaderMetadataReader.h"
#include "mxf/IndexTableReader.h"
#include "mxf/InputFile.h"
#include "mxf/Rip.h"

namespace vantrel::mxf {

namespace {

// Header metadata and index bytes are read whole; no AS-DCP file needs more than this.
constexpr std::uint64_t kMaxMetadataBytes = 64 << 20;
constexpr std::size_t kPassBlock = 4 << 20;
// The smallest KLV: a key and a one-byte BER length.
constexpr std::uint64_t kMinimumKlvSize = 17;

// Partition packs: 060e2b34.02050101.0d010201.01 kk ss 00, kk 02 header, 03 body, 04 footer.
enum class PartitionKind : std::uint8_t { Header = 0x02, Body = 0x03, Footer = 0x04 };

bool IsPartitionPack(const Ul& key, PartitionKind kind) {
    static constexpr std::array<std::uint8_t, 13> kPrefix{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01,
                                                          0x01, 0x0d, 0x01, 0x02, 0x01, 0x01};
    return std::equal(kPrefix.begin(), kPrefix.end(), key.begin()) && key[13] == static_cast<std::uint8_t>(kind) &&
           key[14] >= 1 && key[14] <= 4;
}

// Generic container essence elements (SMPTE 379M 7.1): picture item 0x15, sound item 0x16; or the
// encrypted triplet that stands for one (SMPTE 429-6).
bool IsEssenceElement(const Ul& key) {
    static constexpr std::array<std::uint8_t, 12> kPrefix{0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02,
                                                          0x01, 0x01, 0x0d, 0x01, 0x03, 0x01};
    // Items 15 (picture), 16 (sound) and 17 (data: timed text), and encrypted triplets.
    return (std::equal(kPrefix.begin(), kPrefix.end(), key.begin()) && key[12] >= 0x15 && key[12] <= 0x17) ||
           Matches(dict::EncryptedTriplet, key);
}

[[noreturn]] void Fail(const std::string& path, std::uint64_t offset, const std::string& reason) {
    BOOST_THROW_EXCEPTION(MxfFormatError(path, offset, reason));
}

PartitionPack ReadPartitionPack(const Ul& key, ByteReader value) {
    PartitionPack pack;
    pack.key = FindEntry(key);
    pack.majorVersion = value.U16();
    pack.minorVersion = value.U16();
    pack.kagSize = value.U32();
    pack.thisPartition = value.U64();
    pack.previousPartition = value.U64();
    pack.footerPartition = value.U64();
    pack.headerByteCount = value.U64();
    pack.indexByteCount = value.U64();
    pack.indexSid = value.U32();
    pack.bodyOffset = value.U64();
    pack.bodySid = value.U32();
    pack.operationalPattern = value.Array16();
    const std::uint32_t count = value.BatchCount(16);
    for (std::uint32_t i = 0; i < count; ++i) {
        pack.essenceContainers.push_back(value.Array16());
    }
    return pack;
}

// The random index pack at the end of the file, or nothing when the file does not end with one.
std::optional<RandomIndexPack> ReadRip(InputFile& file, const std::string& path) {
    if (file.Size() < 4 + kMinimumKlvSize) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> tail = file.ReadAt(file.Size() - 4, 4, "the random index pack's size");
    const std::uint64_t size = ByteReader(tail, file.Size() - 4, path).U32();
    if (size < kMinimumKlvSize + 4 || size > file.Size()) {
        return std::nullopt;
    }
    KlvHeader header;
    const std::uint64_t offset = file.Size() - size;
    const std::vector<std::uint8_t> value = file.ReadKlv(offset, header, "the random index pack");
    if (!Matches(dict::RandomIndexPack, header.key)) {
        return std::nullopt;
    }
    if (header.headerSize + header.length != size || header.length % 12 != 4) {
        Fail(path, offset,
             "the random index pack's length " + std::to_string(header.length) + " does not fit its stated size " +
                 std::to_string(size));
    }
    RandomIndexPack rip;
    ByteReader reader(value, offset + header.headerSize, path);
    while (reader.Remaining() > 4) {
        RandomIndexPack::Entry entry{};
        entry.bodySid = reader.U32();
        entry.byteOffset = reader.U64();
        rip.partitions.push_back(entry);
    }
    return rip;
}

// True when a partition pack of `kind` begins at `offset`.
bool HasKeyAt(InputFile& file, std::uint64_t offset, PartitionKind kind) {
    if (offset > file.Size() || file.Size() - offset < kMinimumKlvSize) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = file.ReadAt(offset, 16, "a key");
    Ul key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return IsPartitionPack(key, kind);
}

PartitionPack ReadPartitionAt(InputFile& file, const std::string& path, std::uint64_t offset, PartitionKind kind,
                              const char* what, std::uint64_t& packEnd) {
    KlvHeader header;
    const std::vector<std::uint8_t> value = file.ReadKlv(offset, header, what);
    if (!IsPartitionPack(header.key, kind)) {
        Fail(path, offset, std::string("no ") + what + " here but a KLV with key " + FormatUl(header.key));
    }
    packEnd = offset + header.headerSize + header.length;
    return ReadPartitionPack(header.key, ByteReader(value, offset + header.headerSize, path));
}

std::vector<std::uint8_t> ReadMetadataBytes(InputFile& file, const std::string& path, std::uint64_t offset,
                                            std::uint64_t size, const char* what) {
    if (size > kMaxMetadataBytes) {
        Fail(path, offset,
             std::string(what) + " of " + std::to_string(size) + " bytes is larger than any track file needs");
    }
    return file.ReadAt(offset, size, what);
}

void DescribeTimedText(const MetadataSet& descriptor, const std::vector<const MetadataSet*>& subDescriptors,
                       TimedTextEssence& timedText) {
    timedText.resourceId = descriptor.UlItem(dict::ResourceId).value_or(Ul{});
    timedText.namespaceUri = descriptor.Utf16Item(dict::NamespaceUri).value_or("");
    timedText.languageTags = descriptor.Utf16Item(dict::Rfc5646LanguageTagList).value_or("");
    for (const MetadataSet* sub : subDescriptors) {
        if (sub->Is(dict::TimedTextResourceSubDescriptor)) {
            timedText.resources.push_back({sub->UlItem(dict::AncillaryResourceId).value_or(Ul{}),
                                           sub->Utf16Item(dict::MimeMediaType).value_or(""),
                                           static_cast<std::uint32_t>(sub->Unsigned(dict::BodySid).value_or(0))});
        }
    }
}

// The essence track of the SourcePackage: the one the descriptor links, else one with a track
// number, else its first.
const MetadataSet* EssenceTrack(const HeaderMetadataReader& metadata, const MetadataSet& sourcePackage,
                                const MetadataSet* descriptor) {
    std::vector<const MetadataSet*> tracks;
    for (const Ul& reference : sourcePackage.Array16Item(dict::Tracks)) {
        if (const MetadataSet* track = metadata.Find(reference); track != nullptr && track->Is(dict::Track)) {
            tracks.push_back(track);
        }
    }
    if (descriptor != nullptr) {
        if (const auto linked = descriptor->Unsigned(dict::LinkedTrackId)) {
            for (const MetadataSet* track : tracks) {
                if (track->Unsigned(dict::TrackId) == linked) {
                    return track;
                }
            }
        }
    }
    for (const MetadataSet* track : tracks) {
        if (track->Unsigned(dict::TrackNumber).value_or(0) != 0) {
            return track;
        }
    }
    return tracks.empty() ? metadata.FirstOf(dict::Track) : tracks.front();
}

// The sets a descriptor lists as its sub-descriptors: under the SubDescriptors property of the
// file's standard, else under the other's, since other tools' files may carry either.
std::vector<const MetadataSet*> SubDescriptorsOf(const HeaderMetadataReader& metadata, const MetadataSet& descriptor,
                                                 std::optional<base::Standard> standard) {
    const base::Standard own = standard.value_or(base::Standard::Interop);
    const base::Standard other = own == base::Standard::Smpte ? base::Standard::Interop : base::Standard::Smpte;
    std::vector<Ul> references = descriptor.Array16Item(EntriesFor(own).subDescriptors);
    if (references.empty()) {
        references = descriptor.Array16Item(EntriesFor(other).subDescriptors);
    }
    std::vector<const MetadataSet*> sets;
    for (const Ul& reference : references) {
        if (const MetadataSet* set = metadata.Find(reference)) {
            sets.push_back(set);
        }
    }
    return sets;
}

// Ssiz, XRsiz and YRsiz per component; nothing unless the item is a batch of 3-byte items.
std::vector<std::array<std::uint8_t, 3>> ComponentSizing(const MetadataSet& sub) {
    std::vector<std::array<std::uint8_t, 3>> components;
    std::optional<ByteReader> item = sub.Item(dict::PictureComponentSizing);
    if (!item || item->Remaining() < 8) {
        return components;
    }
    const std::uint32_t count = item->U32();
    const std::uint32_t itemSize = item->U32();
    if (itemSize != 3 || static_cast<std::uint64_t>(count) * 3 != item->Remaining()) {
        return components;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto bytes = item->Bytes(3);
        components.push_back({bytes[0], bytes[1], bytes[2]});
    }
    return components;
}

void DescribePicture(const MetadataSet& descriptor, const std::vector<const MetadataSet*>& subDescriptors,
                     const HeaderMetadataReader& metadata, PictureEssence& picture) {
    picture.storedWidth = static_cast<std::uint32_t>(descriptor.Unsigned(dict::StoredWidth).value_or(0));
    picture.storedHeight = static_cast<std::uint32_t>(descriptor.Unsigned(dict::StoredHeight).value_or(0));
    picture.pictureEssenceCoding = descriptor.UlItem(dict::PictureEssenceCoding).value_or(Ul{});
    picture.aspectRatio = descriptor.RationalItem(dict::AspectRatio).value_or(Rational{});
    const MetadataSet* sub = nullptr;
    for (const MetadataSet* set : subDescriptors) {
        if (set->Is(dict::Jpeg2000PictureSubDescriptor)) {
            sub = set;
        }
    }
    if (sub == nullptr) {
        sub = metadata.FirstOf(dict::Jpeg2000PictureSubDescriptor);
    }
    if (sub == nullptr) {
        return;
    }
    picture.hasSubDescriptor = true;
    picture.rsize = static_cast<std::uint16_t>(sub->Unsigned(dict::Rsize).value_or(0));
    picture.xsize = static_cast<std::uint32_t>(sub->Unsigned(dict::Xsize).value_or(0));
    picture.ysize = static_cast<std::uint32_t>(sub->Unsigned(dict::Ysize).value_or(0));
    picture.csize = static_cast<std::uint16_t>(sub->Unsigned(dict::Csize).value_or(0));
    picture.componentSizing = ComponentSizing(*sub);
    picture.codingStyleDefault = sub->BytesItem(dict::CodingStyleDefault);
    picture.quantizationDefault = sub->BytesItem(dict::QuantizationDefault);
}

bool IsMcaLabel(const MetadataSet& set) {
    return set.Is(dict::SoundfieldGroupLabelSubDescriptor) || set.Is(dict::AudioChannelLabelSubDescriptor);
}

McaLabel ReadMcaLabel(const MetadataSet& set) {
    McaLabel label;
    label.kind = set.Is(dict::SoundfieldGroupLabelSubDescriptor) ? McaLabel::Kind::SoundfieldGroup
                                                                 : McaLabel::Kind::AudioChannel;
    label.labelDictionaryId = set.UlItem(dict::McaLabelDictionaryId).value_or(Ul{});
    label.linkId = set.UlItem(dict::McaLinkId).value_or(Uuid{});
    label.tagSymbol = set.Utf16Item(dict::McaTagSymbol).value_or("");
    label.tagName = set.Utf16Item(dict::McaTagName).value_or("");
    if (const auto channel = set.Unsigned(dict::McaChannelId)) {
        label.channelId = static_cast<std::uint32_t>(*channel);
    }
    label.spokenLanguage = set.Iso7Item(dict::Rfc5646SpokenLanguage).value_or("");
    label.soundfieldGroupLinkId = set.UlItem(dict::SoundfieldGroupLinkId).value_or(Uuid{});
    return label;
}

void DescribeSound(const MetadataSet& descriptor, const std::vector<const MetadataSet*>& subDescriptors,
                   const HeaderMetadataReader& metadata, SoundEssence& sound) {
    sound.audioSamplingRate = descriptor.RationalItem(dict::AudioSamplingRate).value_or(Rational{});
    sound.channelCount = static_cast<std::uint32_t>(descriptor.Unsigned(dict::ChannelCount).value_or(0));
    sound.quantizationBits = static_cast<std::uint32_t>(descriptor.Unsigned(dict::QuantizationBits).value_or(0));
    sound.blockAlign = static_cast<std::uint32_t>(descriptor.Unsigned(dict::BlockAlign).value_or(0));
    sound.avgBps = static_cast<std::uint32_t>(descriptor.Unsigned(dict::AvgBps).value_or(0));
    sound.channelAssignment = descriptor.UlItem(dict::ChannelAssignment).value_or(Ul{});
    std::vector<const MetadataSet*> labels;
    std::copy_if(subDescriptors.begin(), subDescriptors.end(), std::back_inserter(labels),
                 [](const MetadataSet* set) { return IsMcaLabel(*set); });
    if (subDescriptors.empty()) {
        for (const MetadataSet& set : metadata.Sets()) {
            if (IsMcaLabel(set)) {
                labels.push_back(&set);
            }
        }
    }
    for (const MetadataSet* set : labels) {
        sound.mcaLabels.push_back(ReadMcaLabel(*set));
        const McaLabel& label = sound.mcaLabels.back();
        if (sound.language.empty() && label.kind == McaLabel::Kind::SoundfieldGroup) {
            sound.language = label.spokenLanguage;
        }
    }
}

void DescribeMetadata(const HeaderMetadataReader& metadata, TrackFileDescription& description) {
    if (const MetadataSet* preface = metadata.FirstOf(dict::Preface)) {
        description.prefaceOperationalPattern = preface->UlItem(dict::OperationalPattern).value_or(Ul{});
    }
    if (const MetadataSet* identification = metadata.FirstOf(dict::Identification)) {
        description.companyName = identification->Utf16Item(dict::CompanyName).value_or("");
        description.productName = identification->Utf16Item(dict::ProductName).value_or("");
        description.versionString = identification->Utf16Item(dict::VersionString).value_or("");
    }
    const MetadataSet* sourcePackage = metadata.FirstOf(dict::SourcePackage);
    const MetadataSet* descriptor = nullptr;
    if (sourcePackage != nullptr) {
        if (const auto umid = sourcePackage->UmidItem(dict::PackageUid)) {
            Uuid assetId{};
            std::copy(umid->begin() + 16, umid->end(), assetId.begin());
            description.assetId = assetId;
        }
        if (const auto reference = sourcePackage->UlItem(dict::Descriptor)) {
            descriptor = metadata.Find(*reference);
        }
    }
    if (descriptor == nullptr) {
        descriptor = metadata.FirstOf(dict::RgbaEssenceDescriptor);
    }
    if (descriptor == nullptr) {
        descriptor = metadata.FirstOf(dict::WaveAudioDescriptor);
    }
    if (descriptor == nullptr) {
        descriptor = metadata.FirstOf(dict::TimedTextDescriptor);
    }
    if (sourcePackage != nullptr) {
        if (const MetadataSet* track = EssenceTrack(metadata, *sourcePackage, descriptor)) {
            description.editRate = track->RationalItem(dict::EditRate);
        }
    }
    if (descriptor == nullptr) {
        return;
    }
    if (const MetadataSet* context = metadata.FirstOf(dict::CryptographicContext)) {
        EssenceEncryption& encryption = description.encryption.emplace();
        encryption.contextId = context->UlItem(dict::ContextId).value_or(Ul{});
        encryption.keyId = context->UlItem(dict::CryptographicKeyId).value_or(Ul{});
        encryption.sourceEssenceContainer = context->UlItem(dict::SourceEssenceContainer).value_or(Ul{});
    }
    description.sampleRate = descriptor->RationalItem(dict::SampleRate);
    description.containerDuration = descriptor->Signed64(dict::ContainerDuration);
    description.essenceContainer = descriptor->UlItem(dict::EssenceContainer).value_or(Ul{});
    const std::vector<const MetadataSet*> subDescriptors =
        SubDescriptorsOf(metadata, *descriptor, description.standard);
    if (descriptor->Is(dict::RgbaEssenceDescriptor)) {
        description.essence = EssenceKind::Picture;
        DescribePicture(*descriptor, subDescriptors, metadata, description.picture);
    } else if (descriptor->Is(dict::WaveAudioDescriptor)) {
        description.essence = EssenceKind::Sound;
        DescribeSound(*descriptor, subDescriptors, metadata, description.sound);
    } else if (descriptor->Is(dict::TimedTextDescriptor)) {
        description.essence = EssenceKind::TimedText;
        DescribeTimedText(*descriptor, subDescriptors, description.timedText);
    }
}

}  // namespace

MxfReader::MxfReader(std::string path) : _path(std::move(path)) {
    InputFile file(_path);
    TrackFileDescription& description = _description;
    description.fileSize = file.Size();

    const std::optional<RandomIndexPack> rip = ReadRip(file, _path);
    description.hasRandomIndexPack = rip.has_value();
    if (rip) {
        _partitions = rip->partitions;
    }

    std::uint64_t headerPackEnd = 0;
    description.headerPartition =
        ReadPartitionAt(file, _path, 0, PartitionKind::Header, "header partition pack", headerPackEnd);
    const PartitionPack& header = description.headerPartition;
    description.standard = StandardOfOperationalPattern(header.operationalPattern);
    if (header.headerByteCount == 0) {
        Fail(_path, 0, "the header partition pack's HeaderByteCount is 0: the file holds no header metadata");
    }
    const std::vector<std::uint8_t> metadataBytes =
        ReadMetadataBytes(file, _path, headerPackEnd, header.headerByteCount, "the header metadata");
    const HeaderMetadataReader metadata(ByteReader(metadataBytes, headerPackEnd, _path));
    DescribeMetadata(metadata, description);

    // Interop: the essence follows the header metadata. SMPTE: it follows a body partition pack, the
    // one the RIP lists, else one right after the header metadata (a file without its RIP).
    description.essenceStart = headerPackEnd + header.headerByteCount;
    std::optional<std::uint64_t> bodyOffset;
    if (rip) {
        for (const RandomIndexPack::Entry& entry : rip->partitions) {
            if (entry.bodySid != 0 && entry.byteOffset != 0) {
                bodyOffset = entry.byteOffset;
                break;
            }
        }
    }
    if (!bodyOffset && HasKeyAt(file, description.essenceStart, PartitionKind::Body)) {
        bodyOffset = description.essenceStart;
    }
    if (bodyOffset) {
        std::uint64_t bodyPackEnd = 0;
        description.bodyPartition =
            ReadPartitionAt(file, _path, *bodyOffset, PartitionKind::Body, "body partition pack", bodyPackEnd);
        const PartitionPack& body = *description.bodyPartition;
        if (body.headerByteCount > file.Size() || body.indexByteCount > file.Size()) {
            Fail(_path, *bodyOffset, "the body partition pack's byte counts run past the end of the file");
        }
        description.essenceStart = bodyPackEnd + body.headerByteCount + body.indexByteCount;
    }

    std::uint64_t footerOffset = header.footerPartition;
    if (footerOffset == 0 && rip && !rip->partitions.empty()) {
        footerOffset = rip->partitions.back().byteOffset;
    }
    if (footerOffset <= description.essenceStart) {
        Fail(_path, 0,
             "the footer partition is said to be at byte " + std::to_string(footerOffset) +
                 ", not after the essence start at byte " + std::to_string(description.essenceStart));
    }
    std::uint64_t footerPackEnd = 0;
    description.footerPartition =
        ReadPartitionAt(file, _path, footerOffset, PartitionKind::Footer, "footer partition pack", footerPackEnd);
    description.essenceEnd = footerOffset;
    const PartitionPack& footer = description.footerPartition;
    if (footer.headerByteCount > file.Size()) {
        Fail(_path, footerOffset, "the footer partition pack's HeaderByteCount runs past the end of the file");
    }
    const std::vector<std::uint8_t> indexBytes = ReadMetadataBytes(file, _path, footerPackEnd + footer.headerByteCount,
                                                                   footer.indexByteCount, "the footer's index table");
    const IndexTableReader index(ByteReader(indexBytes, footerPackEnd + footer.headerByteCount, _path),
                                 metadata.Primer());

    std::vector<IndexSegment> segments = index.Segments();
    std::stable_sort(segments.begin(), segments.end(),
                     [](const IndexSegment& a, const IndexSegment& b) { return a.startPosition < b.startPosition; });
    const std::uint64_t essenceBytes = description.essenceEnd - description.essenceStart;
    for (const IndexSegment& segment : segments) {
        description.indexDuration += std::max<std::int64_t>(segment.duration, 0);
        if (segment.editUnitByteCount != 0) {
            if (segment.editUnitByteCount < kMinimumKlvSize) {
                Fail(_path, segment.offset,
                     "an EditUnitByteCount of " + std::to_string(segment.editUnitByteCount) +
                         " bytes, smaller than any essence element");
            }
            description.editUnitByteCount = segment.editUnitByteCount;
        }
        for (const std::uint64_t streamOffset : segment.streamOffsets) {
            _frameOffsets.push_back(description.essenceStart + std::min(streamOffset, essenceBytes));
        }
    }
    if (description.editUnitByteCount != 0 && _frameOffsets.empty()) {
        _constantSizeFrames = std::min<std::int64_t>(
            description.indexDuration, static_cast<std::int64_t>(essenceBytes / description.editUnitByteCount));
    }
}

std::int64_t MxfReader::FrameCount() const noexcept {
    return _frameOffsets.empty() ? _constantSizeFrames : static_cast<std::int64_t>(_frameOffsets.size());
}

std::uint64_t MxfReader::FrameOffset(std::int64_t frame) const {
    if (frame < 0 || frame >= FrameCount()) {
        BOOST_THROW_EXCEPTION(std::out_of_range("frame " + std::to_string(frame) + " is not in the index of " + _path));
    }
    if (!_frameOffsets.empty()) {
        return _frameOffsets[static_cast<std::size_t>(frame)];
    }
    return _description.essenceStart + static_cast<std::uint64_t>(frame) * _description.editUnitByteCount;
}

std::vector<std::uint8_t> MxfReader::ReadFrame(std::int64_t frame) const {
    const std::uint64_t offset = FrameOffset(frame);
    InputFile file(_path);
    KlvHeader header;
    if (offset + kMinimumKlvSize > _description.essenceEnd) {
        Fail(_path, offset,
             "frame " + std::to_string(frame) + " lies past the essence, which ends at byte " +
                 std::to_string(_description.essenceEnd));
    }
    std::vector<std::uint8_t> value = file.ReadKlv(offset, header, "an essence element");
    if (!IsEssenceElement(header.key)) {
        Fail(_path, offset,
             "frame " + std::to_string(frame) + " is a KLV with key " + FormatUl(header.key) +
                 ", not an essence element");
    }
    if (offset + header.headerSize + header.length > _description.essenceEnd) {
        Fail(_path, offset,
             "frame " + std::to_string(frame) + " of " + std::to_string(header.length) +
                 " bytes runs past the essence, which ends at byte " + std::to_string(_description.essenceEnd));
    }
    return value;
}

std::optional<MxfFormatError> MxfReader::ReadSequentially(const ByteObserver& bytes,
                                                          const FrameObserver& frames) const {
    std::ifstream file(_path, std::ios::binary);
    if (!file) {
        BOOST_THROW_EXCEPTION(
            base::FileError("MXF track file", _path, "open", "cannot open the file for reading", errno));
    }
    std::uint64_t position = 0;
    std::vector<std::uint8_t> block(kPassBlock);
    // Reads `size` bytes into `into` and hands them on; false when the file ends first.
    const auto read = [&](std::uint8_t* into, std::size_t size) {
        file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got != 0) {
            bytes(into, got);
        }
        position += got;
        return got == size;
    };
    const auto skipTo = [&](std::uint64_t offset) {
        while (position < offset) {
            if (!read(block.data(),
                      static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), offset - position)))) {
                return false;
            }
        }
        return true;
    };

    std::optional<MxfFormatError> fault;
    const auto stop = [&](std::uint64_t offset, const std::string& reason) { fault.emplace(_path, offset, reason); };
    const auto ended = [&](const std::string& reason) {
        fault.emplace(_path, position, reason, MxfFormatError::Fault::Truncated);
    };
    std::vector<std::uint8_t> value;
    const std::int64_t count = FrameCount();
    for (std::int64_t frame = 0; frame < count && !fault; ++frame) {
        const std::string name = "frame " + std::to_string(frame);
        const std::uint64_t offset = FrameOffset(frame);
        if (offset < position) {
            stop(offset, name + " starts inside the frame before it");
            break;
        }
        if (offset + kMinimumKlvSize > _description.essenceEnd) {
            stop(offset,
                 name + " lies past the essence, which ends at byte " + std::to_string(_description.essenceEnd));
            break;
        }
        std::array<std::uint8_t, 16 + 9> head{};
        if (!skipTo(offset) || !read(head.data(), kMinimumKlvSize)) {
            ended("the file ends before " + name);
            break;
        }
        const std::size_t berBytes = head[16] < 0x80 ? 0 : head[16] & 0x7f;
        if (berBytes > 8 || (head[16] >= 0x80 && berBytes == 0)) {
            stop(offset + 16, name + " has a BER length of " + std::to_string(berBytes) + " bytes");
            break;
        }
        if (!read(head.data() + kMinimumKlvSize, berBytes)) {
            ended("the file ends inside " + name + "'s length");
            break;
        }
        ByteReader reader(std::span<const std::uint8_t>(head.data(), kMinimumKlvSize + berBytes), offset, _path);
        const Ul key = reader.Array16();
        const std::uint64_t length = reader.Ber();
        if (!IsEssenceElement(key)) {
            stop(offset, name + " is a KLV with key " + FormatUl(key) + ", not an essence element");
            break;
        }
        if (length > _description.essenceEnd - position) {
            stop(offset, name + " of " + std::to_string(length) + " bytes runs past the essence, which ends at byte " +
                             std::to_string(_description.essenceEnd));
            break;
        }
        value.resize(static_cast<std::size_t>(length));
        if (!read(value.data(), value.size())) {
            ended("the file ends inside " + name);
            break;
        }
        frames(frame, value);
    }
    while (read(block.data(), block.size())) {
    }
    if (position != _description.fileSize && !fault) {
        ended("the file is " + std::to_string(position) + " bytes long now, " + std::to_string(_description.fileSize) +
              " when it was opened");
    }
    return fault;
}

std::optional<MxfReader::GenericStreamElement> MxfReader::ReadGenericStream(std::uint32_t streamId) const {
    const auto found = std::find_if(_partitions.begin(), _partitions.end(), [&](const RandomIndexPack::Entry& entry) {
        return entry.bodySid == streamId && entry.byteOffset != 0;
    });
    if (found == _partitions.end()) {
        return std::nullopt;
    }
    const auto sequence = static_cast<std::uint64_t>(std::count_if(
        _partitions.begin(), found + 1, [](const RandomIndexPack::Entry& entry) { return entry.bodySid != 0; }));
    InputFile file(_path);
    KlvHeader pack;
    file.ReadKlv(found->byteOffset, pack, "a generic stream partition pack");
    if (!Matches(dict::GenericStreamPartition, pack.key)) {
        Fail(_path, found->byteOffset,
             "the random index pack lists stream " + std::to_string(streamId) + " here, and this is a KLV with key " +
                 FormatUl(pack.key));
    }
    const std::uint64_t element = found->byteOffset + pack.headerSize + pack.length;
    KlvHeader header;
    std::vector<std::uint8_t> value = file.ReadKlv(element, header, "a generic stream element");
    const bool encrypted = _description.encryption.has_value();
    if (!Matches(encrypted ? dict::EncryptedTriplet : dict::GenericStreamData, header.key)) {
        Fail(_path, element,
             "stream " + std::to_string(streamId) + " holds a KLV with key " + FormatUl(header.key) +
                 (encrypted ? ", not the encrypted triplet of a generic stream element"
                            : ", not a generic stream element"));
    }
    return GenericStreamElement{std::move(value), sequence};
}

}  // namespace vantrel::mxf
