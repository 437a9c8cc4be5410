#include "verify/HtmlReport.h"

#include <algorithm>
#include <cstdio>

#include "base/Version.h"
#include "packaging/XmlEscaping.h"
#include "verify/FrameSizePlot.h"

namespace vantrel::verify {

namespace {

constexpr const char* kStyle = R"(body{font-family:sans-serif;margin:24px;color:#222;max-width:1000px}
h1{font-size:22px;margin-bottom:4px}.path{color:#666;margin-top:0}
.verdict{font-size:18px;padding:10px 14px;border-radius:6px;display:inline-block}
.pass{background:#e3f4e1;color:#1d6b1a}.fail{background:#fbe3e2;color:#a11d1a}
table{border-collapse:collapse;width:100%;margin:12px 0 24px}th,td{text-align:left;padding:6px 8px;border-bottom:1px solid #ddd;vertical-align:top}
th{background:#f3f3f3}.error{color:#a11d1a;font-weight:bold}.warning{color:#a3650a;font-weight:bold}
.profile{color:#2a5d9f;font-weight:bold}
code{font-size:13px}figure{margin:0 0 24px}figcaption{color:#444;margin-bottom:6px}svg{max-width:100%;height:auto;border:1px solid #ddd}
)";

}  // namespace

std::string HtmlReport(const VerificationResult& result) {
    const std::size_t errors = result.Count(Severity::Error);
    const std::size_t warnings = result.Count(Severity::Warning);
    const std::size_t profile = result.Count(Severity::Profile);
    const std::string title =
        result.directory.filename().empty() ? result.directory.string() : result.directory.filename().string();
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Package check: " +
                       packaging::XmlEscaped(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    page += "<h1>Package check: " + packaging::XmlEscaped(title) + "</h1>\n<p class=\"path\">" +
            packaging::XmlEscaped(result.directory.string()) +
            (result.standard ? " &mdash; " + std::string(base::StandardName(*result.standard)) + " package" : "") +
            "</p>\n";
    page += std::string("<p class=\"verdict ") + (errors == 0 ? "pass" : "fail") + "\">" +
            (errors == 0 ? "No error: the package is fit to play" : "The package has errors") + " &mdash; " +
            std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
            (warnings == 1 ? " warning" : " warnings") +
            (profile == 0 ? std::string()
                          : ", " + std::to_string(profile) + (profile == 1 ? " finding" : " findings") +
                                " of the Bv2.1 profile") +
            "</p>\n";

    page += "<h2>Findings</h2>\n";
    if (result.notes.empty()) {
        page += "<p>Nothing to report.</p>\n";
    } else {
        page +=
            "<table>\n<tr><th>Severity</th><th>Finding</th><th>File</th><th>What was found and expected</th></tr>\n";
        for (const VerificationNote& note : result.notes) {
            const std::string severity(SeverityName(note.severity));
            page += "<tr><td class=\"" + severity + "\">" + severity + "</td><td><code>" +
                    std::string(CodeName(note.code)) + "</code></td><td>" + packaging::XmlEscaped(note.file) +
                    "</td><td>" + packaging::XmlEscaped(note.message) + "</td></tr>\n";
        }
        page += "</table>\n";
    }

    page += "<h2>Picture frame sizes</h2>\n";
    if (result.pictures.empty()) {
        page += "<p>No picture frame was read.</p>\n";
    }
    for (const PictureFrameSizes& picture : result.pictures) {
        const auto largest = std::max_element(picture.frameBytes.begin(), picture.frameBytes.end());
        const std::size_t over =
            static_cast<std::size_t>(std::count_if(picture.frameBytes.begin(), picture.frameBytes.end(),
                                                   [&](std::uint32_t bytes) { return bytes > picture.frameBudget; }));
        char share[32];
        std::snprintf(share, sizeof share, "%.1f",
                      picture.frameBudget == 0 ? 0.0 : 100.0 * *largest / static_cast<double>(picture.frameBudget));
        page += "<figure>\n<figcaption><strong>" + packaging::XmlEscaped(picture.file) +
                "</strong>: " + std::to_string(picture.frameBytes.size()) + " frames; the largest is frame " +
                std::to_string(largest - picture.frameBytes.begin()) + " with " + std::to_string(*largest) +
                " bytes (" + share + " % of the budget); " + std::to_string(over) + (over == 1 ? " frame" : " frames") +
                " above it.</figcaption>\n";
        page += FrameSizePlot(picture);
        page += "</figure>\n";
    }
    page += "<p class=\"path\">Checked by vantrel-dcp " + packaging::XmlEscaped(base::VersionDescription()) + "</p>\n";
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace vantrel::verify
