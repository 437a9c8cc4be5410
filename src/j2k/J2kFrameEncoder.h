#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Stream.h"
#include "j2k/CinemaEncoder.h"
#include "j2k/Executor.h"
#include "j2k/FrameEncoder.h"
#include "j2k/SerialExecutor.h"

namespace vantrel::j2k {

/// Compresses frames into digital-cinema JPEG 2000 codestreams with our own encoder (CinemaEncoder): the ladder's
/// quantisation steps for the quality index, held within the byte budget that the bit rate and the frame rate give
/// (ByteBudget) by rate control on exact byte counts, never by encoding again. One object serves one caller at a
/// time; it keeps its planes from frame to frame, so an export makes one per frame in flight. The codestream
/// depends on the samples and the settings only, never on the executor that spreads a frame's work.
class J2kFrameEncoder : public FrameEncoder {
public:
    /// Copies settings; Encode reads width, height, quality, bitRate, halveBudget and the frame rate. executor runs
    /// each frame's independent parts and must outlive the encoder. Raises std::invalid_argument for a size outside
    /// the profiles, a quality not on the ladder, or settings without a budget.
    explicit J2kFrameEncoder(const EncoderSettings& settings, const Executor& executor = SerialExecutor::Instance());

    /// Compresses one frame: width x height pixels of four 16-bit samples (X', Y', Z' and a fourth, unused), rows
    /// top to bottom, size = width x height x 8 bytes. Each sample's top 12 bits are encoded. Appends exactly one
    /// codestream at output's position and leaves the position at its end; it is never larger than the byte budget
    /// nor than the profile's 1302083 bytes, and no component is larger than its budget (ComponentBudget). Raises
    /// ArgumentNullException for a null samples or output, std::invalid_argument for another size, and whatever
    /// output raises when it is written.
    void Encode(const std::uint16_t* samples, std::uint64_t size, base::Stream* output) override;
    /// Load converts the samples into the encoder's own planes (raising as Encode does for null samples or another
    /// size); EncodeLoaded compresses them, raising std::logic_error when nothing is loaded.
    void Load(const std::uint16_t* samples, std::uint64_t size) override;
    void EncodeLoaded(base::Stream* output) override;

    const EncoderSettings& Settings() const { return _settings; }

private:
    EncoderSettings _settings;
    const Executor& _executor;
    CinemaEncoder _encoder;
    std::vector<std::uint8_t> _codestream;  // reused from frame to frame
};

}  // namespace vantrel::j2k
