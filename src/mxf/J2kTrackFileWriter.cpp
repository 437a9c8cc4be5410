// AS-DCP picture track files of both standards: SMPTE 429-4 (JPEG 2000 frame wrapping, D-Cinema
// coding labels), SMPTE 422M (JPEG 2000 sub-descriptor), SMPTE 377M annex F (RGBA descriptor).
#include "mxf/J2kTrackFileWriter.h"

#include <span>

#include "crypto/EssenceCipher.h"
#include "j2k/CodestreamMarkers.h"
#include "mxf/Dictionary.h"
#include "mxf/Error.h"
#include "mxf/HeaderMetadata.h"
#include "mxf/HeaderMetadataReader.h"
#include "mxf/InputFile.h"
#include "mxf/Rates.h"
#include "mxf/TrackFileWriter.h"

namespace vantrel::mxf {

namespace {

constexpr std::int64_t kMaxWidth = 4096;
constexpr std::int64_t kMaxHeight = 2160;

bool Is2k(std::uint32_t width, std::uint32_t height) { return width <= 2048 && height <= 1080; }

Rational CheckedEditRate(const std::string& path, const PictureTrackParameters& parameters) {
    const auto rate = ReducedRational(parameters.editRateNumerator, parameters.editRateDenominator);
    if (!rate || !IsAllowedEditRate(*rate)) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(
            path, "open",
            "edit rate " + RationalText(parameters.editRateNumerator, parameters.editRateDenominator) +
                " is not one an AS-DCP picture track file may have (" + AllowedEditRatesText() + " per second)"));
    }
    return *rate;
}

void CheckSize(const std::string& path, const PictureTrackParameters& parameters) {
    if (parameters.storedWidth < 1 || parameters.storedWidth > kMaxWidth || parameters.storedHeight < 1 ||
        parameters.storedHeight > kMaxHeight) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(path, "open",
                                               "picture size " + std::to_string(parameters.storedWidth) + " x " +
                                                   std::to_string(parameters.storedHeight) + " is outside 1 x 1 to " +
                                                   std::to_string(kMaxWidth) + " x " + std::to_string(kMaxHeight)));
    }
}

// What the descriptors say before the first frame: the picture size and a one-tile, three-component,
// 12-bit codestream; the coding style and quantisation are not known yet.
void FillFromParameters(HeaderMetadata& header, std::uint32_t width, std::uint32_t height,
                        std::int64_t expectedDuration) {
    RgbaEssenceDescriptorSet& rgba = header.Rgba();
    rgba.storedWidth = width;
    rgba.storedHeight = height;
    rgba.aspectRatio = Rational{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    rgba.pictureEssenceCoding = Is2k(width, height) ? dict::Jpeg2000Coding2k.ul : dict::Jpeg2000Coding4k.ul;
    rgba.componentMaxRef = 4095;
    rgba.componentMinRef = 0;

    Jpeg2000PictureSubDescriptorSet& j2k = header.Jpeg2000();
    j2k.rsize = Is2k(width, height) ? 3 : 4;
    j2k.xsize = width;
    j2k.ysize = height;
    j2k.xTsize = width;
    j2k.yTsize = height;
    j2k.csize = 3;
    j2k.componentSizing.assign(3, {0x0b, 1, 1});
    header.SetDuration(expectedDuration > 0 ? expectedDuration : 0);
}

void FillFromCodestream(HeaderMetadata& header, const j2k::J2kMainHeader& codestream) {
    Jpeg2000PictureSubDescriptorSet& j2k = header.Jpeg2000();
    j2k.xsize = codestream.xsiz;
    j2k.ysize = codestream.ysiz;
    j2k.xOsize = codestream.xOsiz;
    j2k.yOsize = codestream.yOsiz;
    j2k.xTsize = codestream.xTsiz;
    j2k.yTsize = codestream.yTsiz;
    j2k.xTOsize = codestream.xTOsiz;
    j2k.yTOsize = codestream.yTOsiz;
    j2k.csize = codestream.csiz;
    j2k.componentSizing = codestream.components;
    j2k.codingStyleDefault = codestream.codingStyleDefault;
    j2k.quantizationDefault = codestream.quantizationDefault;
    const unsigned bits = (codestream.components.front()[0] & 0x7fu) + 1;
    header.Rgba().componentMaxRef = bits >= 32 ? 0xffffffffu : (1u << bits) - 1;
}

// A whole codestream of the track's picture: every marker segment and tile-part within the bytes, the
// tile-parts ending at EOC, the TLM (when there is one) giving their lengths.
bool IsWholeCodestream(std::span<const std::uint8_t> value, std::uint64_t width, std::uint64_t height) {
    j2k::CodestreamLayout layout;
    try {
        layout = j2k::ReadCodestream(value.data(), value.size());
    } catch (const std::exception&) {
        return false;
    }
    const j2k::J2kMainHeader& header = layout.header;
    if (layout.tileParts.empty() || !layout.endsWithEoc || std::uint64_t{header.xsiz} - header.xOsiz != width ||
        std::uint64_t{header.ysiz} - header.yOsiz != height) {
        return false;
    }
    if (layout.tileLengths.empty()) {
        return true;
    }
    if (layout.tileLengths.size() != layout.tileParts.size()) {
        return false;
    }
    for (std::size_t i = 0; i < layout.tileParts.size(); ++i) {
        if (layout.tileLengths[i].second != layout.tileParts[i].length) {
            return false;
        }
    }
    return true;
}

// The context id the header metadata's cryptographic context names; nothing when it has none.
std::optional<Uuid> HeaderContextId(const std::string& path) {
    const HeaderMetadataReader metadata = ReadHeaderMetadata(path);
    const MetadataSet* context = metadata.FirstOf(dict::CryptographicContext);
    return context != nullptr ? context->UlItem(dict::ContextId) : std::nullopt;
}

// The context id the first kept frame's triplet names, which the frames after it must name too.
Uuid KeptContextId(const std::string& path, const RecoveredEssence& kept) {
    InputFile file(path);
    KlvHeader element;
    const std::vector<std::uint8_t> value = file.ReadKlv(kept.frames.front().offset, element, "frame 0");
    const std::optional<EncryptedTriplet> triplet =
        element.key == dict::EncryptedTriplet.ul ? ReadEncryptedTriplet(value.data(), value.size()) : std::nullopt;
    if (!triplet) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(path, "continue", "frame 0 is not an encrypted triplet"));
    }
    return triplet->contextId;
}

}  // namespace

RecoveredEssence J2kTrackFileWriter::Recover(const std::string& path, const PictureTrackParameters& parameters) {
    const auto width = static_cast<std::uint64_t>(parameters.storedWidth);
    const auto height = static_cast<std::uint64_t>(parameters.storedHeight);
    using Frame = std::optional<std::vector<std::uint8_t>>;
    if (!parameters.encryption) {
        return RecoverEssence(path, LabelsFor(WrappedEssence::Jpeg2000Picture).essenceKey,
                              [width, height](std::vector<std::uint8_t> value, std::uint64_t) {
                                  return IsWholeCodestream(value, width, height) ? Frame(std::move(value))
                                                                                 : std::nullopt;
                              });
    }
    // A header that names no context holds no encrypted frame.
    const std::optional<Uuid> contextId = HeaderContextId(path);
    const crypto::EssenceDecryptor decryptor(parameters.encryption->key, parameters.assetId);
    return RecoverEssence(path, dict::EncryptedTriplet.ul,
                          [&](std::vector<std::uint8_t> value, std::uint64_t index) -> Frame {
                              if (!contextId) {
                                  return std::nullopt;
                              }
                              Frame frame = OpenEncryptedTriplet(decryptor, *contextId, value, index + 1);
                              if (!frame || !IsWholeCodestream(*frame, width, height)) {
                                  return std::nullopt;
                              }
                              return frame;
                          });
}

J2kTrackFileWriter::J2kTrackFileWriter(std::string path, const PictureTrackParameters& parameters,
                                       WriterEnvironment environment) {
    const Rational editRate = CheckedEditRate(path, parameters);
    CheckSize(path, parameters);
    HeaderMetadata header(WrappedEssence::Jpeg2000Picture, parameters.standard, editRate, parameters.assetId,
                          environment.newUuid, environment.now());
    FillFromParameters(header, static_cast<std::uint32_t>(parameters.storedWidth),
                       static_cast<std::uint32_t>(parameters.storedHeight), parameters.expectedDuration);
    std::optional<FrameEncryption> encryption =
        PrepareEncryption(path, header, parameters.encryption, parameters.assetId, environment.newUuid);
    _writer = std::make_unique<TrackFileWriter>(std::move(path), std::move(header), IndexTable::VariableSize(editRate),
                                                environment.newUuid);
    if (encryption) {
        _writer->EncryptFrames(std::move(*encryption));
    }
}

J2kTrackFileWriter::J2kTrackFileWriter(std::string path, const PictureTrackParameters& parameters,
                                       const RecoveredEssence& kept, WriterEnvironment environment) {
    const Rational editRate = CheckedEditRate(path, parameters);
    CheckSize(path, parameters);
    HeaderMetadata header(WrappedEssence::Jpeg2000Picture, parameters.standard, editRate, parameters.assetId,
                          environment.newUuid, environment.now());
    FillFromParameters(header, static_cast<std::uint32_t>(parameters.storedWidth),
                       static_cast<std::uint32_t>(parameters.storedHeight), parameters.expectedDuration);
    if (!kept.frames.empty()) {
        // The descriptors are checked and filled in a writer of no file before the file is touched.
        const std::string frame = "frame 0";
        std::string error;
        const auto mainHeader = j2k::ParseJ2kMainHeader(kept.firstFrame.data(), kept.firstFrame.size(), error);
        if (!mainHeader) {
            BOOST_THROW_EXCEPTION(
                MxfArgumentError(path, "continue", frame + " is not a JPEG 2000 codestream: " + error));
        }
        FillFromCodestream(header, *mainHeader);
    }
    std::optional<FrameEncryption> encryption;
    if (parameters.encryption && !kept.frames.empty()) {
        encryption = PrepareEncryption(path, header, *parameters.encryption, parameters.assetId,
                                       KeptContextId(path, kept), environment.newUuid);
    } else {
        encryption = PrepareEncryption(path, header, parameters.encryption, parameters.assetId, environment.newUuid);
    }
    _writer = std::make_unique<TrackFileWriter>(std::move(path), std::move(header), IndexTable::VariableSize(editRate),
                                                environment.newUuid, kept, std::move(encryption));
}

J2kTrackFileWriter::~J2kTrackFileWriter() = default;

void J2kTrackFileWriter::TakeDescriptorsFrom(const std::uint8_t* codestream, std::size_t size,
                                             const std::string& frame) {
    std::string error;
    const auto mainHeader = j2k::ParseJ2kMainHeader(codestream, size, error);
    if (!mainHeader) {
        BOOST_THROW_EXCEPTION(
            MxfArgumentError(_writer->Path(), "write frame", frame + " is not a JPEG 2000 codestream: " + error));
    }
    const RgbaEssenceDescriptorSet& rgba = _writer->Header().Rgba();
    const std::uint64_t width = std::uint64_t{mainHeader->xsiz} - mainHeader->xOsiz;
    const std::uint64_t height = std::uint64_t{mainHeader->ysiz} - mainHeader->yOsiz;
    if (width != rgba.storedWidth || height != rgba.storedHeight) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(
            _writer->Path(), "write frame",
            frame + " is a " + std::to_string(width) + " x " + std::to_string(height) + " codestream, the track is " +
                std::to_string(rgba.storedWidth) + " x " + std::to_string(rgba.storedHeight)));
    }
    const RgbaEssenceDescriptorSet rgbaBefore = _writer->Header().Rgba();
    const Jpeg2000PictureSubDescriptorSet j2kBefore = _writer->Header().Jpeg2000();
    FillFromCodestream(_writer->Header(), *mainHeader);
    if (!_writer->HeaderFits()) {
        const std::size_t headerSize = _writer->HeaderMetadataSize();
        _writer->Header().Rgba() = rgbaBefore;
        _writer->Header().Jpeg2000() = j2kBefore;
        BOOST_THROW_EXCEPTION(MxfArgumentError(
            _writer->Path(), "write frame",
            frame + "'s coding style and quantisation would make the header metadata " + std::to_string(headerSize) +
                " bytes, more than the " + std::to_string(TrackFileWriter::kHeaderSize) + " the header reserves"));
    }
}

void J2kTrackFileWriter::WriteFrame(const std::uint8_t* codestream, std::size_t size) {
    _writer->EnsureWritable("write frame");
    const std::string frame = "frame " + std::to_string(_writer->FramesWritten());
    if (codestream == nullptr || size == 0) {
        BOOST_THROW_EXCEPTION(MxfArgumentError(_writer->Path(), "write frame", frame + " is empty"));
    }
    if (_writer->FramesWritten() == 0) {
        TakeDescriptorsFrom(codestream, size, frame);
    }
    _writer->WriteElement(codestream, size);
}

void J2kTrackFileWriter::Sync() { _writer->Sync(); }

void J2kTrackFileWriter::Finish() { _writer->Finish(); }

std::uint64_t J2kTrackFileWriter::FramesWritten() const noexcept { return _writer->FramesWritten(); }

bool J2kTrackFileWriter::IsFinished() const noexcept {
    return _writer->CurrentState() == TrackFileWriter::State::Finished;
}

const std::string& J2kTrackFileWriter::Path() const noexcept { return _writer->Path(); }

}  // namespace vantrel::mxf
