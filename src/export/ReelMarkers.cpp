#include "export/ReelMarkers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "base/Exception.h"
#include "export/ExportError.h"
#include "export/ParamIds.h"

namespace vantrel::exportjob {
namespace {

constexpr std::array<std::string_view, 14> kLabels = {"FFOC", "LFOC", "FFTC", "LFTC", "FFOI", "LFOI", "FFEC",
                                                      "LFEC", "FFMC", "LFMC", "FFOB", "LFOB", "FFDC", "LFDC"};

[[noreturn]] void Refuse(const std::string& why) {
    BOOST_THROW_EXCEPTION(ExportError(std::string(paramid::ReelMarkers) + " " + why));
}

}  // namespace

std::span<const std::string_view> ReelMarkerLabels() { return kLabels; }

bool IsReelMarkerLabel(std::string_view label) {
    return std::find(kLabels.begin(), kLabels.end(), label) != kLabels.end();
}

std::string ReelMarkersText(const std::vector<packaging::ReelMarker>& markers) {
    std::string text;
    for (const packaging::ReelMarker& marker : markers) {
        text += (text.empty() ? "" : ",") + marker.label + "=" + std::to_string(marker.frame);
    }
    return text;
}

std::vector<packaging::ReelMarker> ParseReelMarkers(std::string_view text, std::int64_t frameCount) {
    std::vector<packaging::ReelMarker> markers;
    std::map<std::string, std::int64_t, std::less<>> frames;
    while (!text.empty()) {
        const std::string_view item = text.substr(0, text.find(','));
        text.remove_prefix(std::min(text.size(), item.size() + 1));
        const std::size_t equals = item.find('=');
        const std::string_view label = item.substr(0, equals);
        if (equals == std::string_view::npos || !IsReelMarkerLabel(label)) {
            Refuse("holds \"" + std::string(item) + "\", not a marker LABEL=FRAME of a label the standard names");
        }
        std::int64_t frame = -1;
        const std::string_view number = item.substr(equals + 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
        if (error != std::errc() || end != number.data() + number.size() || number.empty()) {
            Refuse("holds \"" + std::string(item) + "\", whose frame is not a whole number");
        }
        if (frame < 0 || frame >= frameCount) {
            Refuse("puts " + std::string(label) + " at frame " + std::to_string(frame) + ", outside the " +
                   std::to_string(frameCount) + " frames of the export (0 to " + std::to_string(frameCount - 1) + ")");
        }
        if (!frames.emplace(std::string(label), frame).second) {
            Refuse("gives " + std::string(label) + " twice");
        }
        markers.push_back({std::string(label), frame});
    }
    for (const auto& [label, frame] : frames) {
        if (label.front() != 'F') {
            continue;
        }
        const auto last = frames.find("L" + label.substr(1));
        if (last != frames.end() && last->second < frame) {
            Refuse("puts " + last->first + " (frame " + std::to_string(last->second) + ") before " + label +
                   " (frame " + std::to_string(frame) + ")");
        }
    }
    return markers;
}

}  // namespace vantrel::exportjob
