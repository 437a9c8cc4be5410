// The descriptive track, segment, cryptographic framework and context of SMPTE 429-6 8.
#include "mxf/EncryptionSets.h"

#include "mxf/Dictionary.h"
#include "mxf/LocalSet.h"

namespace vantrel::mxf {

void StaticTrackSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::StaticTrack, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.U32(dict::TrackId, trackId);
    set.U32(dict::TrackNumber, 0);
    set.Utf16(dict::TrackName, name);
    set.Uuid(dict::TrackSequence, sequence);
    set.WriteTo(out);
}

void DescriptiveSequenceSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::Sequence, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Ul(dict::DataDefinition, dict::DescriptiveMetadataDefinition.ul);
    set.Array(dict::StructuralComponents, structuralComponents);
    set.WriteTo(out);
}

void DmSegmentSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::DmSegment, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Ul(dict::DataDefinition, dict::DescriptiveMetadataDefinition.ul);
    set.Utf16(dict::EventComment, eventComment);
    set.Uuid(dict::DmFramework, framework);
    set.WriteTo(out);
}

void CryptographicFrameworkSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::CryptographicFramework, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Uuid(dict::ContextSr, context);
    set.WriteTo(out);
}

void CryptographicContextSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::CryptographicContext, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Uuid(dict::ContextId, contextId);
    set.Ul(dict::SourceEssenceContainer, sourceEssenceContainer);
    set.Ul(dict::CipherAlgorithm, dict::CipherAes128Cbc.ul);
    set.Ul(dict::MicAlgorithm, dict::MicHmacSha1.ul);
    set.Uuid(dict::CryptographicKeyId, keyId);
    set.WriteTo(out);
}

void EncryptionSets::WriteTo(ByteWriter& out, Primer& primer) const {
    track.WriteTo(out, primer);
    sequence.WriteTo(out, primer);
    segment.WriteTo(out, primer);
    framework.WriteTo(out, primer);
    context.WriteTo(out, primer);
}

}  // namespace vantrel::mxf
