#include "verify/FrameSizePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "packaging/XmlEscaping.h"

namespace vantrel::verify {

namespace {

constexpr double kWidth = 960;
constexpr double kHeight = 300;
constexpr double kLeft = 70;
constexpr double kRight = 20;
constexpr double kTop = 20;
constexpr double kBottom = 45;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts` parts.
double NiceStep(double range, double parts) {
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10 * power;
}

}  // namespace

std::string FrameSizePlot(const PictureFrameSizes& picture) {
    const std::size_t frames = picture.frameBytes.size();
    const std::uint32_t largest =
        frames == 0 ? 0 : *std::max_element(picture.frameBytes.begin(), picture.frameBytes.end());
    const double top =
        std::max<double>(1.0, std::max<double>(static_cast<double>(picture.frameBudget) * 1.1, largest * 1.05));
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    const double span = std::max<double>(1.0, static_cast<double>(frames) - 1.0);
    const auto x = [&](double frame) { return kLeft + plotWidth * frame / span; };
    const auto y = [&](double bytes) { return kTop + plotHeight * (1.0 - bytes / top); };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Number(kWidth) + " " +
                      Number(kHeight) + "\" width=\"" + Number(kWidth) + "\" height=\"" + Number(kHeight) +
                      "\" role=\"img\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<title>Bytes of every frame of " + packaging::XmlEscaped(picture.file) + " against the budget</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(kWidth) + "\" height=\"" + Number(kHeight) +
           "\" fill=\"#ffffff\"/>\n";

    // Megabytes on the left.
    const double megabyte = 1e6;
    const double yStep = NiceStep(top / megabyte, 5) * megabyte;
    for (double bytes = 0; bytes <= top + 1; bytes += yStep) {
        svg += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kWidth - kRight) + "\" y1=\"" + Number(y(bytes)) +
               "\" y2=\"" + Number(y(bytes)) + "\" stroke=\"#e4e4e4\"/>\n";
        svg += "<text x=\"" + Number(kLeft - 6) + "\" y=\"" + Number(y(bytes) + 4) + "\" text-anchor=\"end\">" +
               Number(bytes / megabyte) + " MB</text>\n";
    }
    // Frames, with seconds, along the bottom.
    const double rate = picture.editRate.denominator > 0 && picture.editRate.numerator > 0
                            ? static_cast<double>(picture.editRate.numerator) / picture.editRate.denominator
                            : 24.0;
    const double xStep = NiceStep(span, 10);
    for (double frame = 0; frame <= span + 0.5; frame += xStep) {
        svg += "<line x1=\"" + Number(x(frame)) + "\" x2=\"" + Number(x(frame)) + "\" y1=\"" +
               Number(kTop + plotHeight) + "\" y2=\"" + Number(kTop + plotHeight + 5) + "\" stroke=\"#444444\"/>\n";
        svg += "<text x=\"" + Number(x(frame)) + "\" y=\"" + Number(kTop + plotHeight + 18) +
               "\" text-anchor=\"middle\">" + std::to_string(static_cast<long long>(frame)) + "</text>\n";
        svg += "<text x=\"" + Number(x(frame)) + "\" y=\"" + Number(kTop + plotHeight + 32) +
               "\" text-anchor=\"middle\" fill=\"#777777\">" + Number(frame / rate) + " s</text>\n";
    }
    svg += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kLeft) + "\" y1=\"" + Number(kTop) + "\" y2=\"" +
           Number(kTop + plotHeight) + "\" stroke=\"#444444\"/>\n";
    svg += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kWidth - kRight) + "\" y1=\"" +
           Number(kTop + plotHeight) + "\" y2=\"" + Number(kTop + plotHeight) + "\" stroke=\"#444444\"/>\n";

    // The frame sizes as a filled curve.
    if (frames > 0) {
        std::string points = Number(x(0)) + "," + Number(y(0));
        for (std::size_t frame = 0; frame < frames; ++frame) {
            points += " " + Number(x(frames == 1 ? span / 2 : static_cast<double>(frame))) + "," +
                      Number(y(picture.frameBytes[frame]));
        }
        points += " " + Number(x(span)) + "," + Number(y(0));
        svg += "<polygon class=\"frames\" points=\"" + points +
               "\" fill=\"#4a7fc1\" fill-opacity=\"0.55\" stroke=\"#2b5d9c\" stroke-width=\"1\"/>\n";
    }
    // The budget, and every frame above it.
    const double budgetY = y(static_cast<double>(picture.frameBudget));
    svg += "<line class=\"budget\" x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kWidth - kRight) + "\" y1=\"" +
           Number(budgetY) + "\" y2=\"" + Number(budgetY) +
           "\" stroke=\"#d62728\" stroke-width=\"2\" stroke-dasharray=\"8 5\"/>\n";
    svg += "<text x=\"" + Number(kWidth - kRight - 4) + "\" y=\"" + Number(budgetY - 6) +
           "\" text-anchor=\"end\" fill=\"#d62728\">budget " + std::to_string(picture.frameBudget) + " bytes</text>\n";
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (picture.frameBytes[frame] > picture.frameBudget) {
            svg += "<circle class=\"over\" cx=\"" + Number(x(static_cast<double>(frame))) + "\" cy=\"" +
                   Number(y(picture.frameBytes[frame])) + "\" r=\"3.5\" fill=\"#d62728\"/>\n";
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace vantrel::verify
