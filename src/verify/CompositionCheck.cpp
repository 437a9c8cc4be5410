// SMPTE ST 429-7 (content kinds, reel markers) and ST 429-16 (composition metadata).
#include "verify/CompositionCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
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

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Language tags compare without regard to case (RFC 5646 2.1.1).
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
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
            CheckLanguage(tracks);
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
        const std::vector<std::string> channels = Split(configuration.substr(slash + 1), ',');
        if (channels.size() != sound.sound.channelCount) {
            _findings.Error(NoteCode::MismatchedSoundConfiguration, _playlist.file,
                            "MainSoundConfiguration '" + configuration + "' names " + std::to_string(channels.size()) +
                                " channels, the sound track file has " + std::to_string(sound.sound.channelCount));
        }
        if (!sound.sound.mcaLabels.empty()) {
            CheckChannelLabels(configuration, configuration.substr(0, slash), channels, sound.sound.mcaLabels);
        }
    }

    // The soundfield and channel symbols against the track file's labels, which carry them with the
    // prefixes "sg" and "ch" ("51" is "sg51", "L" is "chL"); "-" is a channel without a label.
    void CheckChannelLabels(const std::string& configuration, const std::string& soundfield,
                            const std::vector<std::string>& channels, const std::vector<mxf::McaLabel>& labels) {
        std::vector<std::string> differences;
        const auto group = std::find_if(labels.begin(), labels.end(), [](const mxf::McaLabel& label) {
            return label.kind == mxf::McaLabel::Kind::SoundfieldGroup;
        });
        if (group != labels.end() && group->tagSymbol != "sg" + soundfield) {
            differences.push_back("the soundfield is " + group->tagSymbol + " in the track file");
        }
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if (channels[i] == "-") {
                continue;
            }
            const auto label = std::find_if(labels.begin(), labels.end(), [i](const mxf::McaLabel& candidate) {
                return candidate.kind == mxf::McaLabel::Kind::AudioChannel && candidate.channelId == i + 1;
            });
            const std::string symbol = label == labels.end() ? std::string("unlabelled") : label->tagSymbol;
            if (symbol != "ch" + channels[i]) {
                differences.push_back("channel " + std::to_string(i + 1) + " is " + symbol + " in the track file");
            }
        }
        if (!differences.empty()) {
            std::string text;
            for (const std::string& difference : differences) {
                text += (text.empty() ? "" : ", ") + difference;
            }
            _findings.Error(NoteCode::MismatchedSoundConfiguration, _playlist.file,
                            "MainSoundConfiguration is '" + configuration + "', and " + text);
        }
    }

    // The playlist's Language of the sound against the language its channel labels speak.
    void CheckLanguage(const ReelTracks& tracks) {
        if (tracks.sound == nullptr || tracks.soundFile == nullptr || !tracks.sound->language ||
            tracks.soundFile->sound.language.empty() ||
            Lowered(*tracks.sound->language) == Lowered(tracks.soundFile->sound.language)) {
            return;
        }
        _findings.Warning(NoteCode::MismatchedSoundConfiguration, _playlist.file,
                          "MainSound urn:uuid:" + tracks.sound->id + " has the Language '" + *tracks.sound->language +
                              "', its track file's channel labels '" + tracks.soundFile->sound.language + "'");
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
