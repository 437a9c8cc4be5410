// RGBAEssenceDescriptor and JPEG2000PictureSubDescriptor (SMPTE 377M annex F, 422M, 429-4),
// WaveAudioDescriptor (SMPTE 382M, 429-2), multichannel audio label sub-descriptors (SMPTE 377-4).
#include "mxf/Descriptors.h"

#include "mxf/Dictionary.h"
#include "mxf/LocalSet.h"

namespace vantrel::mxf {

void RgbaEssenceDescriptorSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::RgbaEssenceDescriptor, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Array(*subDescriptorsProperty, subDescriptors);
    set.U32(dict::LinkedTrackId, linkedTrackId);
    set.Rational(dict::SampleRate, sampleRate);
    set.I64(dict::ContainerDuration, containerDuration);
    set.Ul(dict::EssenceContainer, essenceContainer);
    set.U8(dict::FrameLayout, frameLayout);
    set.U32(dict::StoredWidth, storedWidth);
    set.U32(dict::StoredHeight, storedHeight);
    set.Rational(dict::AspectRatio, aspectRatio);
    set.Ul(dict::PictureEssenceCoding, pictureEssenceCoding);
    set.U32(dict::ComponentMaxRef, componentMaxRef);
    set.U32(dict::ComponentMinRef, componentMinRef);
    set.Uuid(dict::PixelLayout, pixelLayout);
    set.WriteTo(out);
}

void Jpeg2000PictureSubDescriptorSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::Jpeg2000PictureSubDescriptor, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.U16(dict::Rsize, rsize);
    set.U32(dict::Xsize, xsize);
    set.U32(dict::Ysize, ysize);
    set.U32(dict::XOsize, xOsize);
    set.U32(dict::YOsize, yOsize);
    set.U32(dict::XTsize, xTsize);
    set.U32(dict::YTsize, yTsize);
    set.U32(dict::XTOsize, xTOsize);
    set.U32(dict::YTOsize, yTOsize);
    set.U16(dict::Csize, csize);
    ByteWriter sizing;
    sizing.U32(static_cast<std::uint32_t>(componentSizing.size()));
    sizing.U32(3);
    for (const auto& component : componentSizing) {
        sizing.Bytes(component);
    }
    set.Item(dict::PictureComponentSizing, sizing);
    set.Bytes(dict::CodingStyleDefault, codingStyleDefault);
    set.Bytes(dict::QuantizationDefault, quantizationDefault);
    set.WriteTo(out);
}

void WaveAudioDescriptorSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::WaveAudioDescriptor, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    if (!subDescriptors.empty()) {
        set.Array(*subDescriptorsProperty, subDescriptors);
    }
    set.U32(dict::LinkedTrackId, linkedTrackId);
    set.Rational(dict::SampleRate, sampleRate);
    set.I64(dict::ContainerDuration, containerDuration);
    set.Ul(dict::EssenceContainer, essenceContainer);
    set.Rational(dict::AudioSamplingRate, audioSamplingRate);
    set.U8(dict::Locked, locked);
    set.U32(dict::ChannelCount, channelCount);
    set.U32(dict::QuantizationBits, quantizationBits);
    set.U16(dict::BlockAlign, blockAlign);
    set.U32(dict::AvgBps, avgBps);
    if (channelAssignment) {
        set.Ul(dict::ChannelAssignment, *channelAssignment);
    }
    set.WriteTo(out);
}

namespace {

// The items every label set begins with, in the order SMPTE 377-4 lists them.
void WriteLabelFields(LocalSet& set, const McaLabelFields& fields) {
    set.Uuid(dict::InstanceUid, fields.instanceUid);
    set.Ul(dict::McaLabelDictionaryId, fields.labelDictionaryId);
    set.Uuid(dict::McaLinkId, fields.linkId);
    set.Utf16(dict::McaTagSymbol, fields.tagSymbol);
    set.Utf16(dict::McaTagName, fields.tagName);
}

void WriteSpokenLanguage(LocalSet& set, const McaLabelFields& fields) {
    if (!fields.spokenLanguage.empty()) {
        set.Iso7(dict::Rfc5646SpokenLanguage, fields.spokenLanguage);
    }
}

}  // namespace

void SoundfieldGroupLabelSubDescriptorSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::SoundfieldGroupLabelSubDescriptor, primer);
    WriteLabelFields(set, *this);
    WriteSpokenLanguage(set, *this);
    set.WriteTo(out);
}

void AudioChannelLabelSubDescriptorSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::AudioChannelLabelSubDescriptor, primer);
    WriteLabelFields(set, *this);
    set.U32(dict::McaChannelId, channelId);
    WriteSpokenLanguage(set, *this);
    set.Uuid(dict::SoundfieldGroupLinkId, soundfieldGroupLinkId);
    set.WriteTo(out);
}

}  // namespace vantrel::mxf
