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
    }
    return "Unknown";
}

std::string_view SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

}  // namespace vantrel::verify
