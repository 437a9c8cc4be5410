// The composition playlist: Interop (PROTO-ASDCP-CPL-20040511) and SMPTE (ST 429-7), with the
// SMPTE composition metadata of ST 429-16 and the application profile of SMPTE RDD 52 (Bv2.1).
#include "packaging/CplDocument.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "packaging/DocumentValues.h"
#include "packaging/Identifiers.h"

namespace vantrel::packaging {
namespace {

constexpr XmlNamespace kMetadata{"http://www.smpte-ra.org/schemas/429-16/2014/CPL-Metadata", "meta"};
constexpr std::string_view kVersionLabel = "1.0";

// Id, AnnotationText, EditRate, IntrinsicDuration, EntryPoint and Duration of a track asset, then
// its Hash when the standard's form carries one.
void AppendTrackAsset(XmlElement asset, const base::Uuid& id, const std::wstring& fileName, const std::string& editRate,
                      std::int64_t intrinsicDuration, std::int64_t duration, PackageDigests* digests) {
    asset.Append("Id", UrnText(id));
    asset.Append("AnnotationText", fileName);
    asset.Append("EditRate", editRate);
    asset.Append("IntrinsicDuration", std::to_string(intrinsicDuration));
    asset.Append("EntryPoint", "0");
    asset.Append("Duration", std::to_string(duration));
    if (digests != nullptr) {
        asset.Append("Hash", digests->Of(fileName).hash);
    }
}

// The composition's markers that lie within a reel of the given length, in the order of their
// edit units, with FFOC and LFOC added where absent: FFOC at edit unit 1 (the first edit unit of a
// one-unit reel), which is where the Bv2.1 profile (and the readers that check it) expect it, LFOC
// at the last edit unit.
std::vector<ReelMarker> MarkersOfReel(const std::vector<ReelMarker>& markers, std::int64_t duration) {
    std::vector<ReelMarker> inside;
    for (const ReelMarker& marker : markers) {
        if (marker.frame >= 0 && marker.frame < duration) {
            inside.push_back(marker);
        }
    }
    const auto absent = [&inside](std::string_view label) {
        return std::none_of(inside.begin(), inside.end(), [label](const ReelMarker& m) { return m.label == label; });
    };
    if (absent("FFOC")) {
        inside.push_back({"FFOC", std::min<std::int64_t>(1, duration - 1)});
    }
    if (absent("LFOC")) {
        inside.push_back({"LFOC", duration - 1});
    }
    std::stable_sort(inside.begin(), inside.end(),
                     [](const ReelMarker& a, const ReelMarker& b) { return a.frame < b.frame; });
    return inside;
}

// Builds the body of one playlist: everything after ContentKind.
class PlaylistBody {
public:
    PlaylistBody(const PackageInfo& package, const PictureTrackInfo& picture, const SoundTrackInfo& sound,
                 PackageDigests& digests, const DocumentTable& table, const PackagingSources& sources)
        : _package(package),
          _picture(picture),
          _sound(sound),
          _digests(digests),
          _table(table),
          _sources(sources),
          _bothKinds(!package.pictureTracks.empty() && !package.soundTracks.empty()),
          _common(std::min<std::int64_t>(picture.duration, sound.duration)) {}

    void Append(XmlElement root) {
        AppendContentVersion(root.Append("ContentVersion"));
        root.Append("RatingList");
        XmlElement reel = root.Append("ReelList").Append("Reel");
        reel.Append("Id", UrnText(_sources.newUuid()));
        AppendReelAssets(reel.Append("AssetList"));
    }

private:
    void AppendContentVersion(XmlElement version) {
        switch (_table.standard) {
            case base::Standard::Interop:
                break;
            case base::Standard::Smpte:
                version.Append("Id", UrnText(_sources.newUuid()));
                break;
        }
        version.Append("LabelText", kVersionLabel);
    }

    // Interop writes the track files alone; SMPTE adds the markers before them, the digests and
    // the sound's language within them, and the composition metadata after them.
    void AppendReelAssets(XmlElement assets) {
        switch (_table.standard) {
            case base::Standard::Interop:
                AppendPictures(assets, nullptr);
                AppendSounds(assets, nullptr, {});
                return;
            case base::Standard::Smpte:
                if (ReelDuration() > 0) {
                    AppendMarkers(assets.Append("MainMarkers"));
                }
                AppendPictures(assets, &_digests);
                AppendSounds(assets, &_digests, _package.composition.audioLanguage);
                if (!_package.pictureTracks.empty()) {
                    AppendCompositionMetadata(assets.Append(kMetadata, "CompositionMetadataAsset"));
                }
                return;
        }
    }

    void AppendPictures(XmlElement assets, PackageDigests* digests) {
        const std::int64_t duration = _picture.duration;
        const std::string rate = RateText(_picture.editRateNumerator, _picture.editRateDenominator);
        for (const auto& [id, fileName] : _package.pictureTracks) {
            XmlElement asset = assets.Append("MainPicture");
            AppendTrackAsset(asset, id, fileName, rate, duration, _bothKinds ? _common : duration, digests);
            asset.Append("FrameRate", rate);
            asset.Append("ScreenAspectRatio", _table.screenAspectRatio(_picture));
        }
    }

    void AppendSounds(XmlElement assets, PackageDigests* digests, const std::string& language) {
        const std::int64_t duration = _sound.duration;
        const std::string rate = RateText(_sound.editRateNumerator, _sound.editRateDenominator);
        for (const auto& [id, fileName] : _package.soundTracks) {
            XmlElement asset = assets.Append("MainSound");
            AppendTrackAsset(asset, id, fileName, rate, duration, _bothKinds ? _common : duration, digests);
            if (!language.empty()) {
                asset.Append("Language", language);
            }
        }
    }

    void AppendMarkers(XmlElement asset) {
        const std::int64_t duration = ReelDuration();
        asset.Append("Id", UrnText(_sources.newUuid()));
        asset.Append("EditRate", ReelEditRate());
        asset.Append("IntrinsicDuration", std::to_string(duration));
        asset.Append("EntryPoint", "0");
        asset.Append("Duration", std::to_string(duration));
        XmlElement list = asset.Append("MarkerList");
        for (const ReelMarker& marker : MarkersOfReel(_package.composition.markers, duration)) {
            XmlElement element = list.Append("Marker");
            element.Append("Label", marker.label);
            element.Append("Offset", std::to_string(marker.frame));
        }
    }

    // ST 429-16: what a reader needs to know of the composition without opening its track files;
    // the ExtensionMetadata names the application profile as RDD 52 asks.
    void AppendCompositionMetadata(XmlElement asset) {
        const std::wstring& fullTitle =
            _package.composition.fullTitle.empty() ? _package.title : _package.composition.fullTitle;
        asset.Append("Id", UrnText(_sources.newUuid()));
        asset.Append("EditRate", ReelEditRate());
        asset.Append("IntrinsicDuration", std::to_string(ReelDuration()));
        asset.Append(kMetadata, "FullContentTitleText", fullTitle);
        asset.Append(kMetadata, "VersionNumber", "1");
        asset.Append(kMetadata, "MainSoundConfiguration",
                     _package.soundTracks.empty() ? std::string() : MainSoundConfigurationText(_sound.channelCount));
        asset.Append(kMetadata, "MainSoundSampleRate",
                     _package.soundTracks.empty() ? RateText(48000, 1)
                                                  : RateText(_sound.sampleRateNumerator, _sound.sampleRateDenominator));
        for (const char* area : {"MainPictureStoredArea", "MainPictureActiveArea"}) {
            XmlElement size = asset.Append(kMetadata, area);
            size.Append(kMetadata, "Width", std::to_string(_picture.width));
            size.Append(kMetadata, "Height", std::to_string(_picture.height));
        }
        XmlElement extension = asset.Append(kMetadata, "ExtensionMetadataList").Append(kMetadata, "ExtensionMetadata");
        extension.SetAttribute("scope", "http://isdcf.com/ns/cplmd/app");
        extension.Append(kMetadata, "Name", "Application");
        XmlElement property = extension.Append(kMetadata, "PropertyList").Append(kMetadata, "Property");
        property.Append(kMetadata, "Name", "DCP Constraints Profile");
        property.Append(kMetadata, "Value", "SMPTE-RDD-52:2020-Bv2.1");
    }

    std::int64_t ReelDuration() const {
        if (_bothKinds) {
            return _common;
        }
        return _package.pictureTracks.empty() ? _sound.duration : std::int64_t{_picture.duration};
    }

    std::string ReelEditRate() const {
        return _package.pictureTracks.empty() ? RateText(_sound.editRateNumerator, _sound.editRateDenominator)
                                              : RateText(_picture.editRateNumerator, _picture.editRateDenominator);
    }

    const PackageInfo& _package;
    const PictureTrackInfo& _picture;
    const SoundTrackInfo& _sound;
    PackageDigests& _digests;
    const DocumentTable& _table;
    const PackagingSources& _sources;
    const bool _bothKinds;
    const std::int64_t _common;
};

}  // namespace

CplDocument::CplDocument(const base::Uuid& cplId, const packaging::PackageInfo& package,
                         const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                         PackageDigests& digests, const PackagingSources& sources)
    : PackageDocument(DocumentTableOf(package.composition.standard).cplNamespace, "CompositionPlaylist",
                      DocumentTableOf(package.composition.standard), sources) {
    XmlElement root = Root();
    AppendId(cplId);
    root.Append("AnnotationText", package.title);
    AppendIssue();
    root.Append("ContentTitleText", package.title);
    root.Append("ContentKind", Table().ContentKindText(package.composition.kind));
    PlaylistBody(package, picture, sound, digests, Table(), Sources()).Append(root);
}

}  // namespace vantrel::packaging
