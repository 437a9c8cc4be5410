#include "verify/VerificationNote.h"

namespace vantrel::verify {

std::string_view CodeName(NoteCode code) {
    switch (code) {
        case NoteCode::InterruptedExport:
            return "InterruptedExport";
        case NoteCode::MissingDocument:
            return "MissingDocument";
        case NoteCode::MalformedDocument:
            return "MalformedDocument";
        case NoteCode::UnexpectedNamespace:
            return "UnexpectedNamespace";
        case NoteCode::MismatchedStandard:
            return "MismatchedStandard";
        case NoteCode::MalformedIdentifier:
            return "MalformedIdentifier";
        case NoteCode::DuplicateIdentifier:
            return "DuplicateIdentifier";
        case NoteCode::MismatchedIdentifier:
            return "MismatchedIdentifier";
        case NoteCode::UnsafeAssetPath:
            return "UnsafeAssetPath";
        case NoteCode::OverlongAssetPath:
            return "OverlongAssetPath";
        case NoteCode::NonportableAssetPath:
            return "NonportableAssetPath";
        case NoteCode::MissingAsset:
            return "MissingAsset";
        case NoteCode::MismatchedChunkLength:
            return "MismatchedChunkLength";
        case NoteCode::MismatchedSize:
            return "MismatchedSize";
        case NoteCode::MismatchedHash:
            return "MismatchedHash";
        case NoteCode::MalformedHash:
            return "MalformedHash";
        case NoteCode::UnknownAssetType:
            return "UnknownAssetType";
        case NoteCode::MismatchedAssetType:
            return "MismatchedAssetType";
        case NoteCode::UnreferencedAsset:
            return "UnreferencedAsset";
        case NoteCode::UnlistedFile:
            return "UnlistedFile";
        case NoteCode::MisplacedMarker:
            return "MisplacedMarker";
        case NoteCode::MismatchedCompositionMetadata:
            return "MismatchedCompositionMetadata";
        case NoteCode::MismatchedSoundConfiguration:
            return "MismatchedSoundConfiguration";
        case NoteCode::MalformedTrackFile:
            return "MalformedTrackFile";
        case NoteCode::TruncatedTrackFile:
            return "TruncatedTrackFile";
        case NoteCode::UnexpectedLabel:
            return "UnexpectedLabel";
        case NoteCode::MissingRandomIndexPack:
            return "MissingRandomIndexPack";
        case NoteCode::MismatchedEditRate:
            return "MismatchedEditRate";
        case NoteCode::MismatchedIntrinsicDuration:
            return "MismatchedIntrinsicDuration";
        case NoteCode::OverlongDuration:
            return "OverlongDuration";
        case NoteCode::MismatchedReelDuration:
            return "MismatchedReelDuration";
        case NoteCode::ShortReel:
            return "ShortReel";
        case NoteCode::MissingFrame:
            return "MissingFrame";
        case NoteCode::UnreadableFrame:
            return "UnreadableFrame";
        case NoteCode::MalformedCodestream:
            return "MalformedCodestream";
        case NoteCode::NonconformingCodestream:
            return "NonconformingCodestream";
        case NoteCode::MismatchedPictureSize:
            return "MismatchedPictureSize";
        case NoteCode::OversizedFrame:
            return "OversizedFrame";
        case NoteCode::OversizedComponent:
            return "OversizedComponent";
        case NoteCode::ExcessiveAverageBitRate:
            return "ExcessiveAverageBitRate";
        case NoteCode::UnsupportedBitDepth:
            return "UnsupportedBitDepth";
        case NoteCode::UnsupportedSamplingRate:
            return "UnsupportedSamplingRate";
        case NoteCode::UnsupportedChannelCount:
            return "UnsupportedChannelCount";
        case NoteCode::MismatchedBlockAlign:
            return "MismatchedBlockAlign";
        case NoteCode::MismatchedFrameSize:
            return "MismatchedFrameSize";
        case NoteCode::DisallowedFrameRate:
            return "DisallowedFrameRate";
        case NoteCode::DisallowedPictureSize:
            return "DisallowedPictureSize";
        case NoteCode::MissingMarker:
            return "MissingMarker";
        case NoteCode::MissingProfileMetadata:
            return "MissingProfileMetadata";
        case NoteCode::MissingPlaylistHash:
            return "MissingPlaylistHash";
        case NoteCode::MismatchedTitle:
            return "MismatchedTitle";
    }
    return "Unknown";
}

std::string_view SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Profile:
            return "profile";
    }
    return "unknown";
}

}  // namespace vantrel::verify
