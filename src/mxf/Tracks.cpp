// Track, Sequence, TimecodeComponent and SourceClip sets, SMPTE 377M annex A.
#include "mxf/Tracks.h"

#include "mxf/Dictionary.h"
#include "mxf/LocalSet.h"

namespace vantrel::mxf {

void TrackSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::Track, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.U32(dict::TrackId, trackId);
    set.U32(dict::TrackNumber, trackNumber);
    set.Utf16(dict::TrackName, name);
    set.Uuid(dict::TrackSequence, sequence);
    set.Rational(dict::EditRate, editRate);
    set.I64(dict::Origin, origin);
    set.WriteTo(out);
}

void SequenceSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::Sequence, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Ul(dict::DataDefinition, dataDefinition);
    set.I64(dict::Duration, duration);
    set.Array(dict::StructuralComponents, structuralComponents);
    set.WriteTo(out);
}

void TimecodeComponentSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::TimecodeComponent, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Ul(dict::DataDefinition, dataDefinition);
    set.I64(dict::Duration, duration);
    set.U16(dict::RoundedTimecodeBase, roundedTimecodeBase);
    set.I64(dict::StartTimecode, startTimecode);
    set.U8(dict::DropFrame, dropFrame);
    set.WriteTo(out);
}

void SourceClipSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::SourceClip, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Ul(dict::DataDefinition, dataDefinition);
    set.I64(dict::Duration, duration);
    set.I64(dict::StartPosition, startPosition);
    set.Umid(dict::SourcePackageId, sourcePackageId);
    set.U32(dict::SourceTrackId, sourceTrackId);
    set.WriteTo(out);
}

}  // namespace vantrel::mxf
