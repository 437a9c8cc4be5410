#include "export/SubtitlePass.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Exception.h"
#include "base/FileError.h"
#include "base/Uuid.h"
#include "base/WideText.h"
#include "export/ExportError.h"
#include "mxf/TimedTextTrackFileWriter.h"
#include "packaging/DocumentFile.h"
#include "packaging/Identifiers.h"
#include "packaging/PackageNaming.h"
#include "packaging/SubtitleDocument.h"
#include "subtitle/SubtitleFileReader.h"
#include "subtitle/SubtitleLimits.h"

namespace vantrel::exportjob {
namespace {

constexpr std::string_view kFontId = "Font1";
constexpr subtitle::CueTimeBase kInteropTicks{250, 1};

void Warn(const std::string& warning) {
    std::fprintf(stderr, "Vantrel DCP: warning: subtitles: %s\n", warning.c_str());
}

// The font's own name, made of the characters every volume takes; its extension in lower case.
std::wstring FontFileName(const std::filesystem::path& font) {
    std::wstring stem = packaging::TrackFileStem(font.stem().wstring());
    std::wstring extension = font.extension().wstring();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](wchar_t c) { return std::towlower(c); });
    if (extension != L".ttf" && extension != L".otf") {
        extension = L".ttf";
    }
    return (stem.empty() ? std::wstring(L"font") : stem) + extension;
}

void WarnOfSize(const std::string& document) {
    if (document.size() > subtitle::kDocumentSizeLimit) {
        Warn("the subtitle document has " + std::to_string(document.size()) +
             " bytes, more than the 256 KiB players are sure to take");
    }
}

std::vector<std::uint8_t> ReadFont(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        BOOST_THROW_EXCEPTION(base::FileError("subtitle font", path.string(), "read", "", errno));
    }
    return bytes;
}

void CopyFont(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error)) {
        BOOST_THROW_EXCEPTION(
            base::FileError("subtitle font", to.string(), "copy from '" + from.string() + "'", "", error.value()));
    }
}

}  // namespace

SubtitlePass::SubtitlePass(const SubtitleSettings& settings, base::Standard standard, const subtitle::CueRange& range,
                           const subtitle::CueTimeBase& editRate)
    : _settings(settings),
      _standard(standard),
      _range(range),
      _cues(subtitle::ReadSubtitleFile(settings.file, settings.charset)),
      _font(settings.font.empty() ? subtitle::DefaultFont() : subtitle::FontFromFile(settings.font)) {
    const subtitle::CueTimeBase base = TimeBase(editRate);
    const std::vector<subtitle::PackageCue> cues = subtitle::TimeCues(_cues, _range, base);
    if (const std::int64_t crowded = subtitle::FirstCueOverTheLimitAtOnce(cues); crowded != 0) {
        BOOST_THROW_EXCEPTION(ExportError(
            "subtitle file '" + settings.file.string() + "'",
            "cue " + std::to_string(crowded) + " shows while " + std::to_string(subtitle::kMostCuesAtOnce) +
                " others do; players show at most " + std::to_string(subtitle::kMostCuesAtOnce) + " at once"));
    }
    for (const std::string& warning : subtitle::LimitWarnings(cues, base.numerator / base.denominator)) {
        Warn(warning);
    }
    if (cues.empty()) {
        Warn("'" + settings.file.string() + "' has no cue within the export's range");
    }
    if (_font.size > subtitle::kFontSizeLimit) {
        Warn("the font '" + _font.path.string() + "' has " + std::to_string(_font.size) +
             " bytes, more than the 640 KiB players are sure to take");
    }
}

subtitle::CueTimeBase SubtitlePass::TimeBase(const subtitle::CueTimeBase& editRate) const {
    return _standard == base::Standard::Smpte ? editRate : kInteropTicks;
}

void SubtitlePass::Write(std::int64_t frames, const subtitle::CueTimeBase& editRate, packaging::PackageInfo& package,
                         const std::optional<mxf::TrackEncryption>& encryption) const {
    if (frames <= 0) {
        return;  // a reel of no frames plays no subtitles
    }
    subtitle::CueRange reel = _range;
    reel.length = std::min(_range.length, frames * _range.ticksPerSecond * editRate.denominator / editRate.numerator);
    const std::vector<subtitle::PackageCue> cues = subtitle::TimeCues(_cues, reel, TimeBase(editRate));

    packaging::SubtitleDocumentInfo info;
    info.id = base::NewUuid();
    info.title = package.composition.fullTitle.empty() ? package.title : package.composition.fullTitle;
    info.language = _settings.language;
    info.fontId = kFontId;
    info.editRateNumerator = editRate.numerator;
    info.editRateDenominator = editRate.denominator;
    const std::wstring stem = packaging::TrackFileStem(package.title);
    const std::wstring name = (stem.empty() ? std::wstring(L"subtitles") : stem);
    switch (_standard) {
        case base::Standard::Interop:
            WriteInterop(info, cues, name, package);
            return;
        case base::Standard::Smpte:
            WriteSmpte(info, cues, frames, name, package, encryption);
            return;
    }
}

// A folder named by the document's identifier holds the document and the font its LoadFont names.
void SubtitlePass::WriteInterop(packaging::SubtitleDocumentInfo& info, const std::vector<subtitle::PackageCue>& cues,
                                const std::wstring& name, packaging::PackageInfo& package) const {
    const base::Uuid fontId = base::NewUuid();
    const std::wstring folder = base::UuidWideText(info.id);
    const std::wstring documentName = folder + L"/" + name + L"_sub.xml";
    const std::wstring fontName = folder + L"/" + FontFileName(_font.path);
    info.fontUri = base::Utf8FromWide(FontFileName(_font.path));
    const std::string document = packaging::SubtitleDocumentText(_standard, info, cues, packaging::PackagingSources{});
    WarnOfSize(document);

    const std::filesystem::path directory(package.directory);
    std::error_code error;
    std::filesystem::create_directory(directory / folder, error);
    if (error) {
        BOOST_THROW_EXCEPTION(
            base::FileError("subtitle folder", (directory / folder).string(), "create", "", error.value()));
    }
    packaging::WriteDocumentFile(packaging::PackageFilePath(package.directory, documentName), document);
    CopyFont(_font.path, directory / fontName);
    package.subtitles = packaging::SubtitleTrackInfo{{info.id, documentName}, {{fontId, fontName}}, _settings.language};
}

// A timed-text track file beside the others carries the document and the font, which the document
// loads by its urn:uuid.
void SubtitlePass::WriteSmpte(packaging::SubtitleDocumentInfo& info, const std::vector<subtitle::PackageCue>& cues,
                              std::int64_t frames, const std::wstring& name, packaging::PackageInfo& package,
                              const std::optional<mxf::TrackEncryption>& encryption) const {
    mxf::TimedTextFont font{base::NewUuid(), ReadFont(_font.path)};
    info.fontUri = packaging::UrnText(font.id);
    const std::string document = packaging::SubtitleDocumentText(_standard, info, cues, packaging::PackagingSources{});
    WarnOfSize(document);

    mxf::TimedTextTrackParameters parameters;
    parameters.editRateNumerator = info.editRateNumerator;
    parameters.editRateDenominator = info.editRateDenominator;
    parameters.duration = frames;
    parameters.assetId = base::NewUuid();
    parameters.documentId = info.id;
    parameters.language = _settings.language;
    parameters.encryption = encryption;
    if (encryption) {
        package.keyIds[parameters.assetId] = encryption->keyId;
    }
    const std::wstring fileName = name + L"_" + base::UuidWideText(parameters.assetId) + L"_sub.mxf";
    mxf::WriteTimedTextTrackFile(base::Utf8FromWide(packaging::PackageFilePath(package.directory, fileName)),
                                 parameters, document, {font});
    package.subtitles = packaging::SubtitleTrackInfo{{parameters.assetId, fileName}, {}, _settings.language};
}

}  // namespace vantrel::exportjob
