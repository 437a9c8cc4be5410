// The Interop composition playlist (PROTO-ASDCP-CPL-20040511).
#include "packaging/CplDocument.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "packaging/DocumentValues.h"
#include "packaging/Identifiers.h"

namespace vantrel::packaging {
namespace {

// Id, AnnotationText, EditRate, IntrinsicDuration, EntryPoint and Duration of a track asset.
void AppendTrackAsset(XmlElement asset, const base::Uuid& id, const std::wstring& fileName, const std::string& editRate,
                      std::int64_t intrinsicDuration, std::int64_t duration) {
    asset.Append("Id", UrnText(id));
    asset.Append("AnnotationText", fileName);
    asset.Append("EditRate", editRate);
    asset.Append("IntrinsicDuration", std::to_string(intrinsicDuration));
    asset.Append("EntryPoint", "0");
    asset.Append("Duration", std::to_string(duration));
}

}  // namespace

CplDocument::CplDocument(const base::Uuid& cplId, const packaging::PackageInfo& package,
                         const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                         const PackagingSources& sources)
    : InteropDocument(kCplNamespace, "CompositionPlaylist", sources) {
    XmlElement root = Root();
    AppendId(cplId);
    root.Append("AnnotationText", package.title);
    AppendIssue();
    root.Append("ContentTitleText", package.title);
    root.Append("ContentKind", "Feature");
    root.Append("ContentVersion").Append("LabelText", "1.0");
    root.Append("RatingList");
    XmlElement reel = root.Append("ReelList").Append("Reel");
    reel.Append("Id", UrnText(Sources().newUuid()));
    XmlElement assets = reel.Append("AssetList");

    const std::int64_t pictureDuration = picture.duration;
    const std::int64_t soundDuration = sound.duration;
    const bool bothKinds = !package.pictureTracks.empty() && !package.soundTracks.empty();
    const std::int64_t common = std::min(pictureDuration, soundDuration);

    const std::string pictureRate = RateText(picture.editRateNumerator, picture.editRateDenominator);
    for (const auto& [id, fileName] : package.pictureTracks) {
        XmlElement asset = assets.Append("MainPicture");
        AppendTrackAsset(asset, id, fileName, pictureRate, pictureDuration, bothKinds ? common : pictureDuration);
        asset.Append("FrameRate", pictureRate);
        asset.Append("ScreenAspectRatio", ScreenAspectRatioText(picture.aspectRatio));
    }
    const std::string soundRate = RateText(sound.editRateNumerator, sound.editRateDenominator);
    for (const auto& [id, fileName] : package.soundTracks) {
        AppendTrackAsset(assets.Append("MainSound"), id, fileName, soundRate, soundDuration,
                         bothKinds ? common : soundDuration);
    }
}

}  // namespace vantrel::packaging
