// Interop and SMPTE packages: the asset map and volume index locate the files of the volume, the
// packing list digests them, the composition playlist plays the track files by their ids. The asset
// map's namespace tells the standard, which every other document and track file must follow.
#include "verify/PackageVerifier.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "base/WideText.h"
#include "mxf/Rates.h"
#include "packaging/DocumentTable.h"
#include "packaging/ExportJournal.h"
#include "packaging/PackageNaming.h"
#include "verify/CompositionCheck.h"
#include "verify/DocumentSignature.h"
#include "verify/FileDigest.h"
#include "verify/PackageDocuments.h"
#include "verify/PortablePathCheck.h"
#include "verify/ProfileCheck.h"
#include "verify/SubtitleCheck.h"
#include "verify/TrackFileCheck.h"

namespace vantrel::verify {

namespace fs = std::filesystem;

namespace {

// The volume's documents have fixed names; some tools add ".xml".
std::optional<fs::path> FindDocument(const fs::path& directory, const std::string& name) {
    for (const std::string& candidate : {name, name + ".xml"}) {
        std::error_code error;
        if (fs::is_regular_file(directory / candidate, error)) {
            return directory / candidate;
        }
    }
    return std::nullopt;
}

// A file the asset map locates.
struct LocatedFile {
    std::string name;  // the asset map's path
    fs::path path;
    bool present = false;
    std::uint64_t size = 0;
};

// One file to read: digested, and checked as a track file when the packing list says it is one.
struct ReadJob {
    const PackingListAsset* asset;
    const LocatedFile* file;
    bool trackFile;
    TrackFileResult result;
};

bool IsUnder(const fs::path& directory, const fs::path& path) {
    const fs::path relative = path.lexically_normal().lexically_relative(directory.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// Inside by its name, and, when it exists, by where its links lead.
bool IsInside(const fs::path& directory, const fs::path& path) {
    if (!IsUnder(directory, path)) {
        return false;
    }
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error || IsUnder(fs::canonical(directory, error), real);
}

std::string RateText(const EditRate& rate) {
    return std::to_string(rate.numerator) + " " + std::to_string(rate.denominator);
}

bool SameRate(const EditRate& playlist, const mxf::Rational& file) {
    return playlist.numerator * file.denominator == static_cast<std::int64_t>(file.numerator) * playlist.denominator;
}

bool IsBase64Digest(const std::string& hash) {
    if (hash.size() != 28 || hash[27] != '=') {
        return false;
    }
    return std::all_of(hash.begin(), hash.begin() + 27,
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/'; });
}

void RunJobs(std::vector<ReadJob>& jobs, base::Standard standard, unsigned threads, const ContentKeys& keys) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            ReadJob& job = jobs[i];
            try {
                if (job.trackFile) {
                    job.result = CheckTrackFile(job.file->path, job.file->name, standard, keys);
                } else {
                    job.result.name = job.file->name;
                    job.result.digest = FileDigest::OfFile(job.file->path);
                }
            } catch (const std::exception& error) {
                job.result.findings.Error(NoteCode::MissingAsset, job.file->name,
                                          std::string("cannot be read: ") + error.what());
            }
        }
    };
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(jobs.size())));
    std::vector<std::jthread> workers;
    for (unsigned i = 1; i < count; ++i) {
        workers.emplace_back(work);
    }
    work();
}

class Verification {
public:
    Verification(fs::path directory, unsigned threads, const ContentKeys& keys)
        : _directory(std::move(directory)), _threads(threads), _keys(keys) {}

    VerificationResult Run() {
        VerificationResult result;
        result.directory = _directory;
        Check();
        result.standard = _detected;
        result.notes = _findings.Notes();
        for (const ReadJob& job : _jobs) {
            result.bytesRead += job.file->size;
            if (!job.result.frameBytes.empty()) {
                PictureFrameSizes sizes;
                sizes.file = job.file->name;
                sizes.editRate = job.result.description->editRate.value_or(mxf::Rational{24, 1});
                sizes.frameBudget = job.result.frameBudget;
                sizes.frameBytes = job.result.frameBytes;
                result.pictures.push_back(std::move(sizes));
            }
        }
        return result;
    }

private:
    void Check() {
        std::error_code error;
        if (!fs::is_directory(_directory, error)) {
            _findings.Error(NoteCode::MissingDocument, _directory.string(), "not a directory");
            return;
        }
        CheckInterruptedExport();
        const std::optional<fs::path> volumeIndex = FindDocument(_directory, "VOLINDEX");
        const std::optional<fs::path> assetMapPath = FindDocument(_directory, "ASSETMAP");
        DetectStandard(assetMapPath, volumeIndex);
        if (volumeIndex) {
            CheckVolumeIndex(*volumeIndex, volumeIndex->filename().string(), _standard, _findings);
        } else {
            const std::string name = base::Utf8FromWide(packaging::VolumeIndexFileName(_standard));
            _findings.Error(NoteCode::MissingDocument, name, "the volume has no " + name);
        }
        if (!assetMapPath) {
            const std::string name = base::Utf8FromWide(packaging::AssetMapFileName(_standard));
            _findings.Error(NoteCode::MissingDocument, name, "the volume has no " + name + ": nothing can be located");
            return;
        }
        _assetMapName = assetMapPath->filename().string();
        _listed.insert(assetMapPath->filename().string());
        if (volumeIndex) {
            _listed.insert(volumeIndex->filename().string());
        }
        const std::optional<AssetMap> assetMap = ReadAssetMap(*assetMapPath, _assetMapName, _standard, _findings);
        if (!assetMap) {
            return;
        }
        Locate(*assetMap);
        CheckSignatures();
        ReadPackingLists(*assetMap);
        ReadAssets();
        CheckPlaylists();
        CheckUnlistedFiles();
    }

    // Our exports keep a journal beside the package until it is finished.
    void CheckInterruptedExport() {
        const std::string name = fs::path(packaging::ExportJournal::kFolderName) / packaging::ExportJournal::kFileName;
        std::optional<packaging::ExportJournal> journal;
        try {
            journal = packaging::ExportJournal::Read(_directory);
        } catch (const std::exception& error) {
            _findings.Error(NoteCode::InterruptedExport, name,
                            std::string("an export into this directory did not finish, and ") + error.what());
            return;
        }
        if (!journal) {
            return;
        }
        const std::string made = journal->pictureFile.empty()
                                     ? "its sound and documents are not all written"
                                     : std::to_string(journal->framesWritten) + " of its " +
                                           std::to_string(journal->frames) + " frames are made";
        _findings.Error(NoteCode::InterruptedExport, name,
                        "the export into this directory was interrupted: " + made +
                            "; the same vantrel-dcp export command with --resume finishes it");
    }

    // The asset map's standard, or the volume index's when the asset map does not tell; Interop
    // when neither does, as packages were before SMPTE.
    void DetectStandard(const std::optional<fs::path>& assetMap, const std::optional<fs::path>& volumeIndex) {
        if (assetMap) {
            _detected = StandardOfDocument(*assetMap, DocumentKind::AssetMap);
        }
        if (!_detected && volumeIndex) {
            _detected = StandardOfDocument(*volumeIndex, DocumentKind::VolumeIndex);
        }
        _standard = _detected.value_or(base::Standard::Interop);
        _table = &packaging::DocumentTableOf(_standard);
    }

    void Locate(const AssetMap& assetMap) {
        for (const AssetMapAsset& asset : assetMap.assets) {
            LocatedFile file;
            file.name = asset.path;
            const fs::path relative(asset.path);
            file.path = _directory / relative;
            if (relative.has_root_path() || !IsInside(_directory, file.path)) {
                _findings.Error(NoteCode::UnsafeAssetPath, _assetMapName,
                                "asset urn:uuid:" + asset.id + " has the path '" + asset.path +
                                    "', which leads outside the volume; expected a path within it");
                _refused.insert(asset.id);
                continue;
            }
            CheckPortablePath(asset.path, _findings);
            std::error_code error;
            file.present = fs::is_regular_file(file.path, error);
            if (!file.present) {
                _findings.Error(NoteCode::MissingAsset, asset.path,
                                "the asset map locates urn:uuid:" + asset.id + " here, and there is no such file");
            } else {
                file.size = fs::file_size(file.path, error);
                _listed.insert(relative.lexically_normal().string());
                if (asset.length && *asset.length != file.size) {
                    _findings.Error(NoteCode::MismatchedChunkLength, _assetMapName,
                                    "the chunk of " + asset.path + " has the Length " + std::to_string(*asset.length) +
                                        ", the file has " + std::to_string(file.size) + " bytes");
                }
            }
            _located.emplace(asset.id, std::move(file));
        }
    }

    void CheckSignatures() {
        const auto now = std::chrono::system_clock::now();
        for (const auto& [id, file] : _located) {
            if (file.present) {
                CheckDocumentSignature(file.path, file.name, now, _findings);
            }
        }
    }

    const LocatedFile* Located(const std::string& id) const {
        const auto found = _located.find(id);
        return found == _located.end() || !found->second.present ? nullptr : &found->second;
    }

    void ReadPackingLists(const AssetMap& assetMap) {
        for (const AssetMapAsset& asset : assetMap.assets) {
            if (!asset.packingList) {
                continue;
            }
            const LocatedFile* file = Located(asset.id);
            if (file == nullptr) {
                continue;  // already a note
            }
            std::optional<PackingList> list = ReadPackingList(file->path, file->name, _standard, _findings);
            if (!list) {
                continue;
            }
            if (!list->id.empty() && list->id != asset.id) {
                _findings.Error(NoteCode::MismatchedIdentifier, file->name,
                                "the packing list's Id is urn:uuid:" + list->id +
                                    ", the asset map lists it as urn:uuid:" + asset.id);
            }
            _packingLists.push_back(std::move(*list));
        }
        if (_packingLists.empty() && std::none_of(assetMap.assets.begin(), assetMap.assets.end(),
                                                  [](const AssetMapAsset& asset) { return asset.packingList; })) {
            _findings.Error(NoteCode::MissingDocument, _assetMapName, "no asset is flagged as the packing list");
        }
    }

    void ReadAssets() {
        for (const PackingList& list : _packingLists) {
            for (const PackingListAsset& asset : list.assets) {
                if (asset.id.empty() || _refused.contains(asset.id)) {
                    continue;
                }
                _packed[asset.id] = &asset;
                if (!asset.hash.empty() && !IsBase64Digest(asset.hash)) {
                    _findings.Error(NoteCode::MalformedHash, list.file,
                                    "asset urn:uuid:" + asset.id + " has the Hash '" + asset.hash +
                                        "', expected the Base64 of a 20-byte SHA-1");
                }
                const LocatedFile* file = Located(asset.id);
                if (file == nullptr) {
                    if (!_located.contains(asset.id)) {
                        _findings.Error(
                            NoteCode::MissingAsset, list.file,
                            "the packing list holds urn:uuid:" + asset.id + ", which the asset map does not locate");
                    }
                    continue;
                }
                if (asset.size && *asset.size != file->size) {
                    _findings.Error(NoteCode::MismatchedSize, file->name,
                                    "the packing list gives the Size " + std::to_string(*asset.size) +
                                        ", the file has " + std::to_string(file->size) + " bytes");
                }
                const bool trackFile = asset.type == _table->pictureType || asset.type == _table->soundType;
                _jobs.push_back(ReadJob{&asset, file, trackFile, {}});
            }
        }
        RunJobs(_jobs, _standard, _threads, _keys);
        for (ReadJob& job : _jobs) {
            _findings.Append(job.result.findings);
            if (job.asset->hash != job.result.digest && !job.result.digest.empty()) {
                _findings.Error(
                    NoteCode::MismatchedHash, job.file->name,
                    "the packing list gives the SHA-1 " + job.asset->hash + ", the file's is " + job.result.digest);
            }
            _results[job.asset->id] = &job;
            _trackFiles[job.asset->id] = &job.result;
        }
    }

    void CheckPlaylists() {
        std::set<std::string> played;
        bool anyPlaylist = false;
        for (const PackingList& list : _packingLists) {
            for (const PackingListAsset& asset : list.assets) {
                if (asset.type != _table->playlistType) {
                    continue;
                }
                anyPlaylist = true;
                const LocatedFile* file = Located(asset.id);
                if (file == nullptr) {
                    continue;
                }
                const std::optional<CompositionPlaylist> playlist =
                    ReadPlaylist(file->path, file->name, _standard, _findings);
                if (!playlist) {
                    continue;
                }
                if (!playlist->id.empty() && playlist->id != asset.id) {
                    _findings.Error(NoteCode::MismatchedIdentifier, file->name,
                                    "the playlist's Id is urn:uuid:" + playlist->id +
                                        ", the packing list holds it as urn:uuid:" + asset.id);
                }
                for (const PlaylistReel& reel : playlist->reels) {
                    CheckReel(*playlist, reel, played);
                }
                CheckStandardComposition(*playlist);
            }
        }
        if (!anyPlaylist && !_packingLists.empty()) {
            _findings.Error(NoteCode::MissingDocument, _packingLists.front().file,
                            "the packing list holds no playlist");
        }
        for (const ReadJob& job : _jobs) {
            if (job.trackFile && !played.contains(job.asset->id)) {
                _findings.Warning(NoteCode::UnreferencedAsset, job.file->name, "no playlist plays this track file");
            }
        }
    }

    // What a SMPTE playlist says of its composition, and what the profile asks of it; an Interop
    // playlist says nothing of either.
    void CheckStandardComposition(const CompositionPlaylist& playlist) {
        switch (_standard) {
            case base::Standard::Interop:
                return;
            case base::Standard::Smpte:
                CheckComposition(playlist, *_table, _trackFiles, _findings);
                CheckProfile(playlist, _packingLists, _trackFiles, _findings);
                return;
        }
    }

    void CheckReel(const CompositionPlaylist& playlist, const PlaylistReel& reel, std::set<std::string>& played) {
        const std::string& cpl = playlist.file;
        std::optional<std::int64_t> pictureDuration;
        std::optional<std::int64_t> soundDuration;
        std::optional<EditRate> pictureRate;
        std::optional<EditRate> soundRate;
        for (const PlaylistTrack& track : reel.tracks) {
            const std::string kind = track.picture ? "MainPicture" : "MainSound";
            const std::string where = kind + " urn:uuid:" + track.id;
            (track.picture ? pictureDuration : soundDuration) = track.PlayedDuration();
            (track.picture ? pictureRate : soundRate) = track.editRate;
            if (track.intrinsicDuration && track.entryPoint + track.PlayedDuration() > *track.intrinsicDuration) {
                _findings.Error(NoteCode::OverlongDuration, cpl,
                                where + " plays from EntryPoint " + std::to_string(track.entryPoint) + " for " +
                                    std::to_string(track.PlayedDuration()) + " frames, past its IntrinsicDuration " +
                                    std::to_string(*track.intrinsicDuration));
            }
            if (track.frameRate && track.editRate && *track.frameRate != *track.editRate) {
                _findings.Warning(NoteCode::MismatchedEditRate, cpl,
                                  where + " has the FrameRate " + RateText(*track.frameRate) + " and the EditRate " +
                                      RateText(*track.editRate));
            }
            if (track.id.empty()) {
                continue;
            }
            played.insert(track.id);
            const auto packed = _packed.find(track.id);
            if (packed == _packed.end()) {
                if (!_refused.contains(track.id)) {
                    _findings.Error(NoteCode::MissingAsset, cpl, where + " is in no packing list of the volume");
                }
                continue;
            }
            const std::string_view expectedType = track.picture ? _table->pictureType : _table->soundType;
            if (packed->second->type != expectedType) {
                _findings.Error(NoteCode::MismatchedAssetType, cpl,
                                where + " is packed with the Type '" + packed->second->type + "', expected '" +
                                    std::string(expectedType) + "'");
            }
            const auto read = _results.find(track.id);
            if (read == _results.end()) {
                continue;
            }
            const TrackFileResult& result = read->second->result;
            if (track.hash && *track.hash != result.digest && !result.digest.empty()) {
                _findings.Error(NoteCode::MismatchedHash, cpl,
                                where + " gives the SHA-1 " + *track.hash + ", the file's is " + result.digest);
            }
            if (!result.description) {
                continue;
            }
            CheckTrack(cpl, where, track, result);
        }
        for (const PlaylistTrack& subtitles : reel.subtitles) {
            CheckSubtitles(cpl, reel, subtitles, pictureDuration.value_or(soundDuration.value_or(0)),
                           pictureRate ? *pictureRate : soundRate.value_or(EditRate{}), played);
        }
        CheckReelLength(cpl, reel);
        if (pictureDuration && soundDuration && *pictureDuration != *soundDuration) {
            _findings.Error(NoteCode::MismatchedReelDuration, cpl,
                            "reel urn:uuid:" + reel.id + " plays " + std::to_string(*pictureDuration) +
                                " picture frames and " + std::to_string(*soundDuration) + " sound frames");
        }
        if (pictureRate && soundRate && *pictureRate != *soundRate) {
            _findings.Error(NoteCode::MismatchedEditRate, cpl,
                            "reel urn:uuid:" + reel.id + " has the picture EditRate " + RateText(*pictureRate) +
                                " and the sound EditRate " + RateText(*soundRate));
        }
    }

    // A MainSubtitle: packed as a subtitle document, which plays within the reel.
    void CheckSubtitles(const std::string& cpl, const PlaylistReel& reel, const PlaylistTrack& track,
                        std::int64_t reelFrames, const EditRate& reelRate, std::set<std::string>& played) {
        const std::string where = "MainSubtitle urn:uuid:" + track.id;
        if (track.id.empty()) {
            return;
        }
        played.insert(track.id);
        const auto packed = _packed.find(track.id);
        if (packed == _packed.end()) {
            if (!_refused.contains(track.id)) {
                _findings.Error(NoteCode::MissingAsset, cpl, where + " is in no packing list of the volume");
            }
            return;
        }
        if (packed->second->type != _table->subtitleType) {
            _findings.Error(NoteCode::MismatchedAssetType, cpl,
                            where + " is packed with the Type '" + packed->second->type + "', expected '" +
                                std::string(_table->subtitleType) + "'");
            return;
        }
        if (track.PlayedDuration() != reelFrames) {
            _findings.Error(NoteCode::MismatchedReelDuration, cpl,
                            "reel urn:uuid:" + reel.id + " plays " + std::to_string(reelFrames) + " frames and " +
                                where + " " + std::to_string(track.PlayedDuration()));
        }
        const LocatedFile* file = Located(track.id);
        if (file == nullptr) {
            return;
        }
        const SubtitleReel subtitleReel{cpl, reelFrames, reelRate, &track};
        if (_standard == base::Standard::Smpte) {
            CheckSmpteSubtitle(file->path, file->name, subtitleReel, _keys, _findings);
            return;
        }
        const auto mapped = [this](const std::string& path) {
            return std::any_of(_located.begin(), _located.end(), [&path](const auto& entry) {
                return entry.second.present && fs::path(entry.second.name).lexically_normal().string() == path;
            });
        };
        CheckInteropSubtitle(file->path, file->name, subtitleReel, mapped, _findings);
    }

    // A reel lasts at least one second, and so does each track file it plays: servers and checkers
    // refuse shorter ones. One note for the reel, naming its shortest track.
    void CheckReelLength(const std::string& cpl, const PlaylistReel& reel) {
        const PlaylistTrack* shortest = nullptr;
        std::int64_t shortestFrames = 0;
        std::int64_t needed = 0;
        for (const PlaylistTrack& track : reel.tracks) {
            if (!track.editRate || track.editRate->numerator <= 0 || track.editRate->denominator <= 0) {
                continue;
            }
            const EditRate& rate = *track.editRate;
            const std::int64_t frames = std::min(track.PlayedDuration(), track.intrinsicDuration.value_or(INT64_MAX));
            const std::int64_t second = rate.numerator / rate.denominator + (rate.numerator % rate.denominator != 0);
            if (frames < second && (shortest == nullptr || frames < shortestFrames)) {
                shortest = &track;
                shortestFrames = frames;
                needed = second;
            }
        }
        if (shortest == nullptr) {
            return;
        }
        const EditRate& rate = *shortest->editRate;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f",
                      static_cast<double>(shortestFrames) * static_cast<double>(rate.denominator) /
                          static_cast<double>(rate.numerator));
        _findings.Error(NoteCode::ShortReel, cpl,
                        "reel urn:uuid:" + reel.id + " lasts " + std::to_string(shortestFrames) +
                            (shortestFrames == 1 ? " frame" : " frames") + " at " + RateText(rate) + " (" + seconds +
                            " s; " + (shortest->picture ? "MainPicture" : "MainSound") + " urn:uuid:" + shortest->id +
                            "): a reel lasts at least one second (" + std::to_string(needed) + " frames)");
    }

    void CheckTrack(const std::string& cpl, const std::string& where, const PlaylistTrack& track,
                    const TrackFileResult& result) {
        const mxf::TrackFileDescription& description = *result.description;
        const mxf::EssenceKind expected = track.picture ? mxf::EssenceKind::Picture : mxf::EssenceKind::Sound;
        if (description.essence != expected && description.essence != mxf::EssenceKind::Unknown) {
            _findings.Error(NoteCode::MismatchedAssetType, result.name,
                            "the playlist plays it as " + where + ", and it holds " +
                                (description.essence == mxf::EssenceKind::Picture ? "pictures" : "sound"));
        }
        if (description.assetId) {
            const mxf::Uuid& id = *description.assetId;
            static constexpr char kHex[] = "0123456789abcdef";
            std::string text;
            for (std::size_t i = 0; i < id.size(); ++i) {
                if (i == 4 || i == 6 || i == 8 || i == 10) {
                    text += '-';
                }
                text += kHex[id[i] >> 4];
                text += kHex[id[i] & 15];
            }
            if (text != track.id) {
                _findings.Error(NoteCode::MismatchedIdentifier, result.name,
                                "the file's asset UUID is " + text + ", the playlist plays it as urn:uuid:" + track.id);
            }
        }
        if (track.editRate && description.editRate && !SameRate(*track.editRate, *description.editRate)) {
            _findings.Error(NoteCode::MismatchedEditRate, cpl,
                            where + " has the EditRate " + RateText(*track.editRate) + ", its track file " +
                                mxf::RationalText(description.editRate->numerator, description.editRate->denominator));
        }
        const std::int64_t frames = description.containerDuration.value_or(result.frames);
        if (track.intrinsicDuration && *track.intrinsicDuration != frames) {
            _findings.Error(NoteCode::MismatchedIntrinsicDuration, cpl,
                            where + " has the IntrinsicDuration " + std::to_string(*track.intrinsicDuration) +
                                ", its track file holds " + std::to_string(frames) + " frames");
        }
    }

    void CheckUnlistedFiles() {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(_directory, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(error) && !_listed.contains(name)) {
                _findings.Warning(NoteCode::UnlistedFile, name, "the asset map does not list this file");
            }
        }
    }

    fs::path _directory;
    unsigned _threads;
    const ContentKeys& _keys;
    std::optional<base::Standard> _detected;
    base::Standard _standard = base::Standard::Interop;
    const packaging::DocumentTable* _table = &packaging::DocumentTableOf(base::Standard::Interop);
    Findings _findings;
    std::string _assetMapName;
    std::map<std::string, LocatedFile> _located;  // by asset id
    std::set<std::string> _refused;               // ids whose path leads outside the volume
    std::set<std::string> _listed;                // names of the volume's files that the asset map lists
    std::vector<PackingList> _packingLists;
    std::map<std::string, const PackingListAsset*> _packed;
    std::vector<ReadJob> _jobs;
    std::map<std::string, const ReadJob*> _results;
    TrackFilesById _trackFiles;
};

}  // namespace

PackageVerifier::PackageVerifier(std::filesystem::path directory, unsigned threads, ContentKeys keys)
    : _directory(std::move(directory)),
      _keys(std::move(keys)),
      _threads(threads == 0 ? std::max(1u, std::thread::hardware_concurrency()) : threads) {}

VerificationResult PackageVerifier::Verify() const { return Verification(_directory, _threads, _keys).Run(); }

}  // namespace vantrel::verify
