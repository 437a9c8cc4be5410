// SMPTE RDD 52:2020, the Bv2.1 application profile of SMPTE DCPs: 7.1 (pictures), 8.1 (titles),
// 8.3 (markers), 8.4 (hashes) and 8.6 (composition metadata and its extension).
#include "verify/ProfileCheck.h"

#include <algorithm>
#include <set>
#include <string>

#include "verify/ReelTracks.h"

namespace vantrel::verify {

namespace {

constexpr std::string_view kApplicationScope = "http://isdcf.com/ns/cplmd/app";
constexpr std::string_view kProfileValue = "SMPTE-RDD-52:2020-Bv2.1";

struct Container {
    std::uint32_t width;
    std::uint32_t height;
};
// Flat and Scope at 2K and 4K.
constexpr Container kAllowedContainers[] = {{1998, 1080}, {2048, 858}, {3996, 2160}, {4096, 1716}};

std::string SizeText(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

class ProfileReview {
public:
    ProfileReview(const CompositionPlaylist& playlist, const std::vector<PackingList>& lists,
                  const TrackFilesById& files, Findings& findings)
        : _playlist(playlist), _lists(lists), _files(files), _findings(findings) {}

    void Run() {
        CheckTitles();
        std::set<std::string> pictures;
        for (const PlaylistReel& reel : _playlist.reels) {
            const ReelTracks tracks = TracksOf(reel, _files);
            if (tracks.pictureResult != nullptr && pictures.insert(tracks.pictureResult->name).second) {
                CheckPicture(*tracks.pictureResult);
            }
            for (const PlaylistTrack& track : reel.tracks) {
                if (!track.hash) {
                    _findings.Profile(NoteCode::MissingPlaylistHash, _playlist.file,
                                      std::string(track.picture ? "MainPicture" : "MainSound") + " urn:uuid:" +
                                          track.id + " has no Hash; the Bv2.1 profile asks the playlist for it");
                }
            }
        }
        CheckMarkers();
        CheckMetadata();
    }

private:
    void CheckTitles() {
        if (!_playlist.annotationText) {
            _findings.Profile(NoteCode::MismatchedTitle, _playlist.file,
                              "the playlist has no AnnotationText; the Bv2.1 profile asks for one, its "
                              "ContentTitleText '" +
                                  _playlist.contentTitle + "'");
        } else if (*_playlist.annotationText != _playlist.contentTitle) {
            _findings.Profile(NoteCode::MismatchedTitle, _playlist.file,
                              "the playlist's AnnotationText is '" + *_playlist.annotationText +
                                  "'; the Bv2.1 profile asks for its ContentTitleText '" + _playlist.contentTitle +
                                  "'");
        }
        for (const PackingList& list : _lists) {
            const bool holds = std::any_of(list.assets.begin(), list.assets.end(),
                                           [this](const PackingListAsset& asset) { return asset.id == _playlist.id; });
            if (holds && list.annotationText && *list.annotationText != _playlist.contentTitle) {
                _findings.Profile(NoteCode::MismatchedTitle, list.file,
                                  "the packing list's AnnotationText is '" + *list.annotationText +
                                      "'; the Bv2.1 profile asks for its playlist's ContentTitleText '" +
                                      _playlist.contentTitle + "'");
            }
        }
    }

    void CheckPicture(const TrackFileResult& result) {
        const mxf::TrackFileDescription& description = *result.description;
        const std::uint32_t width = description.picture.storedWidth;
        const std::uint32_t height = description.picture.storedHeight;
        const bool allowedSize =
            std::any_of(std::begin(kAllowedContainers), std::end(kAllowedContainers),
                        [&](const Container& c) { return c.width == width && c.height == height; });
        if (!allowedSize) {
            _findings.Profile(NoteCode::DisallowedPictureSize, result.name,
                              "the picture is " + SizeText(width, height) +
                                  "; the Bv2.1 profile allows Flat (1998 x 1080, 3996 x 2160) and Scope (2048 x 858, "
                                  "4096 x 1716)");
        }
        if (!description.editRate) {
            return;
        }
        const mxf::Rational rate = *description.editRate;
        const bool fourK = width > 2048 || height > 1080;
        const bool allowedRate =
            rate.denominator == 1 &&
            (fourK ? rate.numerator == 24 : rate.numerator == 24 || rate.numerator == 25 || rate.numerator == 48);
        if (!allowedRate) {
            _findings.Profile(NoteCode::DisallowedFrameRate, result.name,
                              "the picture plays at " + std::to_string(rate.numerator) +
                                  (rate.denominator == 1 ? "" : "/" + std::to_string(rate.denominator)) +
                                  " fps; the Bv2.1 profile allows " +
                                  (fourK ? "24 fps at 4K" : "24, 25 and 48 fps at 2K"));
        }
    }

    struct Placed {
        std::size_t reel;
        std::int64_t offset;
    };

    std::optional<Placed> Find(std::string_view label) const {
        for (std::size_t i = 0; i < _playlist.reels.size(); ++i) {
            if (const auto& markers = _playlist.reels[i].markers) {
                for (const ReelMarkerEntry& marker : markers->markers) {
                    if (marker.standardScope && marker.label == label) {
                        return Placed{i, marker.offset};
                    }
                }
            }
        }
        return std::nullopt;
    }

    void CheckMarkers() {
        if (_playlist.reels.empty()) {
            return;
        }
        const std::optional<std::int64_t> lastFrames = TracksOf(_playlist.reels.back(), _files).Duration();
        const std::optional<Placed> first = Find("FFOC");
        const std::optional<Placed> last = Find("LFOC");
        if (!first) {
            MissingMarker("no FFOC marker (first frame of composition)");
        } else if (first->reel != 0 ||
                   (first->offset != 1 && TracksOf(_playlist.reels.front(), _files).Duration() > 1)) {
            _findings.Profile(NoteCode::MisplacedMarker, _playlist.file,
                              "FFOC is at frame " + std::to_string(first->offset) + " of reel " +
                                  std::to_string(first->reel + 1) + "; the Bv2.1 profile puts it at frame 1 of reel 1");
        }
        if (!last) {
            MissingMarker("no LFOC marker (last frame of composition)");
        } else if (lastFrames && (last->reel + 1 != _playlist.reels.size() || last->offset != *lastFrames - 1)) {
            _findings.Profile(NoteCode::MisplacedMarker, _playlist.file,
                              "LFOC is at frame " + std::to_string(last->offset) + " of reel " +
                                  std::to_string(last->reel + 1) + "; the Bv2.1 profile puts it at the last frame, " +
                                  std::to_string(*lastFrames - 1) + " of reel " +
                                  std::to_string(_playlist.reels.size()));
        }
        if (_playlist.contentKind == "feature") {
            if (!Find("FFEC")) {
                MissingMarker("a feature without an FFEC marker (first frame of end credits)");
            }
            if (!Find("FFMC")) {
                MissingMarker("a feature without an FFMC marker (first frame of moving credits)");
            }
        }
    }

    void MissingMarker(const std::string& what) {
        _findings.Profile(NoteCode::MissingMarker, _playlist.file,
                          what + ": the Bv2.1 profile asks for it in the reel's MainMarkers");
    }

    void CheckMetadata() {
        const CompositionMetadata* metadata =
            _playlist.reels.empty() || !_playlist.reels.front().metadata ? nullptr : &*_playlist.reels.front().metadata;
        if (metadata == nullptr) {
            MissingMetadata("the first reel has no CompositionMetadataAsset");
            return;
        }
        if (!metadata->hasVersionNumber) {
            MissingMetadata("the CompositionMetadataAsset has no VersionNumber");
        }
        const auto application =
            std::find_if(metadata->extensions.begin(), metadata->extensions.end(),
                         [](const ExtensionMetadata& extension) { return extension.scope == kApplicationScope; });
        if (application == metadata->extensions.end()) {
            MissingMetadata("the CompositionMetadataAsset has no ExtensionMetadata of the scope " +
                            std::string(kApplicationScope));
            return;
        }
        const bool names =
            application->name == "Application" &&
            std::any_of(application->properties.begin(), application->properties.end(),
                        [](const std::pair<std::string, std::string>& property) {
                            return property.first == "DCP Constraints Profile" && property.second == kProfileValue;
                        });
        if (!names) {
            MissingMetadata("the ExtensionMetadata of the scope " + std::string(kApplicationScope) +
                            " does not name the profile (the Name 'Application' and the property 'DCP Constraints "
                            "Profile' of the value '" +
                            std::string(kProfileValue) + "')");
        }
    }

    void MissingMetadata(const std::string& what) {
        _findings.Profile(NoteCode::MissingProfileMetadata, _playlist.file,
                          what + ", which the Bv2.1 profile asks for");
    }

    const CompositionPlaylist& _playlist;
    const std::vector<PackingList>& _lists;
    const TrackFilesById& _files;
    Findings& _findings;
};

}  // namespace

void CheckProfile(const CompositionPlaylist& playlist, const std::vector<PackingList>& lists,
                  const TrackFilesById& files, Findings& findings) {
    ProfileReview(playlist, lists, files, findings).Run();
}

}  // namespace vantrel::verify
