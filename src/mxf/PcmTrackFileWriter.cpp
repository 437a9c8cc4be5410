// AS-DCP sound track files of both standards: SMPTE 382M (wave audio mapping, WaveAudioDescriptor),
// with the AS-DCP conventions asdcplib's readers rely on (descriptor SampleRate = edit rate); for
// SMPTE, SMPTE 429-2 (channel configuration) and 377-4 (multichannel audio labels).
#include "mxf/PcmTrackFileWriter.h"

#include <algorithm>

#include "mxf/Error.h"
#include "mxf/Klv.h"
#include "mxf/Rates.h"
#include "mxf/SoundFraming.h"
#include "mxf/SoundfieldLayout.h"
#include "mxf/TrackFileWriter.h"

namespace vantrel::mxf {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    BOOST_THROW_EXCEPTION(MxfArgumentError(path, "open", reason));
}

struct CheckedSound {
    Rational editRate;
    Rational samplingRate;
};

CheckedSound Check(const std::string& path, const SoundTrackParameters& p) {
    const auto editRate = ReducedRational(p.editRateNumerator, p.editRateDenominator);
    if (!editRate || !IsAllowedEditRate(*editRate)) {
        Refuse(path, "edit rate " + RationalText(p.editRateNumerator, p.editRateDenominator) +
                         " is not one an AS-DCP sound track file may have (" + AllowedEditRatesText() + " per second)");
    }
    const auto samplingRate = ReducedRational(p.samplingRateNumerator, p.samplingRateDenominator);
    if (!samplingRate || !IsAllowedSamplingRate(*samplingRate)) {
        Refuse(path, "audio sampling rate " + RationalText(p.samplingRateNumerator, p.samplingRateDenominator) +
                         " is not 48000/1 or 96000/1");
    }
    if (p.bitsPerSample != 24) {
        Refuse(path, std::to_string(p.bitsPerSample) + "-bit samples: AS-DCP sound is 24-bit PCM");
    }
    constexpr std::int32_t maxChannels = 0xffff / 3;  // BlockAlign is 16 bits
    if (p.channelCount < 1 || p.channelCount > maxChannels) {
        Refuse(path,
               "channel count " + std::to_string(p.channelCount) + " is outside 1 to " + std::to_string(maxChannels));
    }
    if (p.blockAlign != p.channelCount * 3) {
        Refuse(path, "block align " + std::to_string(p.blockAlign) + " is not 3 bytes x " +
                         std::to_string(p.channelCount) + " channels");
    }
    return {*editRate, *samplingRate};
}

// The form of an RFC 5646 tag: subtags of 1 to 8 letters or digits joined by hyphens, the first of
// letters alone ("en", "fr-CA", "zh-Hant-TW").
bool IsLanguageTag(const std::string& tag) {
    std::size_t start = 0;
    for (std::size_t subtag = 0;; ++subtag) {
        const std::size_t end = std::min(tag.find('-', start), tag.size());
        if (end == start || end - start > 8) {
            return false;
        }
        for (std::size_t i = start; i < end; ++i) {
            const char c = tag[i];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter && (subtag == 0 || c < '0' || c > '9')) {
                return false;
            }
        }
        if (end == tag.size()) {
            return true;
        }
        start = end + 1;
    }
}

// What the standards' sound descriptors differ in, in one place: a SMPTE file says which channel is
// which (channel configuration 4 with a soundfield group and a label per channel); an Interop file
// carries no channel assignment.
void DescribeChannels(HeaderMetadata& header, const std::string& path, const SoundTrackParameters& p,
                      const UuidSource& newUuid) {
    if (p.standard == base::Standard::Interop) {
        return;
    }
    const SoundfieldLayout* layout = SoundfieldLayoutFor(p.channelCount);
    if (layout == nullptr) {
        Refuse(path, std::to_string(p.channelCount) +
                         " channels: a SMPTE sound track file labels 2 (stereo), 6 (5.1) or 8 (7.1 DS) channels");
    }
    if (!p.language.empty() && !IsLanguageTag(p.language)) {
        Refuse(path, "language \"" + p.language + "\" is not an RFC 5646 tag (such as en or fr-CA)");
    }
    header.Wave().channelAssignment = dict::ChannelConfiguration4.ul;
    header.LabelChannels(*layout, p.language, newUuid);
}

}  // namespace

PcmTrackFileWriter::PcmTrackFileWriter(std::string path, const SoundTrackParameters& parameters,
                                       WriterEnvironment environment) {
    const CheckedSound sound = Check(path, parameters);
    _blockAlign = static_cast<std::size_t>(parameters.blockAlign);
    _samplesPerFrame = mxf::SamplesPerFrame(sound.samplingRate.numerator, sound.samplingRate.denominator,
                                            sound.editRate.numerator, sound.editRate.denominator);
    _frameCapacity = static_cast<std::size_t>(_samplesPerFrame) * _blockAlign;

    HeaderMetadata header(WrappedEssence::WavePcm, parameters.standard, sound.editRate, parameters.assetId,
                          environment.newUuid, environment.now());
    WaveAudioDescriptorSet& wave = header.Wave();
    wave.audioSamplingRate = sound.samplingRate;
    wave.locked = 0;
    wave.channelCount = static_cast<std::uint32_t>(parameters.channelCount);
    wave.quantizationBits = static_cast<std::uint32_t>(parameters.bitsPerSample);
    wave.blockAlign = static_cast<std::uint16_t>(parameters.blockAlign);
    wave.avgBps = static_cast<std::uint32_t>(sound.samplingRate.numerator / sound.samplingRate.denominator *
                                             parameters.blockAlign);
    header.SetDuration(parameters.expectedDuration > 0 ? parameters.expectedDuration : 0);
    DescribeChannels(header, path, parameters, environment.newUuid);

    std::optional<FrameEncryption> encryption =
        PrepareEncryption(path, header, parameters.encryption, parameters.assetId, environment.newUuid);
    const std::size_t elementSize = encryption ? EncryptedTripletSize(_frameCapacity) : _frameCapacity;
    const auto editUnitByteCount = static_cast<std::uint32_t>(KlvHeaderSize(elementSize) + elementSize);
    _writer = std::make_unique<TrackFileWriter>(std::move(path), std::move(header),
                                                IndexTable::ConstantSize(sound.editRate, editUnitByteCount),
                                                environment.newUuid);
    if (encryption) {
        _writer->EncryptFrames(std::move(*encryption));
    }
}

PcmTrackFileWriter::~PcmTrackFileWriter() = default;

void PcmTrackFileWriter::WriteFrame(const std::uint8_t* samples, std::size_t size) {
    _writer->EnsureWritable("write frame");
    const std::string frame = "frame " + std::to_string(_writer->FramesWritten());
    if (samples == nullptr || size == 0) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(_writer->Path(), "write frame", frame + " is empty"));
    }
    if (size > _frameCapacity) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(_writer->Path(), "write frame",
                                               frame + " holds " + std::to_string(size) +
                                                   " bytes, more than one edit unit's " +
                                                   std::to_string(_frameCapacity)));
    }
    if (size % _blockAlign != 0) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(_writer->Path(), "write frame",
                                               frame + " holds " + std::to_string(size) +
                                                   " bytes, not a whole number of " + std::to_string(_blockAlign) +
                                                   "-byte sample frames"));
    }
    if (_shortFrameWritten) {
        BOOST_THROW_EXCEPTION(MxfStateError(_writer->Path(), "write frame",
                                            frame + " follows a shorter frame; only the last frame may be shorter"));
    }
    _writer->WriteElement(samples, size);
    _shortFrameWritten = size < _frameCapacity;
}

void PcmTrackFileWriter::Sync() { _writer->Sync(); }

void PcmTrackFileWriter::Finish() { _writer->Finish(); }

std::uint64_t PcmTrackFileWriter::FramesWritten() const noexcept { return _writer->FramesWritten(); }

bool PcmTrackFileWriter::IsFinished() const noexcept {
    return _writer->CurrentState() == TrackFileWriter::State::Finished;
}

const std::string& PcmTrackFileWriter::Path() const noexcept { return _writer->Path(); }

}  // namespace vantrel::mxf
