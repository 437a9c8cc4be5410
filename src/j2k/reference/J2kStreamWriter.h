#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Stream.h"

namespace vantrel::j2k {

/// The compressed-data target of a JPEG 2000 codestream: adapts a Stream to the encoding library's output
/// stream (OpenJPEG's write, seek and skip callbacks). The library writes the codestream front to back and
/// seeks back once to fill in the tile-part lengths of its TLM marker segments; that backwards seek is a
/// rewrite, and only one rewrite may be open at a time.
///
/// No exception of the stream leaves an operation: the operation reports failure (false) to the library and
/// keeps the exception's message, which LastError returns.
class J2kStreamWriter {
public:
    /// Writes to stream from its current position, which becomes the library's position 0. The stream is
    /// not owned; the caller keeps it alive until this writer is destroyed. Raises ArgumentNullException
    /// when stream is null, and std::bad_alloc when the library's stream cannot be made.
    explicit J2kStreamWriter(base::Stream* stream);
    ~J2kStreamWriter();
    J2kStreamWriter(const J2kStreamWriter&) = delete;
    J2kStreamWriter& operator=(const J2kStreamWriter&) = delete;

    /// Writes count bytes at the stream's position. False when the stream raised.
    [[nodiscard]] bool Write(const std::uint8_t* bytes, std::size_t count);
    /// Opens a rewrite: saves the stream's position in the rewrite position, then steps back by backtrack bytes.
    /// False, changing nothing, when a rewrite is already open; false when the stream raised.
    [[nodiscard]] bool StartRewrite(std::int64_t backtrack);
    /// Closes the open rewrite: returns the stream to the saved position and forgets it. False when no rewrite
    /// is open or the stream raised.
    [[nodiscard]] bool EndRewrite();
    /// The library's seek to position (counted from where the writer started). With no rewrite open, a seek
    /// backwards starts a rewrite and a seek forwards moves on; with a rewrite open, only the position where it
    /// started may be sought, which ends it. A seek to the current position changes nothing.
    [[nodiscard]] bool SeekTo(std::int64_t position);
    /// The library's skip: SeekTo the current position plus count.
    [[nodiscard]] bool Skip(std::int64_t count);

    /// The stream position saved by StartRewrite, -1 when no rewrite is open.
    std::int64_t RewritePosition() const { return _rewritePosition; }
    /// The message of the last exception an operation caught, empty when none.
    const std::string& LastError() const { return _lastError; }

    /// The library's stream (an opj_stream_t) whose callbacks call Write, SeekTo and Skip. Owned by the writer.
    void* LibraryStream() const { return _libraryStream; }

private:
    // Runs operation on the stream; false, keeping the message, when it raised.
    template <typename Operation>
    bool Attempt(Operation&& operation);

    base::Stream* _stream;
    std::int64_t _rewritePosition = -1;
    std::int64_t _origin;
    std::string _lastError;
    void* _libraryStream = nullptr;
};

}  // namespace vantrel::j2k
