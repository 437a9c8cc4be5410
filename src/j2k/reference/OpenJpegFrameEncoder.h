#pragma once
#include <cstdint>
#include <vector>

#include "base/Stream.h"
#include "j2k/FrameEncoder.h"

namespace vantrel::j2k {

/// The reference encoder, OpenJPEG: compresses frames into digital-cinema JPEG 2000 codestreams (J2kCodeStream) within
/// the byte budget that the bit rate and the frame rate give. Holds only a copy of its settings: one object serves one
/// caller at a time, and separate objects may encode on separate threads at once. Starts no threads.
class OpenJpegFrameEncoder : public FrameEncoder {
public:
    /// Copies settings; Encode reads width, height, quality, bitRate, halveBudget and the frame rate.
    explicit OpenJpegFrameEncoder(const EncoderSettings& settings);

    /// Compresses one frame: width x height pixels of four 16-bit samples (X', Y', Z' and a fourth, unused), rows
    /// top to bottom, size = width x height x 8 bytes. Each sample's top 12 bits are encoded. Appends exactly one
    /// codestream at output's position and leaves the position at its end. The codestream is never larger than
    /// the byte budget nor than the profile's 1302083 bytes, and no component is larger than 1041666 bytes: a
    /// result over a limit is compressed again at a lower target, never written.
    /// Raises ArgumentNullException for a null samples or output, std::invalid_argument for a size other than
    /// width x height x 8 or settings without a budget (ByteBudget), std::runtime_error with OpenJPEG's message
    /// when the library fails, and whatever output raises when it is written.
    void Encode(const std::uint16_t* samples, std::uint64_t size, base::Stream* output) override;
    /// Load keeps a copy of the samples (OpenJPEG reads them while it encodes); EncodeLoaded encodes that copy,
    /// raising std::logic_error when nothing is loaded.
    void Load(const std::uint16_t* samples, std::uint64_t size) override;
    void EncodeLoaded(base::Stream* output) override;

    const EncoderSettings& Settings() const { return _settings; }

private:
    EncoderSettings _settings;
    std::vector<std::uint16_t> _loaded;
};

}  // namespace vantrel::j2k
