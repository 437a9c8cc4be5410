// SMPTE 429-5 timed-text track files: the TimedTextDescriptor with a TimedTextResourceSubDescriptor
// per font, the document as one clip-wrapped element in the body partition, each font in a generic
// stream partition (SMPTE 410M) whose BodySID its sub-descriptor gives, from 10 on as asdcplib counts.
#include "mxf/TimedTextTrackFileWriter.h"

#include "base/Standard.h"
#include "mxf/Error.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/Rates.h"
#include "mxf/TrackFileWriter.h"

namespace vantrel::mxf {
namespace {

constexpr std::uint32_t kFirstFontStream = 10;
constexpr char16_t kNamespace[] = u"http://www.smpte-ra.org/schemas/428-7/2010/DCST";
constexpr char16_t kFontType[] = u"application/x-font-opentype";

std::u16string Utf16FromAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

void WriteTimedTextTrackFile(std::string path, const TimedTextTrackParameters& parameters, const std::string& document,
                             const std::vector<TimedTextFont>& fonts, WriterEnvironment environment) {
    const auto editRate = ReducedRational(parameters.editRateNumerator, parameters.editRateDenominator);
    if (!editRate || !IsAllowedEditRate(*editRate)) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(
            path, "open",
            "edit rate " + RationalText(parameters.editRateNumerator, parameters.editRateDenominator) +
                " is not one an AS-DCP track file may have (" + AllowedEditRatesText() + " per second)"));
    }
    if (parameters.duration < 1) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(
            path, "open",
            "a timed-text file plays for at least one edit unit, not " + std::to_string(parameters.duration)));
    }
    HeaderMetadata header(WrappedEssence::TimedText, base::Standard::Smpte, *editRate, parameters.assetId,
                          environment.newUuid, environment.now());
    TimedTextDescriptorSet& descriptor = header.TimedText();
    descriptor.resourceId = parameters.documentId;
    descriptor.namespaceUri = kNamespace;
    descriptor.languageTags = Utf16FromAscii(parameters.language);
    std::uint32_t stream = kFirstFontStream;
    for (const TimedTextFont& font : fonts) {
        header.AddResource(font.id, kFontType, stream++, environment.newUuid);
    }
    header.SetDuration(parameters.duration);
    std::optional<FrameEncryption> encryption =
        PrepareEncryption(path, header, parameters.encryption, parameters.assetId, environment.newUuid);

    TrackFileWriter writer(std::move(path), std::move(header), IndexTable::VariableSize(*editRate),
                           environment.newUuid);
    if (encryption) {
        writer.EncryptFrames(std::move(*encryption));
    }
    writer.WriteElement(reinterpret_cast<const std::uint8_t*>(document.data()), document.size());
    stream = kFirstFontStream;
    for (const TimedTextFont& font : fonts) {
        writer.WriteGenericStream(stream++, font.bytes.data(), font.bytes.size());
    }
    writer.StateDuration(parameters.duration);
    writer.Finish();
}

}  // namespace vantrel::mxf
