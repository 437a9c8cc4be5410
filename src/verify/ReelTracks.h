#pragma once
// A reel's picture and sound as the playlist plays them, with what was read of their track files.
#include <cstdint>
#include <optional>

#include "mxf/TrackFileDescription.h"
#include "verify/PackageDocuments.h"
#include "verify/TrackFileCheck.h"

namespace vantrel::verify {

struct ReelTracks {
    const PlaylistTrack* picture = nullptr;
    const PlaylistTrack* sound = nullptr;
    /// What was read of their track files; nothing when they could not be read or hold other essence.
    const TrackFileResult* pictureResult = nullptr;
    const TrackFileResult* soundResult = nullptr;
    const mxf::TrackFileDescription* pictureFile = nullptr;  ///< pictureResult's description
    const mxf::TrackFileDescription* soundFile = nullptr;

    /// The frames the reel plays: its picture's, or its sound's without one.
    std::optional<std::int64_t> Duration() const {
        const PlaylistTrack* main = picture != nullptr ? picture : sound;
        return main == nullptr ? std::nullopt : std::optional<std::int64_t>(main->PlayedDuration());
    }
    /// The reel's edit rate: its picture's, or its sound's without one.
    std::optional<EditRate> Rate() const {
        const PlaylistTrack* main = picture != nullptr ? picture : sound;
        return main == nullptr ? std::nullopt : main->editRate;
    }
};

/// The first picture and sound of `reel`, and their track files among `files` where they hold that essence.
inline ReelTracks TracksOf(const PlaylistReel& reel, const TrackFilesById& files) {
    ReelTracks tracks;
    for (const PlaylistTrack& track : reel.tracks) {
        const PlaylistTrack*& slot = track.picture ? tracks.picture : tracks.sound;
        if (slot != nullptr) {
            continue;
        }
        slot = &track;
        const auto found = files.find(track.id);
        const mxf::EssenceKind essence = track.picture ? mxf::EssenceKind::Picture : mxf::EssenceKind::Sound;
        if (found != files.end() && found->second->description && found->second->description->essence == essence) {
            (track.picture ? tracks.pictureResult : tracks.soundResult) = found->second;
            (track.picture ? tracks.pictureFile : tracks.soundFile) = &*found->second->description;
        }
    }
    return tracks;
}

}  // namespace vantrel::verify
