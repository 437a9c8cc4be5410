// AS-DCP track files of both standards: OP-Atom (SMPTE 378M with the MXF Interop label, or as SMPTE
// 429-3 has it), frame-wrapped JPEG 2000 (SMPTE 429-4) and wave audio (SMPTE 382M), 24-bit 48 kHz
// PCM; a SMPTE sound file names its channels (SMPTE 429-2 channel configuration 4 and the
// multichannel audio labels of SMPTE 377-4).
#include "verify/TrackFileCheck.h"

#include <set>

#include "mxf/Dictionary.h"
#include "mxf/MxfReader.h"
#include "mxf/Rates.h"
#include "mxf/SoundFraming.h"
#include "verify/CodestreamCheck.h"
#include "verify/FileDigest.h"

namespace vantrel::verify {

namespace {

std::string RateText(const mxf::Rational& rate) { return mxf::RationalText(rate.numerator, rate.denominator); }

std::string StandardText(base::Standard standard) { return std::string(base::StandardName(standard)); }

void CheckLabels(const mxf::TrackFileDescription& description, base::Standard standard, const std::string& name,
                 Findings& findings) {
    const mxf::Ul& pattern = description.headerPartition.operationalPattern;
    const mxf::UlEntry& opAtom = mxf::EntriesFor(standard).operationalPattern;
    if (pattern != opAtom.ul) {
        if (description.standard) {
            findings.Error(NoteCode::MismatchedStandard, name,
                           "the operational pattern is " + StandardText(*description.standard) + " OP-Atom " +
                               mxf::FormatUl(pattern) + ", and the package is " + StandardText(standard) +
                               ": one package follows one standard");
        } else {
            findings.Error(NoteCode::UnexpectedLabel, name,
                           "the operational pattern is " + mxf::FormatUl(pattern) + ", expected " +
                               StandardText(standard) + " OP-Atom " + mxf::FormatUl(opAtom.ul));
        }
    } else if (description.prefaceOperationalPattern != pattern) {
        findings.Warning(NoteCode::UnexpectedLabel, name,
                         "the Preface gives the operational pattern " +
                             mxf::FormatUl(description.prefaceOperationalPattern) + ", the header partition pack " +
                             StandardText(standard) + " OP-Atom");
    }
    const mxf::UlEntry* container = nullptr;
    if (description.essence == mxf::EssenceKind::Picture) {
        container = &mxf::dict::Jpeg2000FrameWrapping;
        const bool fourK = description.picture.storedWidth > 2048 || description.picture.storedHeight > 1080;
        const mxf::UlEntry& coding = fourK ? mxf::dict::Jpeg2000Coding4k : mxf::dict::Jpeg2000Coding2k;
        if (!mxf::Matches(coding, description.picture.pictureEssenceCoding)) {
            findings.Error(NoteCode::UnexpectedLabel, name,
                           "the picture coding is " + mxf::FormatUl(description.picture.pictureEssenceCoding) +
                               ", expected the " + (fourK ? "4K" : "2K") + " JPEG 2000 label " +
                               mxf::FormatUl(coding.ul));
        }
    } else if (description.essence == mxf::EssenceKind::Sound) {
        container = &mxf::dict::WaveFrameWrapping;
    } else {
        findings.Error(NoteCode::UnexpectedLabel, name,
                       "neither an RGBA picture descriptor nor a wave audio descriptor: not a" +
                           std::string(standard == base::Standard::Interop ? "n " : " ") + StandardText(standard) +
                           " track file");
        return;
    }
    if (!mxf::Matches(*container, description.essenceContainer)) {
        findings.Error(NoteCode::UnexpectedLabel, name,
                       "the essence container is " + mxf::FormatUl(description.essenceContainer) + ", expected " +
                           mxf::FormatUl(container->ul));
    }
    if (!description.hasRandomIndexPack) {
        findings.Warning(NoteCode::MissingRandomIndexPack, name, "the file does not end with a random index pack");
    }
}

void CheckRatesAndDurations(const mxf::TrackFileDescription& description, std::int64_t frames, const std::string& name,
                            Findings& findings) {
    if (!description.editRate) {
        findings.Error(NoteCode::MalformedTrackFile, name, "the source package has no essence track with an edit rate");
    } else if (!mxf::IsAllowedEditRate(*description.editRate)) {
        findings.Error(
            NoteCode::MismatchedEditRate, name,
            "the edit rate " + RateText(*description.editRate) + " is none of " + mxf::AllowedEditRatesText());
    } else if (description.sampleRate && *description.sampleRate != *description.editRate) {
        findings.Error(NoteCode::MismatchedEditRate, name,
                       "the descriptor's SampleRate is " + RateText(*description.sampleRate) +
                           ", the track's EditRate " + RateText(*description.editRate) + ": they must be equal");
    }
    if (!description.containerDuration || *description.containerDuration <= 0) {
        findings.Error(NoteCode::MalformedTrackFile, name, "the descriptor gives no ContainerDuration");
    } else if (frames < *description.containerDuration) {
        findings.Error(NoteCode::MissingFrame, name,
                       "the index locates " + std::to_string(frames) + " frames, the ContainerDuration is " +
                           std::to_string(*description.containerDuration));
    }
}

void CheckSoundDescriptor(const mxf::SoundEssence& sound, const std::string& name, Findings& findings) {
    if (sound.quantizationBits != 24) {
        findings.Error(NoteCode::UnsupportedBitDepth, name,
                       std::to_string(sound.quantizationBits) + "-bit samples, expected 24-bit");
    }
    if (sound.audioSamplingRate != mxf::Rational{48000, 1}) {
        findings.Error(NoteCode::UnsupportedSamplingRate, name,
                       "sampled at " + RateText(sound.audioSamplingRate) + " Hz, expected 48000/1");
    }
    if (sound.channelCount < 1 || sound.channelCount > 16) {
        findings.Error(NoteCode::UnsupportedChannelCount, name,
                       std::to_string(sound.channelCount) + " channels, expected 1 to 16");
    }
    if (sound.blockAlign != sound.channelCount * ((sound.quantizationBits + 7) / 8) || sound.blockAlign == 0) {
        findings.Error(NoteCode::MismatchedBlockAlign, name,
                       "BlockAlign is " + std::to_string(sound.blockAlign) + ", expected " +
                           std::to_string(sound.channelCount) + " channels x " +
                           std::to_string((sound.quantizationBits + 7) / 8) + " bytes");
    }
}

// ST 429-2 A.1.2: channel configuration 4 names the channels by their labels: one soundfield group,
// and one channel label for each channel of the essence, linked to the group.
void CheckChannelLabels(const mxf::SoundEssence& sound, const std::string& name, Findings& findings) {
    if (!mxf::Matches(mxf::dict::ChannelConfiguration4, sound.channelAssignment)) {
        findings.Profile(NoteCode::MismatchedSoundConfiguration, name,
                         (sound.channelAssignment == mxf::Ul{}
                              ? std::string("no channel configuration label")
                              : "the channel configuration is " + mxf::FormatUl(sound.channelAssignment)) +
                             "; the Bv2.1 profile asks for configuration 4, " +
                             mxf::FormatUl(mxf::dict::ChannelConfiguration4.ul) + ", with the channels' labels");
        return;
    }
    std::set<mxf::Uuid> groups;
    for (const mxf::McaLabel& label : sound.mcaLabels) {
        if (label.kind == mxf::McaLabel::Kind::SoundfieldGroup) {
            groups.insert(label.linkId);
        }
    }
    std::set<std::uint32_t> channels;
    std::size_t unlinked = 0;
    for (const mxf::McaLabel& label : sound.mcaLabels) {
        if (label.kind != mxf::McaLabel::Kind::AudioChannel) {
            continue;
        }
        if (label.channelId && *label.channelId >= 1 && *label.channelId <= sound.channelCount) {
            channels.insert(*label.channelId);
        }
        unlinked += groups.contains(label.soundfieldGroupLinkId) ? 0 : 1;
    }
    if (groups.empty() || channels.size() != sound.channelCount || unlinked > 0) {
        findings.Error(NoteCode::MismatchedSoundConfiguration, name,
                       "channel configuration 4 labels every channel within a soundfield group; the file has " +
                           std::to_string(groups.size()) + " soundfield groups and labels " +
                           std::to_string(channels.size()) + " of its " + std::to_string(sound.channelCount) +
                           " channels" +
                           (unlinked > 0 ? ", " + std::to_string(unlinked) + " of them outside any group" : ""));
    }
}

// What a SMPTE track file has that an Interop one has not: the sound's channel labels.
void CheckStandardParts(const mxf::TrackFileDescription& description, base::Standard standard, const std::string& name,
                        Findings& findings) {
    switch (standard) {
        case base::Standard::Interop:
            return;
        case base::Standard::Smpte:
            if (description.essence == mxf::EssenceKind::Sound) {
                CheckChannelLabels(description.sound, name, findings);
            }
            return;
    }
}

// Whole sound frames: one edit unit of samples each; only the last may be shorter.
class SoundFrameCheck {
public:
    SoundFrameCheck(const mxf::TrackFileDescription& description, std::int64_t frames)
        : _blockAlign(description.sound.blockAlign), _frames(frames) {
        if (description.editRate && mxf::IsAllowedEditRate(*description.editRate)) {
            _frameSize = static_cast<std::uint64_t>(mxf::SamplesPerFrame(48000, 1, description.editRate->numerator,
                                                                         description.editRate->denominator)) *
                         _blockAlign;
        }
    }

    void Frame(std::int64_t index, std::size_t size) {
        if (_frameSize == 0 || size == _frameSize) {
            return;
        }
        const bool shortLast = index == _frames - 1 && size < _frameSize && _blockAlign != 0 && size % _blockAlign == 0;
        (shortLast ? _shortLast : _wrong) = std::make_pair(index, size);
        if (!shortLast) {
            ++_wrongCount;
        }
    }

    void Report(const std::string& name, Findings& findings) const {
        if (_wrongCount > 0) {
            findings.Error(NoteCode::MismatchedFrameSize, name,
                           std::to_string(_wrongCount) + " frames are not " + std::to_string(_frameSize) +
                               " bytes (one edit unit of samples); frame " + std::to_string(_wrong.first) + " has " +
                               std::to_string(_wrong.second));
        }
        if (_shortLast.first >= 0) {
            findings.Warning(NoteCode::MismatchedFrameSize, name,
                             "the last frame holds " + std::to_string(_shortLast.second) +
                                 " bytes, not a whole edit unit of " + std::to_string(_frameSize));
        }
    }

private:
    std::uint64_t _blockAlign;
    std::int64_t _frames;
    std::uint64_t _frameSize = 0;
    std::int64_t _wrongCount = 0;
    std::pair<std::int64_t, std::size_t> _wrong{-1, 0};
    std::pair<std::int64_t, std::size_t> _shortLast{-1, 0};
};

}  // namespace

TrackFileResult CheckTrackFile(const std::filesystem::path& path, const std::string& name, base::Standard standard) {
    TrackFileResult result;
    result.name = name;
    std::optional<mxf::MxfReader> reader;
    try {
        reader.emplace(path.string());
    } catch (const mxf::MxfFormatError& error) {
        const bool truncated = error.Kind() == mxf::MxfFormatError::Fault::Truncated;
        result.findings.Error(truncated ? NoteCode::TruncatedTrackFile : NoteCode::MalformedTrackFile, name,
                              "at byte " + std::to_string(error.Offset()) + ": " + error.Reason());
        result.digest = FileDigest::OfFile(path);
        return result;
    }
    const mxf::TrackFileDescription& description = reader->Description();
    result.description = description;
    result.frames = reader->FrameCount();
    CheckLabels(description, standard, name, result.findings);
    CheckStandardParts(description, standard, name, result.findings);
    CheckRatesAndDurations(description, result.frames, name, result.findings);

    const bool picture = description.essence == mxf::EssenceKind::Picture;
    const bool sound = description.essence == mxf::EssenceKind::Sound;
    CodestreamCheck codestreams(standard, description.editRate.value_or(mxf::Rational{24, 1}),
                                description.picture.storedWidth, description.picture.storedHeight);
    SoundFrameCheck soundFrames(description, result.frames);
    if (sound) {
        CheckSoundDescriptor(description.sound, name, result.findings);
    }
    FileDigest digest;
    const std::optional<mxf::MxfFormatError> fault =
        reader->ReadSequentially([&digest](const std::uint8_t* bytes, std::size_t size) { digest.Update(bytes, size); },
                                 [&](std::int64_t frame, std::span<const std::uint8_t> value) {
                                     if (picture) {
                                         codestreams.Frame(frame, value);
                                     } else if (sound) {
                                         soundFrames.Frame(frame, value.size());
                                     }
                                 });
    result.digest = digest.Base64();
    if (fault) {
        const bool truncated = fault->Kind() == mxf::MxfFormatError::Fault::Truncated;
        result.findings.Error(truncated ? NoteCode::TruncatedTrackFile : NoteCode::UnreadableFrame, name,
                              "at byte " + std::to_string(fault->Offset()) + ": " + fault->Reason());
    }
    if (picture) {
        codestreams.Report(name, result.findings);
        result.frameBytes = codestreams.FrameBytes();
        result.frameBudget = codestreams.FrameBudget();
    } else if (sound) {
        soundFrames.Report(name, result.findings);
    }
    return result;
}

}  // namespace vantrel::verify
