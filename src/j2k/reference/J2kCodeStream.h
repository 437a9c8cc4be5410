#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Stream.h"
#include "j2k/CinemaProfile.h"
#include "j2k/reference/J2kStreamWriter.h"

namespace vantrel::j2k {

/// One JPEG 2000 codestream (ISO/IEC 15444-1) of the digital-cinema 2K or 4K profile for one picture frame,
/// compressed by OpenJPEG and written through a J2kStreamWriter into a Stream.
///
/// The codestream carries: three unsigned 12-bit components, one tile covering the image with all origins at 0;
/// progression CPRL; user-defined precincts of 256 x 256 at the five highest resolutions and 128 x 128 at the
/// lowest; one quality layer; the 9/7 irreversible wavelet with the irreversible colour transform and scalar
/// expounded quantisation; 32 x 32 code-blocks with no coding modes; five decomposition levels; one guard bit;
/// a tile-part per component (at 4K the library's profile adds a progression change that splits the highest
/// resolution off, so there each component has two); TLM marker segments with every tile-part length; Rsiz 3
/// (2K) or 4 (4K: width above 2048 or height above 1080).
///
/// Use: construct, fill the three components through Samples, Compress once, destroy.
class J2kCodeStream {
public:
    /// The profile's limit on the whole codestream, in bytes.
    static constexpr std::int64_t kMaxCodestreamBytes = profile::kMaxCodestreamBytes;
    /// The profile's limit on each component, in bytes.
    static constexpr std::int64_t kMaxComponentBytes = profile::kMaxComponentBytes;

    /// Sets up the codestream for a width x height picture with the quantisation index snr (45, 48, ... 66),
    /// bound to output, which is not owned and must stay alive until this object is destroyed. A non-empty
    /// comment replaces the library's own comment marker segment. Rate control aims at a codestream of at most
    /// codestreamBytes in all and componentBytes per component (each capped at the profile's limit); it may
    /// overshoot by a few bytes, so a caller that must not exceed a size checks the result.
    /// On return nothing has been written to output.
    /// Raises std::invalid_argument for a size outside 32 x 32 (the least that five decomposition levels take in
    /// OpenJPEG) to 4096 x 2160 or a byte target too small for any
    /// codestream, std::logic_error for another snr (as SnrParamIndex), ArgumentNullException for a null output
    /// and std::runtime_error with the library's message when the library refuses the settings.
    J2kCodeStream(std::int32_t width, std::int32_t height, std::int32_t snr, base::Stream* output,
                  const std::string& comment, std::int64_t codestreamBytes, std::int64_t componentBytes);
    virtual ~J2kCodeStream();
    J2kCodeStream(const J2kCodeStream&) = delete;
    J2kCodeStream& operator=(const J2kCodeStream&) = delete;

    /// True when width x height needs the 4K profile: width above 2048 or height above 1080.
    static bool IsFourK(std::int32_t width, std::int32_t height);
    /// Tile-parts of each component in the codestream: 1 for 2K, 2 for 4K.
    static std::int32_t TilePartsPerComponent(std::int32_t width, std::int32_t height);

    /// The bytes of each component in a codestream of this profile: the lengths of its tile-parts (SOT marker
    /// to the end of the tile-part's data) added up, tile-part k belonging to component k modulo 3. Raises
    /// std::runtime_error when the bytes are not such a codestream.
    static std::array<std::int64_t, 3> ComponentSizes(const std::uint8_t* codestream, std::size_t size);

    /// The samples of component 0, 1 or 2 to fill before Compress: width x height values of 0 to 4095, row after
    /// row. Null after Compress, which hands them to the library.
    std::int32_t* Samples(std::int32_t component);

    /// Compresses the samples and writes the whole codestream, from SOC to EOC, through the target, then fills
    /// in the TLM tile-part lengths with one rewrite. Call once. Raises IOException with the stream's message when
    /// the output failed, std::runtime_error with the library's message when the library failed, and
    /// std::logic_error when called again.
    void Compress();

    /// The quantisation ladder entry chosen by snr. OpenJPEG cannot take explicit step sizes (it derives them
    /// from the wavelet's norms), so the entry does not reach the codestream; it is kept, with its checks on snr,
    /// as the profile defines it.
    const char* QuantisationLadder() const { return _quantisationLadder; }

private:
    struct Library;

    const char* _quantisationLadder;
    J2kStreamWriter _writer;
    std::unique_ptr<Library> _library;
};

}  // namespace vantrel::j2k
