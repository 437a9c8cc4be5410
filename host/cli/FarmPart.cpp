// SPDX-License-Identifier: MIT
#include "host/cli/FarmPart.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {
namespace {

// A whole decimal number, digits only.
std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    if (text.empty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string FarmPart::DirectoryName() const { return "part-" + std::to_string(index) + "-of-" + std::to_string(count); }

std::string FarmPart::SettingsFileName() const { return DirectoryName() + ".txt"; }

FarmPart ParseFarmPart(const std::string& text, const EnvironmentLookup& environment) {
    const std::size_t slash = text.find('/');
    const std::optional<std::int64_t> count =
        slash == std::string::npos ? std::nullopt : Number(std::string_view(text).substr(slash + 1));
    if (!count || *count < 1) {
        throw CliError("--part \"" + text + "\" is not K/N or auto/N with N at least 1");
    }
    const std::string_view first = std::string_view(text).substr(0, slash);
    std::optional<std::int64_t> index;
    if (first == "auto") {
        const char* variable = "SLURM_ARRAY_TASK_ID";
        const char* value = environment(variable);
        if (value == nullptr) {
            variable = "JOB_COMPLETION_INDEX";
            value = environment(variable);
        }
        if (value == nullptr) {
            throw CliError("--part auto/" + std::to_string(*count) +
                           " needs SLURM_ARRAY_TASK_ID or JOB_COMPLETION_INDEX, and neither is set");
        }
        index = Number(value);
        if (!index || *index >= *count) {
            throw CliError(std::string(variable) + "=" + value + " is not a part of " + std::to_string(*count) +
                           " (0 to " + std::to_string(*count - 1) + ")");
        }
    } else {
        index = Number(first);
        if (!index || *index >= *count) {
            throw CliError("--part \"" + text + "\": K must be 0 to " + std::to_string(*count - 1));
        }
    }
    return {*index, *count};
}

bool ParsePartDirectoryName(const std::string& name, FarmPart& part) {
    constexpr std::string_view prefix = "part-";
    constexpr std::string_view middle = "-of-";
    if (!name.starts_with(prefix)) {
        return false;
    }
    const std::size_t at = name.find(middle, prefix.size());
    if (at == std::string::npos) {
        return false;
    }
    const auto index = Number(std::string_view(name).substr(prefix.size(), at - prefix.size()));
    const auto count = Number(std::string_view(name).substr(at + middle.size()));
    if (!index || !count || *index >= *count) {
        return false;
    }
    part = {*index, *count};
    return part.DirectoryName() == name;  // no leading zeros
}

FrameRun PartFrames(std::int64_t frameCount, const FarmPart& part) {
    if (frameCount < part.count) {
        throw CliError("the range holds " + std::to_string(frameCount) + " frames, fewer than the " +
                       std::to_string(part.count) + " parts asked for");
    }
    const std::int64_t base = frameCount / part.count;
    const std::int64_t longer = frameCount % part.count;
    return {part.index * base + std::min(part.index, longer), base + (part.index < longer ? 1 : 0)};
}

}  // namespace vantrel::hosting::cli
