#include "j2k/reference/J2kStreamWriter.h"

#include <exception>
#include <new>

#include <openjpeg.h>

#include "base/Guard.h"

namespace vantrel::j2k {

namespace {

// The library's callbacks run inside C code, so nothing may be thrown out of them: the writer's operations
// catch whatever the stream raises and report failure instead.
OPJ_SIZE_T WriteCallback(void* buffer, OPJ_SIZE_T count, void* userData) {
    auto* writer = static_cast<J2kStreamWriter*>(userData);
    return writer->Write(static_cast<const std::uint8_t*>(buffer), count) ? count : static_cast<OPJ_SIZE_T>(-1);
}

OPJ_BOOL SeekCallback(OPJ_OFF_T position, void* userData) {
    return static_cast<J2kStreamWriter*>(userData)->SeekTo(position) ? OPJ_TRUE : OPJ_FALSE;
}

OPJ_OFF_T SkipCallback(OPJ_OFF_T count, void* userData) {
    return static_cast<J2kStreamWriter*>(userData)->Skip(count) ? count : -1;
}

}  // namespace

J2kStreamWriter::J2kStreamWriter(base::Stream* stream) : _stream(stream) {
    base::Guard::IsNotNull(stream, "stream");
    _origin = static_cast<std::int64_t>(_stream->Position());
    opj_stream_t* libraryStream = opj_stream_default_create(OPJ_FALSE);
    if (libraryStream == nullptr) {
        throw std::bad_alloc();
    }
    opj_stream_set_write_function(libraryStream, WriteCallback);
    opj_stream_set_seek_function(libraryStream, SeekCallback);
    opj_stream_set_skip_function(libraryStream, SkipCallback);
    opj_stream_set_user_data(libraryStream, this, nullptr);
    _libraryStream = libraryStream;
}

J2kStreamWriter::~J2kStreamWriter() { opj_stream_destroy(static_cast<opj_stream_t*>(_libraryStream)); }

template <typename Operation>
bool J2kStreamWriter::Attempt(Operation&& operation) {
    try {
        operation();
        return true;
    } catch (const std::exception& e) {
        _lastError = e.what();
    } catch (...) {
        _lastError = "unknown exception from the output stream";
    }
    return false;
}

bool J2kStreamWriter::Write(const std::uint8_t* bytes, std::size_t count) {
    return Attempt([&] { _stream->Write(bytes, 0, count); });
}

bool J2kStreamWriter::StartRewrite(std::int64_t backtrack) {
    if (_rewritePosition != -1) {
        return false;
    }
    return Attempt([&] {
        const auto position = static_cast<std::int64_t>(_stream->Position());
        _stream->Seek(-backtrack, base::SeekOrigin::Current);
        _rewritePosition = position;
    });
}

bool J2kStreamWriter::EndRewrite() {
    if (_rewritePosition == -1) {
        return false;
    }
    return Attempt([&] {
        _stream->Seek(_rewritePosition, base::SeekOrigin::Begin);
        _rewritePosition = -1;
    });
}

bool J2kStreamWriter::SeekTo(std::int64_t position) {
    std::int64_t current = 0;
    if (!Attempt([&] { current = static_cast<std::int64_t>(_stream->Position()); })) {
        return false;
    }
    const std::int64_t target = _origin + position;
    if (target == current) {
        return true;
    }
    if (_rewritePosition != -1) {
        return target == _rewritePosition && EndRewrite();
    }
    if (target < current) {
        return StartRewrite(current - target);
    }
    return Attempt([&] { _stream->Seek(target, base::SeekOrigin::Begin); });
}

bool J2kStreamWriter::Skip(std::int64_t count) {
    std::int64_t current = 0;
    if (!Attempt([&] { current = static_cast<std::int64_t>(_stream->Position()); })) {
        return false;
    }
    return SeekTo(current - _origin + count);
}

}  // namespace vantrel::j2k
