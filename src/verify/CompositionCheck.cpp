// SMPTE ST 429-7 (content kinds, reel markers) and ST 429-16 (composition metadata).
#include "verify/CompositionCheck.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "mxf/Types.h"
#include "verify/ReelTracks.h"

namespace vantrel::verify {

namespace {

// The markers of ST 429-7 6.7: first and last frame of composition, title credits, intermission,
// end credits and moving credits.
constexpr std::array<std::string_view, 10> kMarkerLabels{"FFOC", "LFOC", "FFTC", "LFTC", "FFOI",
                                                         "LFOI", "FFEC", "LFEC", "FFMC", "LFMC"};

std::string ListText(std::span<const std::string_view> items) {
    std::string text;
    for (const std::string_view item : items) {
        text += (text.empty() ? "" : ", ") + std::string(item);
    }
    return text;
}

std::string AreaText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool SameRate(const EditRate& rate, const mxf::Rational& file) {
    return rate.numerator * file.denominator == static_cast<std::int64_t>(file.numerator) * rate.denominator;
}

class CompositionReview {
public:
    CompositionReview(const CompositionPlaylist& playlist, const packaging::DocumentTable& table,
                      const TrackFilesById& files, Findings& findings)
        : _playlist(playlist), _table(table), _files(files), _findings(findings) {}

    void Run() {
        CheckContentKind();
        for (const PlaylistReel& reel : _playlist.reels) {
            const ReelTracks tracks = TracksOf(reel, _files);
            if (reel.markers) {
                CheckMarkers(reel, *reel.markers, tracks);
            }
            if (reel.metadata) {
                CheckMetadata(*reel.metadata, tracks);
            }
        }
    }

private:
    void CheckContentKind() {
        const auto& kinds = _table.contentKinds;
        if (_playlist.standardContentKind &&
            std::find(kinds.begin(), kinds.end(), _playlist.contentKind) == kinds.end()) {
            _findings.Error(NoteCode::MalformedDocument, _playlist.file,
                            "the ContentKind is '" + _playlist.contentKind + "', none of the standard's kinds (" +
                                ListText(kinds) + ")");
        }
    }

    void CheckMarkers(const PlaylistReel& reel, const PlaylistMarkers& markers, const ReelTracks& tracks) {
        const std::string where = "MainMarkers urn:uuid:" + markers.id;
        const std::optional<EditRate> reelRate = tracks.Rate();
        if (markers.editRate && reelRate && *markers.editRate != *reelRate) {
            _findings.Error(NoteCode::MismatchedEditRate, _playlist.file,
                            where + " has the EditRate " + markers.editRate->Text() + ", its reel " + reelRate->Text());
        }
        const std::optional<std::int64_t> frames = tracks.Duration();
        for (const ReelMarkerEntry& marker : markers.markers) {
            if (!marker.standardScope) {
                continue;
            }
            if (std::find(kMarkerLabels.begin(), kMarkerLabels.end(), marker.label) == kMarkerLabels.end()) {
                _findings.Error(NoteCode::MalformedDocument, _playlist.file,
                                where + " has the marker '" + marker.label + "', none of the standard's (" +
                                    ListText(kMarkerLabels) + ")");
            } else if (frames && marker.offset >= *frames) {
                _findings.Error(NoteCode::MisplacedMarker, _playlist.file,
                                where + " puts " + marker.label + " at frame " + std::to_string(marker.offset) +
                                    ", outside reel urn:uuid:" + reel.id + " of " + std::to_string(*frames) +
                                    " frames");
            }
        }
        CheckMarkerOrder(where, markers.markers);
    }

    // Each first frame marker of a reel comes no later than its last frame marker ("FFEC" before "LFEC").
    void CheckMarkerOrder(const std::string& where, const std::vector<ReelMarkerEntry>& markers) {
        for (const ReelMarkerEntry& first : markers) {
            if (!first.standardScope || !first.label.starts_with("FF")) {
                continue;
            }
            const std::string lastLabel = "LF" + first.label.substr(2);
            for (const ReelMarkerEntry& last : markers) {
                if (last.standardScope && last.label == lastLabel && last.offset < first.offset) {
                    _findings.Error(NoteCode::MisplacedMarker, _playlist.file,
                                    where + " puts " + first.label + " at frame " + std::to_string(first.offset) +
                                        ", after " + lastLabel + " at frame " + std::to_string(last.offset));
                }
            }
        }
    }

    void CheckMetadata(const CompositionMetadata& metadata, const ReelTracks& tracks) {
        const std::string& cpl = _playlist.file;
        const std::optional<EditRate> reelRate = tracks.Rate();
        if (metadata.editRate && reelRate && *metadata.editRate != *reelRate) {
            _findings.Error(NoteCode::MismatchedEditRate, cpl,
                            "the CompositionMetadataAsset has the EditRate " + metadata.editRate->Text() +
                                ", its reel " + reelRate->Text());
        }
        if (const mxf::TrackFileDescription* picture = tracks.pictureFile) {
            CheckAreas(metadata, *picture);
        }
        if (const mxf::TrackFileDescription* sound = tracks.soundFile) {
            if (metadata.mainSoundSampleRate &&
                !SameRate(*metadata.mainSoundSampleRate, sound->sound.audioSamplingRate)) {
                _findings.Error(NoteCode::MismatchedCompositionMetadata, cpl,
                                "MainSoundSampleRate is " + metadata.mainSoundSampleRate->Text() +
                                    ", the sound track file is sampled at " +
                                    std::to_string(sound->sound.audioSamplingRate.numerator) + " " +
                                    std::to_string(sound->sound.audioSamplingRate.denominator));
            }
            CheckSoundConfiguration(metadata.mainSoundConfiguration, *sound);
        }
    }

    void CheckAreas(const CompositionMetadata& metadata, const mxf::TrackFileDescription& picture) {
        const std::int64_t width = picture.picture.storedWidth;
        const std::int64_t height = picture.picture.storedHeight;
        if (metadata.storedArea && (metadata.storedArea->width != width || metadata.storedArea->height != height)) {
            _findings.Error(NoteCode::MismatchedCompositionMetadata, _playlist.file,
                            "MainPictureStoredArea is " +
                                AreaText(metadata.storedArea->width, metadata.storedArea->height) +
                                ", the picture track file stores " + AreaText(width, height));
        }
        if (metadata.activeArea && (metadata.activeArea->width > width || metadata.activeArea->height > height)) {
            _findings.Error(NoteCode::MismatchedCompositionMetadata, _playlist.file,
                            "MainPictureActiveArea is " +
                                AreaText(metadata.activeArea->width, metadata.activeArea->height) +
                                ", larger than the picture the track file stores, " + AreaText(width, height));
        }
    }

    // ST 429-16: the soundfield, "/", and one channel symbol or "-" per channel of the track file.
    void CheckSoundConfiguration(const std::string& configuration, const mxf::TrackFileDescription& sound) {
        const std::size_t slash = configuration.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == configuration.size()) {
            _findings.Error(NoteCode::MismatchedSoundConfiguration, _playlist.file,
                            "MainSoundConfiguration is '" + configuration +
                                "', expected a soundfield and its channels such as '51/L,R,C,LFE,Ls,Rs'");
            return;
        }
        const std::size_t channels =
            1 + static_cast<std::size_t>(std::count(configuration.begin() + slash, configuration.end(), ','));
        if (channels != sound.sound.channelCount) {
            _findings.Error(NoteCode::MismatchedSoundConfiguration, _playlist.file,
                            "MainSoundConfiguration '" + configuration + "' names " + std::to_string(channels) +
                                " channels, the sound track file has " + std::to_string(sound.sound.channelCount));
        }
    }

    const CompositionPlaylist& _playlist;
    const packaging::DocumentTable& _table;
    const TrackFilesById& _files;
    Findings& _findings;
};

}  // namespace

void CheckComposition(const CompositionPlaylist& playlist, const packaging::DocumentTable& table,
                      const TrackFilesById& files, Findings& findings) {
    CompositionReview(playlist, table, files, findings).Run();
}

}  // namespace vantrel::verify
