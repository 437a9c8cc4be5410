#pragma once
// One finding of the package verifier: how grave it is, what kind it is, the file it concerns and
// what was expected there.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::verify {

/// An error makes a package unfit to play; a warning is worth a look but does not. A profile finding
/// is what only the Bv2.1 application profile (SMPTE RDD 52) asks of a SMPTE package, which
/// distributors may require and cinemas play without.
enum class Severity : std::uint8_t { Error, Warning, Profile };

/// The kinds of finding, each named for what is wrong.
enum class NoteCode : std::uint8_t {
    // The package as a whole.
    InterruptedExport,  ///< an export into the directory did not finish: its journal is still there
    // Documents and references.
    MissingDocument,        ///< no ASSETMAP, VOLINDEX, packing list or playlist
    MalformedDocument,      ///< not well-formed XML, or an element it must hold is missing or not a number
    UnexpectedNamespace,    ///< a root element outside its document's namespace of either standard
    MismatchedStandard,     ///< a document or track file of the other standard than the package's asset map
    MalformedIdentifier,    ///< an Id that is not urn:uuid: and a UUID
    DuplicateIdentifier,    ///< two assets of one document with one Id
    MismatchedIdentifier,   ///< a document's or track file's own Id differs from the Id it is listed under
    UnsafeAssetPath,        ///< an ASSETMAP path that is absolute or leads outside the volume
    OverlongAssetPath,      ///< an ASSETMAP path of more than 100 characters or 10 segments
    NonportableAssetPath,   ///< an ASSETMAP path with characters other than ASCII letters, digits, ".", "_", "-", "/"
    MissingAsset,           ///< a file or asset that a document names and that is not there
    MismatchedChunkLength,  ///< an ASSETMAP chunk Length other than the file's size
    MismatchedSize,         ///< a packing-list Size other than the file's size
    MismatchedHash,         ///< a packing-list (or playlist) Hash other than the file's SHA-1
    MalformedHash,          ///< a Hash that is not the Base64 of 20 bytes
    UnknownAssetType,       ///< a packing-list Type that is none of its standard's (warning)
    MismatchedAssetType,    ///< a playlist asset whose file holds other essence than its element says
    UnreferencedAsset,      ///< a packed track file that no playlist plays (warning)
    UnlistedFile,           ///< a file of the volume that the ASSETMAP does not list (warning)
    InvalidSignature,       ///< a signed document whose signature, certificate chain or signer does not verify
    ExpiredCertificate,     ///< a signed document whose signer's chain is not valid now (warning)
    // The SMPTE playlist's composition.
    MisplacedMarker,                ///< a reel marker outside its reel, or a first frame after its last; (profile)
                                    ///< FFOC or LFOC away from the composition's first or last frame
    MismatchedCompositionMetadata,  ///< composition metadata that the track files contradict
    MismatchedSoundConfiguration,   ///< a sound configuration, channel count or channel labels that disagree;
                                    ///< (profile) a channel configuration other than 4
    // Track files.
    MalformedTrackFile,  ///< an MXF structure that cannot be read
    TruncatedTrackFile,  ///< an MXF structure that leads past the end of the file
    UnexpectedLabel,     ///< an operational pattern, essence container or coding label not of the package's standard
    MissingRandomIndexPack,       ///< no random index pack at the end (warning)
    MismatchedEditRate,           ///< edit rates of the playlist, the track and the descriptor differ
    MismatchedIntrinsicDuration,  ///< the playlist's IntrinsicDuration differs from the frames of the track file
    OverlongDuration,             ///< EntryPoint + Duration beyond the IntrinsicDuration
    MismatchedReelDuration,       ///< picture and sound of one reel play for different durations
    ShortReel,                    ///< a reel, or a track file it plays, shorter than one second
    MissingFrame,                 ///< the index holds fewer frames than the track file's duration
    UnreadableFrame,              ///< a frame that is not where the index says, or not an essence element
    UncheckedEncryptedEssence,    ///< encrypted frames that no key was given for (warning)
    UndecryptableFrame,           ///< an encrypted frame that the key given does not decrypt
    MismatchedIntegrityPack,      ///< an encrypted frame whose integrity pack does not hold: it was changed
    // Picture frames.
    MalformedCodestream,      ///< a frame whose codestream main header cannot be read
    NonconformingCodestream,  ///< a codestream outside the DCI 2K or 4K profile; (profile) outside RDD 52's rules
    MismatchedPictureSize,    ///< codestream, descriptor and container sizes that differ
    OversizedFrame,           ///< a frame above the byte budget of its edit rate
    OversizedComponent,       ///< a component above 1041666 bytes (at 24 frames per second)
    ExcessiveAverageBitRate,  ///< frames averaging above 98 % of 250 Mbit/s, more than playback safely sustains
                              ///< (warning)
    // Sound.
    UnsupportedBitDepth,      ///< samples of another size than 24 bits
    UnsupportedSamplingRate,  ///< a sampling rate other than 48 kHz
    UnsupportedChannelCount,  ///< no channels, or more than 16
    MismatchedBlockAlign,     ///< BlockAlign other than 3 bytes per channel
    MismatchedFrameSize,      ///< a sound frame that is not one edit unit of whole samples
    // What only the Bv2.1 profile asks (profile findings).
    DisallowedFrameRate,     ///< a rate other than 24, 25 or 48 at 2K, or than 24 at 4K
    DisallowedPictureSize,   ///< a container other than Flat or Scope
    MissingMarker,           ///< no FFOC or LFOC, or a feature without FFEC or FFMC
    MissingProfileMetadata,  ///< no composition metadata, or none that names the profile
    MissingPlaylistHash,     ///< a track file the playlist plays without its Hash
    MismatchedTitle,         ///< annotation texts other than the content title
    // Subtitles.
    MalformedSubtitle,      ///< a subtitle document that is not well-formed, lacks an element, or has a bad time
    MissingFont,            ///< the font a subtitle document loads is not beside it or not in the asset map
    OversizedFont,          ///< a subtitle font above 640 KiB, more than players are sure to take (warning)
    MisplacedSubtitle,      ///< a cue that ends after its reel
    MismatchedLanguage,     ///< a subtitle document's Language other than its playlist entry's (warning)
    NonconformingSubtitle,  ///< cues beyond the Bv2.1 limits of lines, characters or the first time (warning)
    OverlappingSubtitles,   ///< more than two cues shown at once
};

/// The code's name, as reports print it ("MismatchedHash").
std::string_view CodeName(NoteCode code);
/// "error", "warning" or "profile".
std::string_view SeverityName(Severity severity);

struct VerificationNote {
    Severity severity = Severity::Error;
    NoteCode code = NoteCode::MalformedDocument;
    std::string file;     ///< the file's name within the package (or the package directory)
    std::string message;  ///< what was found, and what was expected
};

}  // namespace vantrel::verify
