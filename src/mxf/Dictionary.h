#pragma once
// The dictionary of every universal label, KLV key and property that our AS-DCP track files of both
// standards use: SMPTE 377M (MXF file format: partition packs, primer, header sets, index tables,
// random index pack), SMPTE 378M (OP-Atom: the MXF Interop label with version byte 01, the SMPTE one
// with 02), SMPTE 379M (generic container), SMPTE 382M (wave audio mapping), SMPTE 422M and 429-4
// (JPEG 2000 mapping and its D-Cinema coding labels), SMPTE 429-2 (channel configuration labels),
// SMPTE 377-4 and 428-12 (multichannel audio labels), SMPTE 330M (UMID). Register symbols are the
// ones asdcplib's dictionary gives, which its dump (asdcp-info) prints.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Standard.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// How a reader compares a UL with this entry.
enum class UlMatch : std::uint8_t {
    Exact,                          ///< all 16 bytes (OP labels, KLV fill, primer lookups of properties)
    IgnoreVersion,                  ///< byte 8, the version byte, is ignored (set keys, labels)
    IgnoreVersionAndElementNumber,  ///< byte 8 and byte 16 are ignored (essence element keys)
};

/// What the entry names.
enum class UlKind : std::uint8_t { PackKey, SetKey, EssenceKey, Label, Property };

/// Properties carry a local tag: a fixed one of SMPTE 377M, or one from the dynamic range that the
/// Primer must map to exactly this UL (asdcplib numbers them from ff.ff downwards in order of use; we
/// keep its numbers fixed here).
enum class TagKind : std::uint8_t { None, Static, Dynamic };

/// The standard whose track files use an entry: most entries serve both; the operational pattern,
/// the SubDescriptors property and the multichannel audio labels are each one standard's.
enum class UlStandard : std::uint8_t { Both, Interop, Smpte };

/// One dictionary entry.
struct UlEntry {
    std::string_view name;    ///< our name, the same as the constant's in namespace dict
    Ul ul;                    ///< the bytes as written
    UlMatch match;            ///< how readers compare it
    std::string_view symbol;  ///< the register symbol
    UlKind kind;
    std::uint16_t localTag;  ///< properties only, 0 otherwise
    TagKind tagKind;
    UlStandard standard;
};

/// True when track files of `standard` use `entry`.
constexpr bool UsedBy(const UlEntry& entry, base::Standard standard) {
    return entry.standard == UlStandard::Both ||
           entry.standard == (standard == base::Standard::Smpte ? UlStandard::Smpte : UlStandard::Interop);
}

namespace detail {

consteval std::uint8_t HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    throw "a UL is written in lower-case hexadecimal";
}

// "060e2b34.02050101.0d010201.01020400": four dot-separated groups of four bytes.
consteval Ul ParseUl(std::string_view text) {
    if (text.size() != 35 || text[8] != '.' || text[17] != '.' || text[26] != '.') {
        throw "a UL is written as four dot-separated groups of 8 hexadecimal digits";
    }
    Ul ul{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '.') {
            ++i;
            continue;
        }
        ul[byte++] = static_cast<std::uint8_t>(HexDigit(text[i]) << 4 | HexDigit(text[i + 1]));
        i += 2;
    }
    return ul;
}

consteval UlEntry Pack(std::string_view name, std::string_view ul, std::string_view symbol,
                       UlStandard standard = UlStandard::Both) {
    return {name, ParseUl(ul), UlMatch::IgnoreVersion, symbol, UlKind::PackKey, 0, TagKind::None, standard};
}
consteval UlEntry Set(std::string_view name, std::string_view ul, std::string_view symbol,
                      UlStandard standard = UlStandard::Both) {
    return {name, ParseUl(ul), UlMatch::IgnoreVersion, symbol, UlKind::SetKey, 0, TagKind::None, standard};
}
consteval UlEntry Essence(std::string_view name, std::string_view ul, std::string_view symbol) {
    return {name,          ParseUl(ul),     UlMatch::IgnoreVersionAndElementNumber, symbol, UlKind::EssenceKey, 0,
            TagKind::None, UlStandard::Both};
}
consteval UlEntry Label(std::string_view name, std::string_view ul, UlMatch match, std::string_view symbol,
                        UlStandard standard = UlStandard::Both) {
    return {name, ParseUl(ul), match, symbol, UlKind::Label, 0, TagKind::None, standard};
}
consteval UlEntry Property(std::string_view name, std::string_view ul, std::uint16_t tag, std::string_view symbol,
                           TagKind tagKind = TagKind::Static, UlStandard standard = UlStandard::Both) {
    return {name, ParseUl(ul), UlMatch::Exact, symbol, UlKind::Property, tag, tagKind, standard};
}

}  // namespace detail

/// Every entry, once. The named constants below refer into this table.
inline constexpr UlEntry kDictionary[] = {
    // Partition packs, primer, random index pack (SMPTE 377M 6, 9, 12).
    detail::Pack("OpenHeader", "060e2b34.02050101.0d010201.01020100", "OpenHeader"),
    detail::Pack("ClosedCompleteHeader", "060e2b34.02050101.0d010201.01020400", "ClosedCompleteHeader"),
    detail::Pack("ClosedCompleteBody", "060e2b34.02050101.0d010201.01030400", "ClosedCompleteBodyPartition",
                 UlStandard::Smpte),
    detail::Pack("CompleteFooter", "060e2b34.02050101.0d010201.01040400", "CompleteFooter"),
    detail::Pack("Primer", "060e2b34.02050101.0d010201.01050100", "Primer"),
    detail::Pack("RandomIndexPack", "060e2b34.02050101.0d010201.01110100", "RandomIndexMetadata"),
    // KLV fill; asdcplib writes version byte 02 and compares it exactly.
    {"KlvFill", detail::ParseUl("060e2b34.01010102.03010210.01000000"), UlMatch::Exact, "KLVFill", UlKind::PackKey, 0,
     TagKind::None, UlStandard::Both},

    // Header metadata sets and the index table segment (SMPTE 377M annex A, 10).
    detail::Set("Preface", "060e2b34.02530101.0d010101.01012f00", "Preface"),
    detail::Set("Identification", "060e2b34.02530101.0d010101.01013000", "Identification"),
    detail::Set("ContentStorage", "060e2b34.02530101.0d010101.01011800", "ContentStorage"),
    detail::Set("EssenceContainerData", "060e2b34.02530101.0d010101.01012300", "EssenceContainerData"),
    detail::Set("MaterialPackage", "060e2b34.02530101.0d010101.01013600", "MaterialPackage"),
    detail::Set("SourcePackage", "060e2b34.02530101.0d010101.01013700", "SourcePackage"),
    detail::Set("Track", "060e2b34.02530101.0d010101.01013b00", "Track"),
    detail::Set("Sequence", "060e2b34.02530101.0d010101.01010f00", "Sequence"),
    detail::Set("TimecodeComponent", "060e2b34.02530101.0d010101.01011400", "TimecodeComponent"),
    detail::Set("SourceClip", "060e2b34.02530101.0d010101.01011100", "SourceClip"),
    detail::Set("RgbaEssenceDescriptor", "060e2b34.02530101.0d010101.01012900", "RGBAEssenceDescriptor"),
    detail::Set("WaveAudioDescriptor", "060e2b34.02530101.0d010101.01014800", "WaveAudioDescriptor"),
    detail::Set("Jpeg2000PictureSubDescriptor", "060e2b34.02530101.0d010101.01015a00", "JPEG2000PictureSubDescriptor"),
    detail::Set("IndexTableSegment", "060e2b34.02530101.0d010201.01100100", "IndexTableSegment"),
    // Multichannel audio labels (SMPTE 377-4 5): a soundfield group and its channels.
    detail::Set("AudioChannelLabelSubDescriptor", "060e2b34.02530101.0d010101.01016b00",
                "AudioChannelLabelSubDescriptor", UlStandard::Smpte),
    detail::Set("SoundfieldGroupLabelSubDescriptor", "060e2b34.02530101.0d010101.01016c00",
                "SoundfieldGroupLabelSubDescriptor", UlStandard::Smpte),

    // Essence elements, frame wrapped (SMPTE 379M 7; 422M, 429-4: picture item 15, element type 08;
    // 382M: sound item 16, element type 01). The last 4 bytes are the source track's TrackNumber.
    detail::Essence("Jpeg2000Essence", "060e2b34.01020101.0d010301.15010801", "JPEG2000Essence"),
    detail::Essence("WaveEssence", "060e2b34.01020101.0d010301.16010101", "WAVEssence"),

    // Labels.
    detail::Label("InteropOpAtom", "060e2b34.04010101.0d010201.10000000", UlMatch::Exact, "MXFInterop_OPAtom",
                  UlStandard::Interop),
    detail::Label("SmpteOpAtom", "060e2b34.04010102.0d010201.10000000", UlMatch::Exact, "OPAtom", UlStandard::Smpte),
    detail::Label("GenericContainerMultipleMappings", "060e2b34.04010103.0d010301.027f0100", UlMatch::IgnoreVersion,
                  "GCMulti"),
    detail::Label("Jpeg2000FrameWrapping", "060e2b34.04010107.0d010301.020c0100", UlMatch::IgnoreVersion,
                  "JPEG2000Wrapping"),
    detail::Label("WaveFrameWrapping", "060e2b34.04010101.0d010301.02060100", UlMatch::IgnoreVersion, "WAVWrapping"),
    detail::Label("Jpeg2000Coding2k", "060e2b34.04010109.04010202.03010103", UlMatch::IgnoreVersion,
                  "JP2KEssenceCompression_2K"),
    detail::Label("Jpeg2000Coding4k", "060e2b34.04010109.04010202.03010104", UlMatch::IgnoreVersion,
                  "JP2KEssenceCompression_4K"),
    detail::Label("PictureDataDefinition", "060e2b34.04010101.01030202.01000000", UlMatch::IgnoreVersion,
                  "PictureDataDef"),
    detail::Label("SoundDataDefinition", "060e2b34.04010101.01030202.02000000", UlMatch::IgnoreVersion, "SoundDataDef"),
    detail::Label("TimecodeDataDefinition", "060e2b34.04010101.01030201.01000000", UlMatch::IgnoreVersion,
                  "TimecodeDataDef"),
    // The first 16 bytes of every UMID we write (SMPTE 330M): the 12-byte UMID label (material type
    // 0x0f "not identified", number creation method 0x20 "UUID/UL"), length 0x13, instance number 0.
    // SMPTE 429-2 A.1.2 channel configuration 4 ("wild track"): the channels are named by the
    // multichannel audio labels that follow.
    detail::Label("ChannelConfiguration4", "060e2b34.0401010b.04020210.03010400", UlMatch::IgnoreVersion,
                  "DCAudioChannelCfg_4_WTF", UlStandard::Smpte),
    // Soundfield groups and audio channels of SMPTE 428-12 / 429-2, as MCA label dictionary IDs.
    detail::Label("Soundfield51", "060e2b34.0401010d.03020201.00000000", UlMatch::IgnoreVersion, "DCAudioSoundfield_51",
                  UlStandard::Smpte),
    detail::Label("Soundfield71Ds", "060e2b34.0401010d.03020202.00000000", UlMatch::IgnoreVersion,
                  "DCAudioSoundfield_71", UlStandard::Smpte),
    detail::Label("ChannelL", "060e2b34.0401010d.03020101.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_L",
                  UlStandard::Smpte),
    detail::Label("ChannelR", "060e2b34.0401010d.03020102.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_R",
                  UlStandard::Smpte),
    detail::Label("ChannelC", "060e2b34.0401010d.03020103.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_C",
                  UlStandard::Smpte),
    detail::Label("ChannelLfe", "060e2b34.0401010d.03020104.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_LFE",
                  UlStandard::Smpte),
    detail::Label("ChannelLs", "060e2b34.0401010d.03020105.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_Ls",
                  UlStandard::Smpte),
    detail::Label("ChannelRs", "060e2b34.0401010d.03020106.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_Rs",
                  UlStandard::Smpte),
    detail::Label("ChannelLss", "060e2b34.0401010d.03020107.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_Lss",
                  UlStandard::Smpte),
    detail::Label("ChannelRss", "060e2b34.0401010d.03020108.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_Rss",
                  UlStandard::Smpte),
    detail::Label("ChannelLrs", "060e2b34.0401010d.03020109.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_Lrs",
                  UlStandard::Smpte),
    detail::Label("ChannelRrs", "060e2b34.0401010d.0302010a.00000000", UlMatch::IgnoreVersion, "DCAudioChannel_Rrs",
                  UlStandard::Smpte),
    detail::Label("UmidPrefix", "060a2b34.01010105.01010f20.13000000", UlMatch::Exact, "UMID_Basic_UUID"),

    // Properties with their local tags (SMPTE 377M annex A, 382M, 422M).
    detail::Property("InstanceUid", "060e2b34.01010101.01011502.00000000", 0x3c0a, "InterchangeObject_InstanceUID"),
    detail::Property("DataDefinition", "060e2b34.01010102.04070100.00000000", 0x0201,
                     "StructuralComponent_DataDefinition"),
    detail::Property("Duration", "060e2b34.01010102.07020201.01030000", 0x0202, "StructuralComponent_Duration"),
    detail::Property("StructuralComponents", "060e2b34.01010102.06010104.06090000", 0x1001,
                     "Sequence_StructuralComponents"),
    detail::Property("SourcePackageId", "060e2b34.01010102.06010103.01000000", 0x1101, "SourceClip_SourcePackageID"),
    detail::Property("SourceTrackId", "060e2b34.01010102.06010103.02000000", 0x1102, "SourceClip_SourceTrackID"),
    detail::Property("StartPosition", "060e2b34.01010102.07020103.01040000", 0x1201, "SourceClip_StartPosition"),
    detail::Property("StartTimecode", "060e2b34.01010102.07020103.01050000", 0x1501, "TimecodeComponent_StartTimecode"),
    detail::Property("RoundedTimecodeBase", "060e2b34.01010102.04040101.02060000", 0x1502,
                     "TimecodeComponent_RoundedTimecodeBase"),
    detail::Property("DropFrame", "060e2b34.01010101.04040101.05000000", 0x1503, "TimecodeComponent_DropFrame"),
    detail::Property("Packages", "060e2b34.01010102.06010104.05010000", 0x1901, "ContentStorage_Packages"),
    detail::Property("EssenceContainerDataSets", "060e2b34.01010102.06010104.05020000", 0x1902,
                     "ContentStorage_EssenceContainerData"),
    detail::Property("LinkedPackageUid", "060e2b34.01010102.06010106.01000000", 0x2701,
                     "EssenceContainerData_LinkedPackageUID"),
    detail::Property("SampleRate", "060e2b34.01010101.04060101.00000000", 0x3001, "FileDescriptor_SampleRate"),
    detail::Property("ContainerDuration", "060e2b34.01010101.04060102.00000000", 0x3002,
                     "FileDescriptor_ContainerDuration"),
    detail::Property("EssenceContainer", "060e2b34.01010102.06010104.01020000", 0x3004,
                     "FileDescriptor_EssenceContainer"),
    detail::Property("LinkedTrackId", "060e2b34.01010105.06010103.05000000", 0x3006, "FileDescriptor_LinkedTrackID"),
    detail::Property("PictureEssenceCoding", "060e2b34.01010102.04010601.00000000", 0x3201,
                     "GenericPictureEssenceDescriptor_PictureEssenceCoding"),
    detail::Property("StoredHeight", "060e2b34.01010101.04010502.01000000", 0x3202,
                     "GenericPictureEssenceDescriptor_StoredHeight"),
    detail::Property("StoredWidth", "060e2b34.01010101.04010502.02000000", 0x3203,
                     "GenericPictureEssenceDescriptor_StoredWidth"),
    detail::Property("FrameLayout", "060e2b34.01010101.04010301.04000000", 0x320c,
                     "GenericPictureEssenceDescriptor_FrameLayout"),
    detail::Property("AspectRatio", "060e2b34.01010101.04010101.01000000", 0x320e,
                     "GenericPictureEssenceDescriptor_AspectRatio"),
    detail::Property("PixelLayout", "060e2b34.01010102.04010503.06000000", 0x3401, "RGBAEssenceDescriptor_PixelLayout"),
    detail::Property("ComponentMaxRef", "060e2b34.01010105.04010503.0b000000", 0x3406,
                     "RGBAEssenceDescriptor_ComponentMaxRef"),
    detail::Property("ComponentMinRef", "060e2b34.01010105.04010503.0c000000", 0x3407,
                     "RGBAEssenceDescriptor_ComponentMinRef"),
    detail::Property("LastModifiedDate", "060e2b34.01010102.07020110.02040000", 0x3b02, "Preface_LastModifiedDate"),
    detail::Property("PrefaceContentStorage", "060e2b34.01010102.06010104.02010000", 0x3b03, "Preface_ContentStorage"),
    detail::Property("PrefaceVersion", "060e2b34.01010102.03010201.05000000", 0x3b05, "Preface_Version"),
    detail::Property("Identifications", "060e2b34.01010102.06010104.06040000", 0x3b06, "Preface_Identifications"),
    detail::Property("ObjectModelVersion", "060e2b34.01010102.03010201.04000000", 0x3b07, "Preface_ObjectModelVersion"),
    detail::Property("PrimaryPackage", "060e2b34.01010104.06010104.01080000", 0x3b08, "Preface_PrimaryPackage"),
    detail::Property("OperationalPattern", "060e2b34.01010105.01020203.00000000", 0x3b09, "OperationalPattern"),
    detail::Property("EssenceContainers", "060e2b34.01010105.01020210.02010000", 0x3b0a, "EssenceContainers"),
    detail::Property("DmSchemes", "060e2b34.01010105.01020210.02020000", 0x3b0b, "Preface_DMSchemes"),
    detail::Property("CompanyName", "060e2b34.01010102.05200701.02010000", 0x3c01, "Identification_CompanyName"),
    detail::Property("ProductName", "060e2b34.01010102.05200701.03010000", 0x3c02, "Identification_ProductName"),
    detail::Property("IdentificationProductVersion", "060e2b34.01010102.05200701.04000000", 0x3c03,
                     "Identification_ProductVersion"),
    detail::Property("VersionString", "060e2b34.01010102.05200701.05010000", 0x3c04, "Identification_VersionString"),
    detail::Property("ProductUid", "060e2b34.01010102.05200701.07000000", 0x3c05, "Identification_ProductUID"),
    detail::Property("ModificationDate", "060e2b34.01010102.07020110.02030000", 0x3c06,
                     "Identification_ModificationDate"),
    detail::Property("ToolkitVersion", "060e2b34.01010102.05200701.0a000000", 0x3c07, "Identification_ToolkitVersion"),
    detail::Property("Platform", "060e2b34.01010102.05200701.06010000", 0x3c08, "Identification_Platform"),
    detail::Property("ThisGenerationUid", "060e2b34.01010102.05200701.01000000", 0x3c09,
                     "Identification_ThisGenerationUID"),
    detail::Property("QuantizationBits", "060e2b34.01010104.04020303.04000000", 0x3d01,
                     "GenericSoundEssenceDescriptor_QuantizationBits"),
    detail::Property("Locked", "060e2b34.01010104.04020301.04000000", 0x3d02, "GenericSoundEssenceDescriptor_Locked"),
    detail::Property("AudioSamplingRate", "060e2b34.01010105.04020301.01010000", 0x3d03,
                     "GenericSoundEssenceDescriptor_AudioSamplingRate"),
    detail::Property("ChannelCount", "060e2b34.01010105.04020101.04000000", 0x3d07,
                     "GenericSoundEssenceDescriptor_ChannelCount"),
    detail::Property("AvgBps", "060e2b34.01010105.04020303.05000000", 0x3d09, "WaveAudioDescriptor_AvgBps"),
    detail::Property("BlockAlign", "060e2b34.01010105.04020302.01000000", 0x3d0a, "WaveAudioDescriptor_BlockAlign"),
    detail::Property("ChannelAssignment", "060e2b34.01010107.04020101.05000000", 0x3d32,
                     "WaveAudioDescriptor_ChannelAssignment"),
    detail::Property("EditUnitByteCount", "060e2b34.01010104.04060201.00000000", 0x3f05,
                     "IndexTableSegmentBase_EditUnitByteCount"),
    detail::Property("IndexSid", "060e2b34.01010104.01030405.00000000", 0x3f06, "IndexSID"),
    detail::Property("BodySid", "060e2b34.01010104.01030404.00000000", 0x3f07, "BodySID"),
    detail::Property("SliceCount", "060e2b34.01010104.04040401.01000000", 0x3f08, "IndexTableSegmentBase_SliceCount"),
    detail::Property("DeltaEntryArray", "060e2b34.01010105.04040401.06000000", 0x3f09,
                     "IndexTableSegment_DeltaEntryArray"),
    detail::Property("IndexEntryArray", "060e2b34.01010105.04040402.05000000", 0x3f0a,
                     "IndexTableSegment_IndexEntryArray"),
    detail::Property("IndexEditRate", "060e2b34.01010105.05300406.00000000", 0x3f0b,
                     "IndexTableSegmentBase_IndexEditRate"),
    detail::Property("IndexStartPosition", "060e2b34.01010105.07020103.010a0000", 0x3f0c,
                     "IndexTableSegmentBase_IndexStartPosition"),
    detail::Property("IndexDuration", "060e2b34.01010105.07020201.01020000", 0x3f0d,
                     "IndexTableSegmentBase_IndexDuration"),
    detail::Property("PosTableCount", "060e2b34.01010105.04040401.07000000", 0x3f0e,
                     "IndexTableSegmentBase_PosTableCount"),
    detail::Property("PackageUid", "060e2b34.01010101.01011510.00000000", 0x4401, "GenericPackage_PackageUID"),
    detail::Property("PackageName", "060e2b34.01010101.01030302.01000000", 0x4402, "GenericPackage_Name"),
    detail::Property("Tracks", "060e2b34.01010102.06010104.06050000", 0x4403, "GenericPackage_Tracks"),
    detail::Property("PackageModifiedDate", "060e2b34.01010102.07020110.02050000", 0x4404,
                     "GenericPackage_PackageModifiedDate"),
    detail::Property("PackageCreationDate", "060e2b34.01010102.07020110.01030000", 0x4405,
                     "GenericPackage_PackageCreationDate"),
    detail::Property("Descriptor", "060e2b34.01010102.06010104.02030000", 0x4701, "SourcePackage_Descriptor"),
    detail::Property("TrackId", "060e2b34.01010102.01070101.00000000", 0x4801, "GenericTrack_TrackID"),
    detail::Property("TrackName", "060e2b34.01010102.01070102.01000000", 0x4802, "GenericTrack_TrackName"),
    detail::Property("TrackSequence", "060e2b34.01010102.06010104.02040000", 0x4803, "GenericTrack_Sequence"),
    detail::Property("TrackNumber", "060e2b34.01010102.01040103.00000000", 0x4804, "GenericTrack_TrackNumber"),
    detail::Property("EditRate", "060e2b34.01010102.05300405.00000000", 0x4b01, "Track_EditRate"),
    detail::Property("Origin", "060e2b34.01010102.07020103.01030000", 0x4b02, "Track_Origin"),
    // Dynamic tags. The Interop SubDescriptors UL has version byte 02, the SMPTE one 09 (a file holds
    // one of them, so they share the tag); the JPEG 2000 sub-descriptor items have version byte 0a.
    // A reader finds them only through these exact ULs.
    detail::Property("InteropSubDescriptors", "060e2b34.01010102.06010104.06100000", 0xffff,
                     "MXFInterop_GenericDescriptor_SubDescriptors", TagKind::Dynamic, UlStandard::Interop),
    detail::Property("SmpteSubDescriptors", "060e2b34.01010109.06010104.06100000", 0xffff,
                     "GenericDescriptor_SubDescriptors", TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("Rsize", "060e2b34.0101010a.04010603.01000000", 0xfffe, "JPEG2000PictureSubDescriptor_Rsize",
                     TagKind::Dynamic),
    detail::Property("Xsize", "060e2b34.0101010a.04010603.02000000", 0xfffd, "JPEG2000PictureSubDescriptor_Xsize",
                     TagKind::Dynamic),
    detail::Property("Ysize", "060e2b34.0101010a.04010603.03000000", 0xfffc, "JPEG2000PictureSubDescriptor_Ysize",
                     TagKind::Dynamic),
    detail::Property("XOsize", "060e2b34.0101010a.04010603.04000000", 0xfffb, "JPEG2000PictureSubDescriptor_XOsize",
                     TagKind::Dynamic),
    detail::Property("YOsize", "060e2b34.0101010a.04010603.05000000", 0xfffa, "JPEG2000PictureSubDescriptor_YOsize",
                     TagKind::Dynamic),
    detail::Property("XTsize", "060e2b34.0101010a.04010603.06000000", 0xfff9, "JPEG2000PictureSubDescriptor_XTsize",
                     TagKind::Dynamic),
    detail::Property("YTsize", "060e2b34.0101010a.04010603.07000000", 0xfff8, "JPEG2000PictureSubDescriptor_YTsize",
                     TagKind::Dynamic),
    detail::Property("XTOsize", "060e2b34.0101010a.04010603.08000000", 0xfff7, "JPEG2000PictureSubDescriptor_XTOsize",
                     TagKind::Dynamic),
    detail::Property("YTOsize", "060e2b34.0101010a.04010603.09000000", 0xfff6, "JPEG2000PictureSubDescriptor_YTOsize",
                     TagKind::Dynamic),
    detail::Property("Csize", "060e2b34.0101010a.04010603.0a000000", 0xfff5, "JPEG2000PictureSubDescriptor_Csize",
                     TagKind::Dynamic),
    detail::Property("PictureComponentSizing", "060e2b34.0101010a.04010603.0b000000", 0xfff4,
                     "JPEG2000PictureSubDescriptor_PictureComponentSizing", TagKind::Dynamic),
    detail::Property("CodingStyleDefault", "060e2b34.0101010a.04010603.0c000000", 0xfff3,
                     "JPEG2000PictureSubDescriptor_CodingStyleDefault", TagKind::Dynamic),
    detail::Property("QuantizationDefault", "060e2b34.0101010a.04010603.0d000000", 0xfff2,
                     "JPEG2000PictureSubDescriptor_QuantizationDefault", TagKind::Dynamic),
    // The multichannel audio label sets' items (SMPTE 377-4 6): SMPTE files only.
    detail::Property("McaLabelDictionaryId", "060e2b34.0101010e.01030701.01000000", 0xfff1,
                     "MCALabelSubDescriptor_MCALabelDictionaryID", TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("McaLinkId", "060e2b34.0101010e.01030701.05000000", 0xfff0, "MCALabelSubDescriptor_MCALinkID",
                     TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("McaTagSymbol", "060e2b34.0101010e.01030701.02000000", 0xffef,
                     "MCALabelSubDescriptor_MCATagSymbol", TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("McaTagName", "060e2b34.0101010e.01030701.03000000", 0xffee, "MCALabelSubDescriptor_MCATagName",
                     TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("McaChannelId", "060e2b34.0101010e.0103040a.00000000", 0xffed,
                     "MCALabelSubDescriptor_MCAChannelID", TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("Rfc5646SpokenLanguage", "060e2b34.0101010d.03010102.03150000", 0xffec,
                     "MCALabelSubDescriptor_RFC5646SpokenLanguage", TagKind::Dynamic, UlStandard::Smpte),
    detail::Property("SoundfieldGroupLinkId", "060e2b34.0101010e.01030701.06000000", 0xffeb,
                     "AudioChannelLabelSubDescriptor_SoundfieldGroupLinkID", TagKind::Dynamic, UlStandard::Smpte),
};

/// The entry named `name`; a name that is not in the table does not compile.
consteval const UlEntry& DictionaryEntry(std::string_view name) {
    for (const UlEntry& entry : kDictionary) {
        if (entry.name == name) {
            return entry;
        }
    }
    throw "no dictionary entry of that name";
}

/// True when `ul` is `entry`'s UL under the entry's match mode.
bool Matches(const UlEntry& entry, const Ul& ul);

/// The entry that `ul` matches, or nullptr.
const UlEntry* FindEntry(const Ul& ul);

/// The property entry with this fixed (static) local tag, or nullptr. A dynamic tag means what the
/// file's Primer says.
const UlEntry* FindProperty(std::uint16_t localTag);

/// The UL written as four dot-separated groups of 8 hexadecimal digits.
std::string FormatUl(const Ul& ul);

/// Named references into kDictionary.
namespace dict {
#define VANTREL_MXF_ENTRY(name) inline constexpr const UlEntry& name = DictionaryEntry(#name)
VANTREL_MXF_ENTRY(OpenHeader);
VANTREL_MXF_ENTRY(ClosedCompleteHeader);
VANTREL_MXF_ENTRY(ClosedCompleteBody);
VANTREL_MXF_ENTRY(CompleteFooter);
VANTREL_MXF_ENTRY(Primer);
VANTREL_MXF_ENTRY(RandomIndexPack);
VANTREL_MXF_ENTRY(KlvFill);
VANTREL_MXF_ENTRY(Preface);
VANTREL_MXF_ENTRY(Identification);
VANTREL_MXF_ENTRY(ContentStorage);
VANTREL_MXF_ENTRY(EssenceContainerData);
VANTREL_MXF_ENTRY(MaterialPackage);
VANTREL_MXF_ENTRY(SourcePackage);
VANTREL_MXF_ENTRY(Track);
VANTREL_MXF_ENTRY(Sequence);
VANTREL_MXF_ENTRY(TimecodeComponent);
VANTREL_MXF_ENTRY(SourceClip);
VANTREL_MXF_ENTRY(RgbaEssenceDescriptor);
VANTREL_MXF_ENTRY(WaveAudioDescriptor);
VANTREL_MXF_ENTRY(Jpeg2000PictureSubDescriptor);
VANTREL_MXF_ENTRY(IndexTableSegment);
VANTREL_MXF_ENTRY(AudioChannelLabelSubDescriptor);
VANTREL_MXF_ENTRY(SoundfieldGroupLabelSubDescriptor);
VANTREL_MXF_ENTRY(Jpeg2000Essence);
VANTREL_MXF_ENTRY(WaveEssence);
VANTREL_MXF_ENTRY(InteropOpAtom);
VANTREL_MXF_ENTRY(SmpteOpAtom);
VANTREL_MXF_ENTRY(GenericContainerMultipleMappings);
VANTREL_MXF_ENTRY(Jpeg2000FrameWrapping);
VANTREL_MXF_ENTRY(WaveFrameWrapping);
VANTREL_MXF_ENTRY(Jpeg2000Coding2k);
VANTREL_MXF_ENTRY(Jpeg2000Coding4k);
VANTREL_MXF_ENTRY(PictureDataDefinition);
VANTREL_MXF_ENTRY(SoundDataDefinition);
VANTREL_MXF_ENTRY(TimecodeDataDefinition);
VANTREL_MXF_ENTRY(ChannelConfiguration4);
VANTREL_MXF_ENTRY(Soundfield51);
VANTREL_MXF_ENTRY(Soundfield71Ds);
VANTREL_MXF_ENTRY(ChannelL);
VANTREL_MXF_ENTRY(ChannelR);
VANTREL_MXF_ENTRY(ChannelC);
VANTREL_MXF_ENTRY(ChannelLfe);
VANTREL_MXF_ENTRY(ChannelLs);
VANTREL_MXF_ENTRY(ChannelRs);
VANTREL_MXF_ENTRY(ChannelLss);
VANTREL_MXF_ENTRY(ChannelRss);
VANTREL_MXF_ENTRY(ChannelLrs);
VANTREL_MXF_ENTRY(ChannelRrs);
VANTREL_MXF_ENTRY(UmidPrefix);
VANTREL_MXF_ENTRY(InstanceUid);
VANTREL_MXF_ENTRY(DataDefinition);
VANTREL_MXF_ENTRY(Duration);
VANTREL_MXF_ENTRY(StructuralComponents);
VANTREL_MXF_ENTRY(SourcePackageId);
VANTREL_MXF_ENTRY(SourceTrackId);
VANTREL_MXF_ENTRY(StartPosition);
VANTREL_MXF_ENTRY(StartTimecode);
VANTREL_MXF_ENTRY(RoundedTimecodeBase);
VANTREL_MXF_ENTRY(DropFrame);
VANTREL_MXF_ENTRY(Packages);
VANTREL_MXF_ENTRY(EssenceContainerDataSets);
VANTREL_MXF_ENTRY(LinkedPackageUid);
VANTREL_MXF_ENTRY(SampleRate);
VANTREL_MXF_ENTRY(ContainerDuration);
VANTREL_MXF_ENTRY(EssenceContainer);
VANTREL_MXF_ENTRY(LinkedTrackId);
VANTREL_MXF_ENTRY(PictureEssenceCoding);
VANTREL_MXF_ENTRY(StoredHeight);
VANTREL_MXF_ENTRY(StoredWidth);
VANTREL_MXF_ENTRY(FrameLayout);
VANTREL_MXF_ENTRY(AspectRatio);
VANTREL_MXF_ENTRY(PixelLayout);
VANTREL_MXF_ENTRY(ComponentMaxRef);
VANTREL_MXF_ENTRY(ComponentMinRef);
VANTREL_MXF_ENTRY(LastModifiedDate);
VANTREL_MXF_ENTRY(PrefaceContentStorage);
VANTREL_MXF_ENTRY(PrefaceVersion);
VANTREL_MXF_ENTRY(Identifications);
VANTREL_MXF_ENTRY(ObjectModelVersion);
VANTREL_MXF_ENTRY(PrimaryPackage);
VANTREL_MXF_ENTRY(OperationalPattern);
VANTREL_MXF_ENTRY(EssenceContainers);
VANTREL_MXF_ENTRY(DmSchemes);
VANTREL_MXF_ENTRY(CompanyName);
VANTREL_MXF_ENTRY(ProductName);
VANTREL_MXF_ENTRY(IdentificationProductVersion);
VANTREL_MXF_ENTRY(VersionString);
VANTREL_MXF_ENTRY(ProductUid);
VANTREL_MXF_ENTRY(ModificationDate);
VANTREL_MXF_ENTRY(ToolkitVersion);
VANTREL_MXF_ENTRY(Platform);
VANTREL_MXF_ENTRY(ThisGenerationUid);
VANTREL_MXF_ENTRY(QuantizationBits);
VANTREL_MXF_ENTRY(Locked);
VANTREL_MXF_ENTRY(AudioSamplingRate);
VANTREL_MXF_ENTRY(ChannelCount);
VANTREL_MXF_ENTRY(AvgBps);
VANTREL_MXF_ENTRY(BlockAlign);
VANTREL_MXF_ENTRY(ChannelAssignment);
VANTREL_MXF_ENTRY(EditUnitByteCount);
VANTREL_MXF_ENTRY(IndexSid);
VANTREL_MXF_ENTRY(BodySid);
VANTREL_MXF_ENTRY(SliceCount);
VANTREL_MXF_ENTRY(DeltaEntryArray);
VANTREL_MXF_ENTRY(IndexEntryArray);
VANTREL_MXF_ENTRY(IndexEditRate);
VANTREL_MXF_ENTRY(IndexStartPosition);
VANTREL_MXF_ENTRY(IndexDuration);
VANTREL_MXF_ENTRY(PosTableCount);
VANTREL_MXF_ENTRY(PackageUid);
VANTREL_MXF_ENTRY(PackageName);
VANTREL_MXF_ENTRY(Tracks);
VANTREL_MXF_ENTRY(PackageModifiedDate);
VANTREL_MXF_ENTRY(PackageCreationDate);
VANTREL_MXF_ENTRY(Descriptor);
VANTREL_MXF_ENTRY(TrackId);
VANTREL_MXF_ENTRY(TrackName);
VANTREL_MXF_ENTRY(TrackSequence);
VANTREL_MXF_ENTRY(TrackNumber);
VANTREL_MXF_ENTRY(EditRate);
VANTREL_MXF_ENTRY(Origin);
VANTREL_MXF_ENTRY(InteropSubDescriptors);
VANTREL_MXF_ENTRY(SmpteSubDescriptors);
VANTREL_MXF_ENTRY(Rsize);
VANTREL_MXF_ENTRY(Xsize);
VANTREL_MXF_ENTRY(Ysize);
VANTREL_MXF_ENTRY(XOsize);
VANTREL_MXF_ENTRY(YOsize);
VANTREL_MXF_ENTRY(XTsize);
VANTREL_MXF_ENTRY(YTsize);
VANTREL_MXF_ENTRY(XTOsize);
VANTREL_MXF_ENTRY(YTOsize);
VANTREL_MXF_ENTRY(Csize);
VANTREL_MXF_ENTRY(PictureComponentSizing);
VANTREL_MXF_ENTRY(CodingStyleDefault);
VANTREL_MXF_ENTRY(QuantizationDefault);
VANTREL_MXF_ENTRY(McaLabelDictionaryId);
VANTREL_MXF_ENTRY(McaLinkId);
VANTREL_MXF_ENTRY(McaTagSymbol);
VANTREL_MXF_ENTRY(McaTagName);
VANTREL_MXF_ENTRY(McaChannelId);
VANTREL_MXF_ENTRY(Rfc5646SpokenLanguage);
VANTREL_MXF_ENTRY(SoundfieldGroupLinkId);
#undef VANTREL_MXF_ENTRY
}  // namespace dict

/// The entries in which the two standards' track files differ, one table per standard: asdcplib's
/// Interop and SMPTE dictionaries differ in these alone for what we write. Writers take them from
/// here, by the standard they are given.
struct StandardEntries {
    base::Standard standard;
    const UlEntry& operationalPattern;  ///< OP-Atom, in the header, body and footer packs and the Preface
    const UlEntry& subDescriptors;      ///< the descriptors' list of sub-descriptors
};

inline constexpr StandardEntries kInteropEntries{base::Standard::Interop, dict::InteropOpAtom,
                                                 dict::InteropSubDescriptors};
inline constexpr StandardEntries kSmpteEntries{base::Standard::Smpte, dict::SmpteOpAtom, dict::SmpteSubDescriptors};

// Each table's entries are its standard's own: the other standard's files do not use them.
consteval bool EntriesBelongTo(const StandardEntries& entries) {
    const base::Standard other =
        entries.standard == base::Standard::Smpte ? base::Standard::Interop : base::Standard::Smpte;
    for (const UlEntry* entry : {&entries.operationalPattern, &entries.subDescriptors}) {
        if (!UsedBy(*entry, entries.standard) || UsedBy(*entry, other)) {
            return false;
        }
    }
    return true;
}
static_assert(EntriesBelongTo(kInteropEntries) && EntriesBelongTo(kSmpteEntries));

constexpr const StandardEntries& EntriesFor(base::Standard standard) {
    return standard == base::Standard::Smpte ? kSmpteEntries : kInteropEntries;
}

/// The standard whose OP-Atom label `operationalPattern` is (all 16 bytes, as asdcplib tells the two
/// apart), or nothing for any other pattern.
std::optional<base::Standard> StandardOfOperationalPattern(const Ul& operationalPattern);

}  // namespace vantrel::mxf
