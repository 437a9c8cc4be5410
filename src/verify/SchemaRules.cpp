// SMPTE ST 429-9 (asset map and volume index), ST 429-8 (packing list), ST 429-7 (composition
// playlist) and ST 429-16 (its composition metadata), as their schemas have them.
#include "verify/SchemaRules.h"

#include <algorithm>
#include <array>

namespace vantrel::verify {

namespace {

using F = ValueForm;

constexpr std::string_view kMeta = kCompositionMetadataNamespace;
constexpr std::string_view kSignature = "http://www.w3.org/2000/09/xmldsig#";

constexpr ElementRule Required(std::string_view name, ValueForm form = F::Text) { return {name, form}; }
constexpr ElementRule Optional(std::string_view name, ValueForm form = F::Text) { return {name, form, 0}; }
constexpr ElementRule Meta(std::string_view name, ValueForm form = F::Text, std::uint8_t minOccurs = 1) {
    return {name, form, minOccurs, false, {}, kMeta};
}
constexpr ElementRule List(std::string_view name, std::span<const ElementRule> children, std::uint8_t minOccurs = 1,
                           bool repeats = false) {
    return {name, F::Elements, minOccurs, repeats, children};
}

// ST 429-9.
constexpr ElementRule kChunk[] = {Required("Path"), Optional("VolumeIndex", F::PositiveInteger),
                                  Optional("Offset", F::NonNegativeInteger), Optional("Length", F::PositiveInteger)};
constexpr ElementRule kChunkList[] = {List("Chunk", kChunk, 1, true)};
constexpr ElementRule kMapAsset[] = {Required("Id", F::Uuid), Optional("AnnotationText"),
                                     Optional("PackingList", F::Boolean), List("ChunkList", kChunkList)};
constexpr ElementRule kMapAssets[] = {List("Asset", kMapAsset, 1, true)};
constexpr ElementRule kAssetMapChildren[] = {Required("Id", F::Uuid),
                                             Optional("AnnotationText"),
                                             Required("Creator"),
                                             Required("VolumeCount", F::PositiveInteger),
                                             Required("IssueDate", F::DateTime),
                                             Required("Issuer"),
                                             List("AssetList", kMapAssets)};
constexpr ElementRule kAssetMap = List("AssetMap", kAssetMapChildren);

constexpr ElementRule kVolumeIndexChildren[] = {Required("Index", F::PositiveInteger)};
constexpr ElementRule kVolumeIndex = List("VolumeIndex", kVolumeIndexChildren);

// The signature the two signed documents may end with.
constexpr ElementRule kSigner = Optional("Signer", F::Anything);
constexpr ElementRule kDigitalSignature{"Signature", F::Anything, 0, false, {}, kSignature};

// ST 429-8. The Hash is checked as the SHA-1 digest it must be, beyond the schema's base64.
constexpr ElementRule kPackedAsset[] = {Required("Id", F::Uuid), Optional("AnnotationText"),
                                        Required("Hash"),        Required("Size", F::PositiveInteger),
                                        Required("Type"),        Optional("OriginalFileName")};
constexpr ElementRule kPackedAssets[] = {List("Asset", kPackedAsset, 1, true)};
constexpr ElementRule kPackingListChildren[] = {Required("Id", F::Uuid),
                                                Optional("AnnotationText"),
                                                Optional("IconId", F::Uuid),
                                                Required("IssueDate", F::DateTime),
                                                Required("Issuer"),
                                                Required("Creator"),
                                                Optional("GroupId", F::Uuid),
                                                List("AssetList", kPackedAssets),
                                                kSigner,
                                                kDigitalSignature};
constexpr ElementRule kPackingList = List("PackingList", kPackingListChildren);

// ST 429-7. Every reel asset begins as its GenericAssetType does.
constexpr std::array<ElementRule, 6> kGenericAsset{
    Required("Id", F::Uuid),           Optional("AnnotationText"),
    Required("EditRate", F::Rational), Required("IntrinsicDuration", F::Long),
    Optional("EntryPoint", F::Long),   Optional("Duration", F::Long)};
template <std::size_t N>
constexpr std::array<ElementRule, kGenericAsset.size() + N> GenericAssetWith(const ElementRule (&own)[N]) {
    std::array<ElementRule, kGenericAsset.size() + N> all{};
    std::copy(kGenericAsset.begin(), kGenericAsset.end(), all.begin());
    std::copy(std::begin(own), std::end(own), all.begin() + kGenericAsset.size());
    return all;
}

constexpr ElementRule kMarker[] = {Required("Label"), Optional("AnnotationText"),
                                   Required("Offset", F::NonNegativeInteger)};
constexpr ElementRule kMarkers[] = {List("Marker", kMarker, 0, true)};
constexpr auto kMarkerAsset = GenericAssetWith({List("MarkerList", kMarkers)});
constexpr auto kPictureAsset =
    GenericAssetWith({Optional("KeyId", F::Uuid), Optional("Hash"), Required("FrameRate", F::Rational),
                      Required("ScreenAspectRatio", F::Rational)});
constexpr auto kSoundAsset =
    GenericAssetWith({Optional("KeyId", F::Uuid), Optional("Hash"), Optional("Language", F::Language)});

// ST 429-16.
constexpr ElementRule kArea[] = {Meta("Width", F::PositiveInteger), Meta("Height", F::PositiveInteger)};
constexpr ElementRule kProperty[] = {Meta("Name"), Meta("Value")};
constexpr ElementRule kProperties[] = {{"Property", F::Elements, 1, true, kProperty, kMeta}};
constexpr ElementRule kExtension[] = {Meta("Name"), {"PropertyList", F::Elements, 0, false, kProperties, kMeta}};
constexpr ElementRule kExtensions[] = {{"ExtensionMetadata", F::Elements, 0, true, kExtension, kMeta, true, "scope"}};
constexpr ElementRule kContentVersion[] = {Required("Id"), Required("LabelText")};
constexpr ElementRule kAlternateVersions[] = {List("ContentVersion", kContentVersion, 1, true)};
constexpr auto kCompositionMetadata = GenericAssetWith({
    Meta("FullContentTitleText"),
    Meta("ReleaseTerritory", F::Text, 0),
    Meta("VersionNumber", F::NonNegativeInteger, 0),
    Meta("Chain", F::Text, 0),
    Meta("Distributor", F::Text, 0),
    Meta("Facility", F::Text, 0),
    ElementRule{"AlternateContentVersionList", F::Elements, 0, false, kAlternateVersions, kMeta},
    Meta("Luminance", F::Text, 0),
    Meta("MainSoundConfiguration"),
    Meta("MainSoundSampleRate", F::Rational),
    ElementRule{"MainPictureStoredArea", F::Elements, 1, false, kArea, kMeta},
    ElementRule{"MainPictureActiveArea", F::Elements, 1, false, kArea, kMeta},
    Meta("MainSubtitleLanguageList", F::Text, 0),
    ElementRule{"ExtensionMetadataList", F::Elements, 0, false, kExtensions, kMeta},
});

// The reel's assets end with those of other namespaces; the composition metadata is the one checked.
constexpr ElementRule kReelAssets[] = {
    {"MainMarkers", F::Elements, 0, false, kMarkerAsset},
    {"MainPicture", F::Elements, 0, false, kPictureAsset},
    {"MainSound", F::Elements, 0, false, kSoundAsset},
    {"MainSubtitle", F::Elements, 0, false, kSoundAsset},
    {"CompositionMetadataAsset", F::Elements, 0, false, kCompositionMetadata, kMeta, true},
};
constexpr ElementRule kReel[] = {
    Required("Id", F::Uuid), Optional("AnnotationText"), {"AssetList", F::Elements, 1, false, kReelAssets, {}, true}};
constexpr ElementRule kReels[] = {List("Reel", kReel, 1, true)};
constexpr ElementRule kRating[] = {Required("Agency"), Required("Label")};
constexpr ElementRule kRatings[] = {List("Rating", kRating, 0, true)};
constexpr ElementRule kPlaylistChildren[] = {Required("Id", F::Uuid),
                                             Optional("AnnotationText"),
                                             Optional("IconId", F::Uuid),
                                             Required("IssueDate", F::DateTime),
                                             Optional("Issuer"),
                                             Optional("Creator"),
                                             Required("ContentTitleText"),
                                             Required("ContentKind"),
                                             List("ContentVersion", kContentVersion),
                                             List("RatingList", kRatings),
                                             List("ReelList", kReels),
                                             kSigner,
                                             kDigitalSignature};
constexpr ElementRule kPlaylist = List("CompositionPlaylist", kPlaylistChildren);

}  // namespace

const ElementRule* SchemaOf(base::Standard standard, DocumentKind kind) {
    if (standard != base::Standard::Smpte) {
        return nullptr;
    }
    switch (kind) {
        case DocumentKind::AssetMap:
            return &kAssetMap;
        case DocumentKind::VolumeIndex:
            return &kVolumeIndex;
        case DocumentKind::PackingList:
            return &kPackingList;
        case DocumentKind::CompositionPlaylist:
            return &kPlaylist;
    }
    return nullptr;
}

}  // namespace vantrel::verify
