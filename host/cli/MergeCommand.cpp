// SPDX-License-Identifier: MIT
#include "host/cli/MergeCommand.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/WideText.h"
#include "crypto/CryptoError.h"
#include "crypto/Dkdm.h"
#include "crypto/SecretFile.h"
#include "crypto/SignedComposition.h"
#include "crypto/SignerStore.h"
#include "export/ChainSigner.h"
#include "export/CompositionParameters.h"
#include "export/ReelMarkers.h"
#include "export/SubtitlePass.h"
#include "host/cli/CliError.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/FarmPart.h"
#include "host/cli/PartSettings.h"
#include "host/cli/PreviousPackage.h"
#include "host/cli/SignerCommand.h"
#include "host/cli/SubtitleSource.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "mxf/PcmMxfFileWriter.h"
#include "mxf/PcmTrackFileWriter.h"
#include "packaging/Identifiers.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/IsdcfName.h"
#include "packaging/PackageNaming.h"
#include "verify/EncryptedFrames.h"
#include "verify/PackageVerifier.h"

namespace vantrel::hosting::cli {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : separator) + item;
    }
    return text;
}

// The errors that stop a merge: every one but a reel shorter than a second, which is the length of
// the range (a part's share of it, often below a second), not a fault of the files.
std::vector<std::string> MergeErrors(const verify::VerificationResult& result) {
    std::vector<std::string> errors;
    for (const verify::VerificationNote& note : result.notes) {
        if (note.severity == verify::Severity::Error && note.code != verify::NoteCode::ShortReel) {
            errors.push_back(note.file + ": " + note.message);
        }
    }
    return errors;
}

// The track files of one verified part: its only picture and sound track files.
struct PartTracks {
    std::optional<fs::path> picture;
    std::optional<fs::path> sound;
};

PartTracks FindTracks(const fs::path& partDirectory) {
    PartTracks tracks;
    for (const auto& entry : fs::directory_iterator(partDirectory)) {
        const std::string name = entry.path().filename().string();
        const bool picture = name.ends_with("_video.mxf");
        if (!picture && !name.ends_with("_audio.mxf")) {
            continue;
        }
        std::optional<fs::path>& slot = picture ? tracks.picture : tracks.sound;
        if (slot) {
            throw CliError(partDirectory.string() + " holds more than one " + (picture ? "picture" : "sound") +
                           " track file");
        }
        slot = entry.path();
    }
    return tracks;
}

// The names the documents of either standard have in a package we write.
bool IsDocumentName(const std::string& name) {
    for (const base::Standard standard : {base::Standard::Interop, base::Standard::Smpte}) {
        if (name == base::Utf8FromWide(packaging::AssetMapFileName(standard)) ||
            name == base::Utf8FromWide(packaging::VolumeIndexFileName(standard))) {
            return true;
        }
    }
    return (name.starts_with("CPL_") || name.starts_with("PKL_")) && name.ends_with(".xml");
}

// The files the merge writes into the package directory; removed unless kept, so that a merge
// that fails leaves the directory as it found it.
class MergedFiles {
public:
    explicit MergedFiles(fs::path directory) : _directory(std::move(directory)) {}
    ~MergedFiles() {
        if (_kept) {
            return;
        }
        std::error_code error;
        for (const fs::path& file : _files) {
            fs::remove(file, error);
        }
        // The documents, whatever their identifiers: the directory held none before the merge.
        for (const auto& entry : fs::directory_iterator(_directory, error)) {
            if (IsDocumentName(entry.path().filename().string())) {
                fs::remove(entry.path(), error);
            }
        }
    }
    MergedFiles(const MergedFiles&) = delete;
    MergedFiles& operator=(const MergedFiles&) = delete;

    fs::path Add(const std::wstring& name) {
        _files.push_back(_directory / base::Utf8FromWide(name));
        return _files.back();
    }
    void Keep() { _kept = true; }

private:
    fs::path _directory;
    std::vector<fs::path> _files;
    bool _kept = false;
};

// The reel's length as the playlist gives it: the shorter track file's where there are both.
std::int64_t ReelFrames(const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound) {
    if (picture.duration > 0 && sound.duration > 0) {
        return std::min<std::int64_t>(picture.duration, sound.duration);
    }
    return std::max<std::int64_t>(picture.duration, sound.duration);
}

// The keys of an encrypted farm export: the DKDM beside its directory that every part used.
struct FarmContentKeys {
    crypto::SignerChain signer;
    fs::path dkdm;
    crypto::KdmContent content;

    static FarmContentKeys Read(const fs::path& directory, const fs::path& signerDirectory) {
        const fs::path dkdm = crypto::DkdmPathFor(directory);
        if (!fs::exists(dkdm)) {
            throw CliError("the parts are encrypted with the farm's keys, which were in " + dkdm.string() +
                           ": it is not there");
        }
        try {
            crypto::SignerChain signer = crypto::SignerChain::Load(signerDirectory);
            crypto::KdmContent content = crypto::ReadDkdm(dkdm, signer);
            return {std::move(signer), dkdm, std::move(content)};
        } catch (const crypto::CryptoError& error) {
            throw CliError(std::string("the farm's keys: ") + error.what());
        } catch (const base::IOException& error) {
            throw CliError(std::string("the farm's keys: ") + error.what());
        }
    }

    const crypto::ContentKey& Key(const char* type) const {
        for (const crypto::ContentKey& key : content.keys) {
            if (key.type == type) {
                return key;
            }
        }
        throw CliError("the farm's DKDM " + dkdm.string() + " holds no " + type + " key");
    }

    mxf::TrackEncryption Encryption(const char* type) const {
        const crypto::ContentKey& key = Key(type);
        return {key.key, key.id};
    }

    verify::ContentKeys ById() const {
        verify::ContentKeys keys;
        for (const crypto::ContentKey& key : content.keys) {
            keys[key.id] = key.key;
        }
        return keys;
    }
};

// The subtitles of the whole range, written as a single export writes them: parts write none, since
// theirs would stop at each part's end.
void MergeSubtitles(const PartSettings& settings, std::int64_t reelFrames, packaging::PackageInfo& package,
                    MergedFiles& merged, const FarmContentKeys* keys) {
    const auto value = [&settings](const char* key) {
        const std::string text = settings.Get(key);
        return text == "-" ? std::string() : text;
    };
    if (value("subtitles").empty() || settings.Get("burn-subtitles") == "yes") {
        return;
    }
    const SubtitleRequest request{value("subtitles"), value("subtitle-language"), value("subtitle-charset"),
                                  value("subtitle-font"), false};
    SubtitleSource source(request, value("input"));
    const std::string speed = settings.Get("subtitle-speed");
    if (const std::size_t slash = speed.find('/'); slash != std::string::npos) {
        source.Retime({std::stoll(speed.substr(0, slash)), std::stoll(speed.substr(slash + 1))});
    }
    const int rate = std::stoi(settings.Get("frame-rate"));
    // Counted in frames: one tick a frame.
    const subtitle::CueRange range{std::stoll(settings.Get("first-frame")), std::stoll(settings.Get("frames")), rate};
    const subtitle::CueTimeBase editRate{rate, 1};
    const exportjob::SubtitlePass pass({source.File(), request.language, request.charset, request.font},
                                       package.composition.standard, range, editRate);
    pass.Write(reelFrames, editRate, package, keys != nullptr ? std::optional(keys->Encryption("MDSK")) : std::nullopt);
    for (const packaging::PackageFile& font : package.subtitles->fonts) {
        merged.Add(font.fileName);
    }
    const fs::path track = merged.Add(package.subtitles->track.fileName);
    if (!package.subtitles->fonts.empty()) {
        merged.Add(base::WideFromUtf8(track.parent_path().lexically_relative(fs::path(package.directory)).string()));
    }
}

class Merge {
public:
    Merge(fs::path directory, std::optional<fs::path> signer, std::FILE* out)
        : _directory(std::move(directory)), _signer(std::move(signer)), _out(out) {}

    int Run() {
        CheckDirectory();
        FindParts();
        CheckParts();
        if (_first->Get("encrypt") == "yes") {
            _keys = FarmContentKeys::Read(_directory, SignerDirectory(_signer));
        }
        MergedFiles merged(_directory);
        packaging::PackageInfo package;
        package.directory = base::WideFromUtf8(_directory.string());
        package.title = packaging::PackageTitle(package.directory);
        package.composition = PartComposition(*_first, _frames);
        if (_keys) {
            // The playlist the farm's DKDM was issued for.
            package.playlistId = _keys->content.compositionId;
        }
        packaging::PictureTrackInfo picture{};
        packaging::SoundTrackInfo sound{};
        if (_tracks.front().picture) {
            picture = JoinPictures(merged, package);
        }
        if (_tracks.front().sound) {
            sound = JoinSound(merged, package);
        }
        MergeSubtitles(*_first, ReelFrames(picture, sound), package, merged, _keys ? &*_keys : nullptr);
        packaging::ApplyNamingConvention(package, picture, sound,
                                         std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        packaging::InteropXmlWriter writer(picture, sound, nullptr);
        if (_keys) {
            writer.SignWith(std::make_shared<exportjob::ChainSigner>(_keys->signer));
        }
        writer.Write(package);

        std::fprintf(_out, "Verifying the merged package\n");
        std::fflush(_out);
        const verify::VerificationResult result =
            verify::PackageVerifier(_directory, 0, _keys ? _keys->ById() : verify::ContentKeys{}).Verify();
        const std::vector<std::string> errors = MergeErrors(result);
        if (!errors.empty()) {
            throw CliError("the merged package does not verify (the parts are kept): " + Join(errors, "; "));
        }
        for (const verify::VerificationNote& note : result.notes) {
            if (note.code == verify::NoteCode::ShortReel) {
                std::fprintf(stderr, "vantrel-dcp: warning: %s: %s\n", note.file.c_str(), note.message.c_str());
            }
        }
        if (_keys) {
            IssueDkdm(package);
        }
        merged.Keep();
        RemoveParts();
        std::fprintf(_out, "Merged %zu parts into %s: %u frames\n", _tracks.size(), _directory.string().c_str(),
                     _tracks.front().picture ? picture.duration : static_cast<std::uint32_t>(sound.duration));
        if (_keys) {
            std::fprintf(_out, "Encrypted; the keys are in %s, for \"vantrel-dcp kdm\" to issue KDMs from\n",
                         _keys->dkdm.string().c_str());
        }
        return kExitOk;
    }

private:
    void CheckDirectory() {
        if (!fs::is_directory(_directory)) {
            throw CliError(_directory.string() + " is not a directory");
        }
        if (PreviousPackage(_directory).Found()) {
            throw CliError(_directory.string() + " already holds a package");
        }
    }

    // The parts by their folders and settings files; every part of one count must be there.
    void FindParts() {
        std::set<std::int64_t> counts;
        for (const auto& entry : fs::directory_iterator(_directory)) {
            std::string name = entry.path().filename().string();
            const bool settingsFile = name.ends_with(".txt");
            if (settingsFile) {
                name.resize(name.size() - 4);
            }
            FarmPart part;
            if (ParsePartDirectoryName(name, part) && settingsFile != entry.is_directory()) {
                counts.insert(part.count);
            }
        }
        if (counts.empty()) {
            throw CliError(_directory.string() + " holds no parts (part-K-of-N folders of export --part)");
        }
        if (counts.size() > 1) {
            std::vector<std::string> names;
            for (const std::int64_t count : counts) {
                names.push_back("of " + std::to_string(count));
            }
            throw CliError(_directory.string() + " holds parts of different farm exports (" + Join(names) + ")");
        }
        _count = *counts.begin();
    }

    void CheckParts() {
        std::vector<std::string> missing;
        std::vector<std::string> incomplete;
        std::vector<std::string> mismatched;
        for (std::int64_t index = 0; index < _count; ++index) {
            const FarmPart part{index, _count};
            const fs::path folder = _directory / part.DirectoryName();
            const fs::path settingsFile = _directory / part.SettingsFileName();
            if (!fs::is_directory(folder)) {
                missing.push_back(part.DirectoryName());
                continue;
            }
            if (!fs::exists(settingsFile)) {
                incomplete.push_back(part.DirectoryName() + " (its export did not finish)");
                continue;
            }
            const PartSettings settings = PartSettings::Read(settingsFile);
            if (!_first) {
                _first = settings;
            } else if (const auto differing = _first->Differences(settings, PartSettings::PartKeys());
                       !differing.empty()) {
                mismatched.push_back(part.DirectoryName() + " (" + Join(differing) + ")");
                continue;
            }
            std::fprintf(_out, "Verifying %s\n", part.DirectoryName().c_str());
            std::fflush(_out);
            const std::size_t errors = MergeErrors(verify::PackageVerifier(folder).Verify()).size();
            if (errors > 0) {
                incomplete.push_back(part.DirectoryName() + " (" + std::to_string(errors) + " verification errors)");
                continue;
            }
            const PartTracks tracks = FindTracks(folder);
            if (!_tracks.empty() && (tracks.picture.has_value() != _tracks.front().picture.has_value() ||
                                     tracks.sound.has_value() != _tracks.front().sound.has_value())) {
                mismatched.push_back(part.DirectoryName() + " (its track files)");
                continue;
            }
            _tracks.push_back(tracks);
        }
        std::vector<std::string> problems;
        if (!missing.empty()) {
            problems.push_back("missing: " + Join(missing));
        }
        if (!incomplete.empty()) {
            problems.push_back("incomplete: " + Join(incomplete));
        }
        if (!mismatched.empty()) {
            problems.push_back("made with other settings than part-0: " + Join(mismatched));
        }
        if (!problems.empty()) {
            throw CliError("cannot merge the " + std::to_string(_count) + " parts in " + _directory.string() + ": " +
                           Join(problems, "; "));
        }
        if (!_tracks.front().picture && !_tracks.front().sound) {
            throw CliError("the parts in " + _directory.string() + " hold no track files");
        }
        _frames = std::stoll(_first->Get("frames"));
    }

    packaging::PictureTrackInfo JoinPictures(MergedFiles& merged, packaging::PackageInfo& package) {
        std::vector<std::unique_ptr<mxf::MxfReader>> readers;
        for (const PartTracks& tracks : _tracks) {
            readers.push_back(std::make_unique<mxf::MxfReader>(tracks.picture->string()));
        }
        const mxf::TrackFileDescription& first = readers.front()->Description();
        const mxf::Rational rate = first.editRate.value_or(mxf::Rational{});
        packaging::PictureTrackInfo info{};
        info.assetId = base::NewUuid();
        info.editRateNumerator = rate.numerator;
        info.editRateDenominator = rate.denominator;
        info.width = static_cast<std::int32_t>(first.picture.storedWidth);
        info.height = static_cast<std::int32_t>(first.picture.storedHeight);
        info.aspectRatio = static_cast<float>(static_cast<double>(info.width) / info.height);
        info.duration = static_cast<std::uint32_t>(_frames);
        info.standard = package.composition.standard;

        const std::wstring name = packaging::PictureTrackFileName(package.title, info.assetId);
        mxf::PictureTrackParameters parameters = mxf::ParametersOf(info);
        parameters.encryption = Encryption("MDIK", info.assetId, package);
        mxf::J2kTrackFileWriter writer(merged.Add(name).string(), parameters);
        for (const auto& reader : readers) {
            CheckSame(*reader, first,
                      reader->Description().picture.storedWidth == first.picture.storedWidth &&
                          reader->Description().picture.storedHeight == first.picture.storedHeight);
            CopyFrames(*reader, parameters.encryption, [&writer](std::span<const std::uint8_t> value) {
                writer.WriteFrame(value.data(), value.size());
            });
        }
        writer.Finish();
        info.duration = static_cast<std::uint32_t>(writer.FramesWritten());
        CheckDuration("picture", static_cast<std::int64_t>(writer.FramesWritten()));
        package.pictureTracks[info.assetId] = name;
        std::fprintf(_out, "Joined %lld picture frames into %s\n", static_cast<long long>(info.duration),
                     base::Utf8FromWide(name).c_str());
        return info;
    }

    packaging::SoundTrackInfo JoinSound(MergedFiles& merged, packaging::PackageInfo& package) {
        std::vector<std::unique_ptr<mxf::MxfReader>> readers;
        for (const PartTracks& tracks : _tracks) {
            readers.push_back(std::make_unique<mxf::MxfReader>(tracks.sound->string()));
        }
        const mxf::TrackFileDescription& first = readers.front()->Description();
        const mxf::Rational rate = first.editRate.value_or(mxf::Rational{});
        packaging::SoundTrackInfo info{};
        info.assetId = base::NewUuid();
        info.editRateNumerator = rate.numerator;
        info.editRateDenominator = rate.denominator;
        info.sampleRateNumerator = first.sound.audioSamplingRate.numerator;
        info.sampleRateDenominator = first.sound.audioSamplingRate.denominator;
        info.bitsPerSample = static_cast<std::int32_t>(first.sound.quantizationBits);
        info.channelCount = static_cast<std::int32_t>(first.sound.channelCount);
        info.blockAlign = static_cast<std::int32_t>(first.sound.blockAlign);
        info.duration = static_cast<std::int32_t>(_frames);
        info.standard = package.composition.standard;
        info.language = package.composition.audioLanguage;

        const std::wstring name = packaging::SoundTrackFileName(package.title, info.assetId);
        mxf::SoundTrackParameters parameters = mxf::ParametersOf(info);
        parameters.encryption = Encryption("MDAK", info.assetId, package);
        mxf::PcmTrackFileWriter writer(merged.Add(name).string(), parameters);
        for (const auto& reader : readers) {
            const mxf::SoundEssence& sound = reader->Description().sound;
            CheckSame(*reader, first,
                      sound.channelCount == first.sound.channelCount && sound.blockAlign == first.sound.blockAlign &&
                          sound.audioSamplingRate == first.sound.audioSamplingRate);
            CopyFrames(*reader, parameters.encryption, [&writer](std::span<const std::uint8_t> value) {
                writer.WriteFrame(value.data(), value.size());
            });
        }
        writer.Finish();
        info.duration = static_cast<std::int32_t>(writer.FramesWritten());
        CheckDuration("sound", static_cast<std::int64_t>(writer.FramesWritten()));
        package.soundTracks[info.assetId] = name;
        std::fprintf(_out, "Joined %d sound frames into %s\n", info.duration, base::Utf8FromWide(name).c_str());
        return info;
    }

    static void CheckSame(const mxf::MxfReader& reader, const mxf::TrackFileDescription& first, bool sameEssence) {
        if (reader.Description().editRate != first.editRate || reader.Description().standard != first.standard ||
            !sameEssence) {
            throw CliError(reader.Path() + " holds other essence than the first part's track file");
        }
    }

    // The encryption of the merged track file whose frames the farm's key of `type` encrypted in the
    // parts: the same key. Nothing when the parts are not encrypted.
    std::optional<mxf::TrackEncryption> Encryption(const char* type, const base::Uuid& assetId,
                                                   packaging::PackageInfo& package) const {
        if (!_keys) {
            return std::nullopt;
        }
        const mxf::TrackEncryption encryption = _keys->Encryption(type);
        package.keyIds[assetId] = encryption.keyId;
        return encryption;
    }

    // Every frame of one track file in order, read in one pass; when `encryption` is set, each is
    // decrypted with its key, its integrity pack checked.
    template <class Write>
    static void CopyFrames(const mxf::MxfReader& reader, const std::optional<mxf::TrackEncryption>& encryption,
                           Write&& write) {
        const mxf::TrackFileDescription& description = reader.Description();
        std::optional<verify::EncryptedFrames> encrypted;
        if (encryption) {
            if (!description.encryption || description.encryption->keyId != encryption->keyId) {
                throw CliError(reader.Path() +
                               " is not encrypted with the farm's key urn:uuid:" + base::UuidText(encryption->keyId));
            }
            encrypted.emplace(description, verify::ContentKeys{{encryption->keyId, encryption->key}});
        } else if (description.encryption) {
            throw CliError(reader.Path() + " is encrypted, though the parts' settings say they are not");
        }
        std::int64_t expected = 0;
        const std::optional<mxf::MxfFormatError> fault = reader.ReadSequentially(
            [](const std::uint8_t*, std::size_t) {},
            [&](std::int64_t frame, std::span<const std::uint8_t> value) {
                if (frame != expected) {
                    throw CliError(reader.Path() + ": frame " + std::to_string(frame) + " came where frame " +
                                   std::to_string(expected) + " was due");
                }
                if (encrypted) {
                    const std::optional<std::vector<std::uint8_t>> plaintext = encrypted->Open(frame, value);
                    if (!plaintext) {
                        throw CliError(reader.Path() + ": frame " + std::to_string(frame) +
                                       " does not decrypt with the farm's key, or fails its integrity check");
                    }
                    write(std::span<const std::uint8_t>(*plaintext));
                } else {
                    write(value);
                }
                ++expected;
            });
        if (fault) {
            throw CliError(reader.Path() + ": " + fault->what());
        }
        if (expected != reader.FrameCount()) {
            throw CliError(reader.Path() + ": " + std::to_string(expected) + " of its " +
                           std::to_string(reader.FrameCount()) + " frames could be read");
        }
    }

    void CheckDuration(const char* what, std::int64_t written) const {
        if (written != _frames) {
            throw CliError("the parts hold " + std::to_string(written) + " " + what + " frames, and the range " +
                           std::to_string(_frames));
        }
    }

    // The farm's DKDM issued anew for the merged package: its title, and the keys of its tracks.
    void IssueDkdm(const packaging::PackageInfo& package) const {
        const fs::path playlist = _directory / base::Utf8FromWide(packaging::CplFileName(*package.playlistId));
        try {
            const crypto::SignedComposition composition = crypto::ReadComposition(
                crypto::ReadWholeFile(playlist), playlist.string(), std::chrono::system_clock::now());
            crypto::KdmContent content = _keys->content;
            content.contentTitle = composition.contentTitle;
            std::erase_if(content.keys, [&composition](const crypto::ContentKey& key) {
                return std::find(composition.keyIds.begin(), composition.keyIds.end(), key.id) ==
                       composition.keyIds.end();
            });
            crypto::ReplaceDkdm(content, _keys->signer, _keys->dkdm);
        } catch (const crypto::CryptoError& error) {
            throw CliError("cannot issue the DKDM " + _keys->dkdm.string() + ": " + error.what());
        } catch (const base::IOException& error) {
            throw CliError("cannot issue the DKDM " + _keys->dkdm.string() + ": " + error.what());
        }
    }

    void RemoveParts() const {
        for (std::int64_t index = 0; index < _count; ++index) {
            const FarmPart part{index, _count};
            std::error_code error;
            fs::remove_all(_directory / part.DirectoryName(), error);
            fs::remove(_directory / part.SettingsFileName(), error);
            fs::remove(crypto::DkdmPathFor(_directory / part.DirectoryName()), error);
            if (error) {
                std::fprintf(stderr, "vantrel-dcp: warning: cannot remove %s: %s\n", part.DirectoryName().c_str(),
                             error.message().c_str());
            }
        }
    }

    fs::path _directory;
    std::optional<fs::path> _signer;
    std::FILE* _out;
    std::optional<FarmContentKeys> _keys;  // set when the parts are encrypted
    std::int64_t _count = 0;
    std::int64_t _frames = 0;
    std::optional<PartSettings> _first;  // part-0's settings, which every part's match
    std::vector<PartTracks> _tracks;     // in part order
};

}  // namespace

packaging::CompositionSettings PartComposition(const PartSettings& settings, std::int64_t frames) {
    packaging::CompositionSettings composition;
    composition.standard = settings.Get("standard") == "smpte" ? base::Standard::Smpte : base::Standard::Interop;
    const std::string kind = settings.Get("kind");
    if (!kind.empty()) {
        const std::optional<packaging::ContentKind> known = exportjob::ContentKindFromName(kind);
        if (!known) {
            throw CliError("the parts' settings name the content kind \"" + kind + "\", which is not one");
        }
        composition.kind = *known;
    }
    composition.markers = exportjob::ParseReelMarkers(settings.Get("marker-frames"), frames);
    const std::string language = settings.Get("audio-language");
    composition.audioLanguage = language == "-" ? std::string() : language;
    const std::string naming = settings.Get("naming");
    if (!naming.empty() && naming != "-") {
        std::vector<std::string> fields(1);
        for (const char c : naming) {
            if (c == '/') {
                fields.emplace_back();
            } else {
                fields.back().push_back(c);
            }
        }
        if (fields.size() != 4) {
            throw CliError("the parts' settings hold the naming fields \"" + naming + "\", not four");
        }
        composition.naming = packaging::NamingFields{fields[0], fields[1], fields[2], fields[3]};
    }
    return composition;
}

int RunMerge(const std::filesystem::path& directory, const std::optional<std::filesystem::path>& signer,
             std::FILE* out) {
    fs::path path = fs::absolute(directory).lexically_normal();
    if (!path.has_filename() && path.has_parent_path()) {
        path = path.parent_path();  // "out/" names "out"
    }
    return Merge(path, signer, out).Run();
}

}  // namespace vantrel::hosting::cli
