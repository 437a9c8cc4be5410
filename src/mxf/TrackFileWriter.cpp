// AS-DCP OP-Atom track file layout: SMPTE 377M (partitions, header metadata, index tables, random
// index pack), SMPTE 378M (OP-Atom), SMPTE 429-3 (the body partition of SMPTE files), SMPTE 429-6
// (encrypted triplets), with the
// 16384-byte header of asdcplib's writers.
#include "mxf/TrackFileWriter.h"

#include "mxf/Dictionary.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/Error.h"
#include "mxf/Klv.h"
#include "mxf/Partition.h"
#include "mxf/Primer.h"

namespace vantrel::mxf {

namespace {

constexpr std::uint32_t kBodySid = 1;
constexpr std::uint32_t kIndexSid = 129;

PartitionPack MakePack(const UlEntry& key, const HeaderMetadata& header) {
    PartitionPack pack;
    pack.key = &key;
    pack.operationalPattern = EntriesFor(header.Standard()).operationalPattern.ul;
    pack.essenceContainers = header.EssenceContainers();
    return pack;
}

// The one difference of layout between the standards: where the essence goes. Interop keeps it in
// the header partition, after the header metadata. SMPTE (429-3) gives it a closed, complete body
// partition of its own at kHeaderSize, with no metadata or index, whose FooterPartition stays 0 as
// asdcplib's writers leave it; the header partition then holds metadata alone.
std::optional<PartitionPack> BodyPartitionOf(const HeaderMetadata& header) {
    if (header.Standard() == base::Standard::Interop) {
        return std::nullopt;
    }
    PartitionPack body = MakePack(dict::ClosedCompleteBody, header);
    body.thisPartition = TrackFileWriter::kHeaderSize;
    body.bodySid = kBodySid;
    return body;
}

}  // namespace

TrackFileWriter::TrackFileWriter(std::string path, HeaderMetadata header, IndexTable index, UuidSource newUuid)
    : _path(std::move(path)),
      _header(std::move(header)),
      _index(std::move(index)),
      _newUuid(std::move(newUuid)),
      _body(BodyPartitionOf(_header)) {
    _file = std::make_unique<base::OutputFile>(_path, "MXF track file");
    ReserveHeader();
}

TrackFileWriter::TrackFileWriter(std::string path, HeaderMetadata header, IndexTable index, UuidSource newUuid,
                                 const RecoveredEssence& kept, std::optional<FrameEncryption> encryption)
    : _path(std::move(path)),
      _header(std::move(header)),
      _index(std::move(index)),
      _newUuid(std::move(newUuid)),
      _body(BodyPartitionOf(_header)) {
    // Checked before the file is touched; with no frame kept, the file goes on after the essence's
    // partition pack ReserveHeader writes.
    const std::uint64_t essenceStart = kHeaderSize + (_body ? _body->Size() : 0);
    const std::uint64_t first = kept.frames.empty() ? essenceStart : kept.frames.front().offset;
    if (first != essenceStart) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(_path, "continue",
                                               "its essence starts at byte " + std::to_string(first) +
                                                   ", not at byte " + std::to_string(essenceStart) +
                                                   " as in the track files this writer makes"));
    }
    _file = std::make_unique<base::OutputFile>(_path, "MXF track file", kept.end);
    ReserveHeader();
    _file->Seek(kept.frames.empty() ? _essenceStart : kept.end);
    for (const RecoveredFrame& frame : kept.frames) {
        _index.Add(frame.offset - _essenceStart);
    }
    _framesWritten = kept.frames.size();
    _state = kept.frames.empty() ? State::Ready : State::Running;
    if (encryption) {
        _encryption = std::move(*encryption);
    }
}

void TrackFileWriter::ReserveHeader() {
    // The reserved header: an open, incomplete header partition whose footer is not written yet.
    // Its Primer already holds the index table's tags, as the final one does.
    Primer primer;
    ByteWriter scratch;
    _index.WriteTo(scratch, primer, [] { return Uuid{}; });
    const std::vector<std::uint8_t> bytes = HeaderBytes(dict::OpenHeader, 0, primer);
    _file->Seek(0);
    _file->Write(bytes.data(), bytes.size());
    _partitions.push_back({HeaderBodySid(), 0});
    if (_body) {
        ByteWriter pack;
        _body->WriteTo(pack);
        _file->Write(pack.Data().data(), pack.Size());
        _partitions.push_back({_body->bodySid, _body->thisPartition});
    }
    _essenceStart = _file->Position();
}

std::uint32_t TrackFileWriter::HeaderBodySid() const { return _body ? 0 : kBodySid; }

TrackFileWriter::~TrackFileWriter() = default;

ByteWriter TrackFileWriter::HeaderWithoutFill(const UlEntry& packKey, std::uint64_t footerPosition,
                                              Primer& primer) const {
    ByteWriter sets;
    _header.WriteTo(sets, primer);

    PartitionPack pack = MakePack(packKey, _header);
    pack.footerPartition = footerPosition;
    pack.headerByteCount = kHeaderSize - pack.Size();
    pack.bodySid = HeaderBodySid();

    ByteWriter out;
    pack.WriteTo(out);
    primer.WriteTo(out);
    out.Bytes(sets.Data());
    return out;
}

std::size_t TrackFileWriter::HeaderMetadataSize() const {
    Primer primer;
    ByteWriter scratch;
    _index.WriteTo(scratch, primer, [] { return Uuid{}; });
    return HeaderWithoutFill(dict::ClosedCompleteHeader, 0, primer).Size();
}

std::vector<std::uint8_t> TrackFileWriter::HeaderBytes(const UlEntry& packKey, std::uint64_t footerPosition,
                                                       Primer& primer) const {
    ByteWriter out = HeaderWithoutFill(packKey, footerPosition, primer);
    if (out.Size() + KlvHeaderSize(0) > kHeaderSize) {
        BOOST_THROW_EXCEPTION(MxfError(_path, "write header",
                                       "the header metadata takes " + std::to_string(out.Size()) +
                                           " bytes, more than the " + std::to_string(kHeaderSize) +
                                           " bytes the header reserves"));
    }
    AppendFill(out, kHeaderSize - out.Size());
    return std::move(out.Data());
}

void TrackFileWriter::EnsureWritable(const char* operation) const {
    switch (_state) {
        case State::Ready:
        case State::Running:
            return;
        case State::Finished:
            BOOST_THROW_EXCEPTION(MxfStateError(_path, operation, "the file is already finished"));
        case State::Failed:
            BOOST_THROW_EXCEPTION(MxfStateError(_path, operation, "an earlier write to the file failed"));
    }
}

template <class Action>
void TrackFileWriter::Guarded(Action&& action) {
    try {
        action();
    } catch (...) {
        _state = State::Failed;
        throw;
    }
}

std::optional<FrameEncryption> PrepareEncryption(const std::string& path, HeaderMetadata& header,
                                                 const std::optional<TrackEncryption>& encryption, const Uuid& assetId,
                                                 const UuidSource& newUuid) {
    if (!encryption) {
        return std::nullopt;
    }
    return PrepareEncryption(path, header, *encryption, assetId, newUuid(), newUuid);
}

FrameEncryption PrepareEncryption(const std::string& path, HeaderMetadata& header, const TrackEncryption& encryption,
                                  const Uuid& assetId, const Uuid& contextId, const UuidSource& newUuid) {
    if (header.Standard() != base::Standard::Smpte) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(path, "open", "only SMPTE track files are encrypted"));
    }
    FrameEncryption prepared{std::make_unique<crypto::EssenceEncryptor>(encryption.key, assetId), contextId};
    header.Encrypt(prepared.contextId, encryption.keyId, newUuid);
    return prepared;
}

void TrackFileWriter::EncryptFrames(FrameEncryption encryption) {
    if (_state != State::Ready) {
        BOOST_THROW_EXCEPTION(MxfStateError(_path, "encrypt", "frames are already written in the clear"));
    }
    _encryption = std::move(encryption);
}

void TrackFileWriter::WriteElement(const std::uint8_t* data, std::size_t size) {
    EnsureWritable("write frame");
    Guarded([&] {
        const std::uint64_t streamOffset = _file->Position() - _essenceStart;
        const Ul& plainKey = LabelsFor(_header.Kind()).essenceKey;
        ByteWriter klv;
        if (_encryption.encryptor) {
            const std::vector<std::uint8_t> triplet = EncryptedTripletValue(
                *_encryption.encryptor, _encryption.contextId, plainKey, data, size, _framesWritten + 1);
            klv.Klv(dict::EncryptedTriplet.ul, triplet);
            _file->Write(klv.Data().data(), klv.Size());
        } else {
            klv.KlvHeader(plainKey, size);
            _file->Write(klv.Data().data(), klv.Size());
            _file->Write(data, size);
        }
        _index.Add(streamOffset);
    });
    ++_framesWritten;
    _state = State::Running;
}

void TrackFileWriter::WriteGenericStream(std::uint32_t streamId, const std::uint8_t* data, std::size_t size) {
    EnsureWritable("write generic stream");
    Guarded([&] {
        PartitionPack pack = MakePack(dict::GenericStreamPartition, _header);
        pack.thisPartition = _file->Position();
        pack.previousPartition = _partitions.back().byteOffset;
        pack.bodySid = streamId;
        ByteWriter out;
        pack.WriteTo(out);
        if (_encryption.encryptor) {
            // asdcplib numbers a file's elements in the order they lie: the frames, then the streams.
            const std::uint64_t sequence = _framesWritten + _genericStreamsWritten + 1;
            out.Klv(dict::EncryptedTriplet.ul, EncryptedTripletValue(*_encryption.encryptor, _encryption.contextId,
                                                                     dict::GenericStreamData.ul, data, size, sequence));
            _file->Write(out.Data().data(), out.Size());
        } else {
            out.KlvHeader(dict::GenericStreamData.ul, size);
            _file->Write(out.Data().data(), out.Size());
            _file->Write(data, size);
        }
        _partitions.push_back({streamId, pack.thisPartition});
    });
    ++_genericStreamsWritten;
}

void TrackFileWriter::Sync() {
    EnsureWritable("sync");
    Guarded([&] { _file->Sync(); });
}

void TrackFileWriter::Finish() {
    EnsureWritable("finish");
    Guarded([&] {
        const std::uint64_t footerPosition = _file->Position();
        _header.SetDuration(_statedDuration.value_or(static_cast<std::int64_t>(_framesWritten)));

        Primer primer;
        ByteWriter index;
        _index.WriteTo(index, primer, _newUuid);
        const std::vector<std::uint8_t> header = HeaderBytes(dict::ClosedCompleteHeader, footerPosition, primer);

        PartitionPack footer = MakePack(dict::CompleteFooter, _header);
        footer.thisPartition = footerPosition;
        footer.previousPartition = _partitions.back().byteOffset;
        footer.footerPartition = footerPosition;
        footer.indexByteCount = index.Size();
        footer.indexSid = kIndexSid;
        RandomIndexPack rip;
        rip.partitions = _partitions;
        rip.partitions.push_back({0, footerPosition});

        ByteWriter tail;
        footer.WriteTo(tail);
        tail.Bytes(index.Data());
        rip.WriteTo(tail);
        _file->Write(tail.Data().data(), tail.Size());
        _file->Seek(0);
        _file->Write(header.data(), header.size());
        _file->Sync();
        _file->Close();
    });
    _state = State::Finished;
}

}  // namespace vantrel::mxf
