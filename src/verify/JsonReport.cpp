#include "verify/JsonReport.h"

#include <cstdio>

#include "base/Version.h"

namespace vantrel::verify {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::string JsonReport(const VerificationResult& result) {
    const std::string standard =
        result.standard ? Quoted(std::string(base::StandardName(*result.standard))) : std::string("null");
    std::string out = "{\"version\":" + Quoted(base::kVersionText) +
                      (*base::kSourceCommit == '\0' ? "" : ",\"commit\":" + Quoted(base::kSourceCommit)) +
                      ",\"package\":" + Quoted(result.directory.string()) + ",\"standard\":" + standard +
                      ",\"errors\":" + std::to_string(result.Count(Severity::Error)) +
                      ",\"warnings\":" + std::to_string(result.Count(Severity::Warning)) +
                      ",\"profile\":" + std::to_string(result.Count(Severity::Profile)) + ",\"notes\":[";
    for (std::size_t i = 0; i < result.notes.size(); ++i) {
        const VerificationNote& note = result.notes[i];
        out += (i == 0 ? "" : ",");
        out += "{\"severity\":" + Quoted(std::string(SeverityName(note.severity))) +
               ",\"code\":" + Quoted(std::string(CodeName(note.code))) + ",\"file\":" + Quoted(note.file) +
               ",\"message\":" + Quoted(note.message) + "}";
    }
    out += "],\"pictures\":[";
    for (std::size_t i = 0; i < result.pictures.size(); ++i) {
        const PictureFrameSizes& picture = result.pictures[i];
        out += (i == 0 ? "" : ",");
        out += "{\"file\":" + Quoted(picture.file) + ",\"editRate\":[" + std::to_string(picture.editRate.numerator) +
               "," + std::to_string(picture.editRate.denominator) +
               "],\"frameBudget\":" + std::to_string(picture.frameBudget) + ",\"frameBytes\":[";
        for (std::size_t frame = 0; frame < picture.frameBytes.size(); ++frame) {
            out += (frame == 0 ? "" : ",") + std::to_string(picture.frameBytes[frame]);
        }
        out += "]}";
    }
    return out + "]}\n";
}

}  // namespace vantrel::verify
