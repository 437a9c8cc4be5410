// SPDX-License-Identifier: MIT
#include "host/cli/SettingsCommand.h"

#include <cstdio>

#include <algorithm>
#include <string_view>

#include "base/Version.h"
#include "export/ParamIds.h"
#include "host/ExporterSession.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "host/cli/CliError.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/Utf8.h"

namespace vantrel::hosting::cli {
namespace {

bool SameValue(host_api::ParamType type, const host_api::ValueCell& a, const host_api::ValueCell& b) {
    switch (type) {
        case host_api::ParamType::Integer:
            return a.intValue == b.intValue;
        case host_api::ParamType::Floating:
            return a.floatValue == b.floatValue;
        case host_api::ParamType::FrameDuration:
            return a.timeValue == b.timeValue;
        case host_api::ParamType::Pair:
            return a.pair.first == b.pair.first && a.pair.second == b.pair.second;
        case host_api::ParamType::Button:
            break;
    }
    return false;
}

std::string RawValue(host_api::ParamType type, const host_api::ValueCell& cell) {
    char text[64] = "";
    switch (type) {
        case host_api::ParamType::Integer:
            std::snprintf(text, sizeof text, "%d", cell.intValue);
            break;
        case host_api::ParamType::Floating:
            std::snprintf(text, sizeof text, "%g", cell.floatValue);
            break;
        case host_api::ParamType::FrameDuration:
            std::snprintf(text, sizeof text, "%lld ticks", static_cast<long long>(cell.timeValue));
            break;
        case host_api::ParamType::Pair:
            std::snprintf(text, sizeof text, "(%d, %d)", cell.pair.first, cell.pair.second);
            break;
        case host_api::ParamType::Button:
            break;
    }
    return text;
}

// A value as the dialog shows it: its label in the value list, else the value itself.
std::string Shown(const ExportParam& param, const host_api::ValueCell& cell) {
    for (const ListEntry& entry : param.list) {
        if (SameValue(param.type, entry.value, cell)) {
            return Utf8(entry.label);
        }
    }
    return RawValue(param.type, cell);
}

bool IsZero(const host_api::ValueCell& cell) {
    for (const std::uint8_t byte : cell.raw) {
        if (byte != 0) {
            return false;
        }
    }
    return true;
}

void PrintParam(const ExportParam& param, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string name = param.name.empty() ? param.id : Utf8(param.name);
    std::printf("%s%s [%s]", indent.c_str(), name.c_str(), param.id.c_str());
    const auto& texts = exportjob::paramid::TextParams;
    if (param.type == host_api::ParamType::Button) {
        std::printf(": button");
    } else if (std::find(std::begin(texts), std::end(texts), std::string_view(param.id)) != std::end(texts)) {
        const std::string text(reinterpret_cast<const char*>(param.privateData.data()), param.privateData.size());
        std::printf(": \"%s\"", text.c_str());
    } else {
        std::printf(": %s", Shown(param, param.defaults.value).c_str());
    }
    if (param.defaults.hidden != 0) {
        std::printf(" (hidden)");
    }
    if (param.defaults.disabled != 0) {
        std::printf(" (disabled)");
    }
    std::printf("\n");
    if (!param.list.empty()) {
        std::printf("%s    values:", indent.c_str());
        for (std::size_t i = 0; i < param.list.size(); ++i) {
            std::printf("%s %s", i == 0 ? "" : " |", Utf8(param.list[i].label).c_str());
        }
        std::printf("\n");
    }
    if (param.type != host_api::ParamType::Button &&
        !(IsZero(param.defaults.rangeMin) && IsZero(param.defaults.rangeMax))) {
        std::printf("%s    range: %s to %s\n", indent.c_str(), RawValue(param.type, param.defaults.rangeMin).c_str(),
                    RawValue(param.type, param.defaults.rangeMax).c_str());
    }
}

void PrintGroup(const ParamStore& params, const std::string& id, int depth) {
    for (const ExportParam& param : params.Params()) {
        if (param.parentId == id) {
            PrintParam(param, depth);
        }
    }
    for (const ParamGroup& group : params.Groups()) {
        if (group.parentId == id) {
            std::printf("%s%s [%s]\n", std::string(static_cast<std::size_t>(depth) * 2, ' ').c_str(),
                        Utf8(group.name).c_str(), group.id.c_str());
            PrintGroup(params, group.id, depth + 1);
        }
    }
}

void Require(host_api::HostResult result, const std::filesystem::path& plugin, const char* what) {
    if (result != host_api::kResultOk) {
        throw CliError(plugin.string() + ": " + what + " answered " + std::to_string(result));
    }
}

}  // namespace

int PrintSettings(const std::filesystem::path& pluginPath, const std::string& language) {
    const PluginLibrary plugin(pluginPath);
    Host host;
    host.SetLanguage(language);
    ExporterSession session(plugin.EntryPoint(), host);
    const StartupAnswer startup = session.Startup();
    Require(startup.result, pluginPath, "start-up");
    Require(session.BeginInstance(), pluginPath, "begin instance");
    Require(session.GenerateDefaultParams(), pluginPath, "building the default parameters");
    Require(session.PostProcessParams(), pluginPath, "post-processing the parameters");
    const SummaryAnswer summary = session.GetParamSummary();
    Require(summary.result, pluginPath, "the parameter summary");

    std::printf("%s export settings, language %s\nversion %s, plug-in %s\n\n", Utf8(startup.info.displayName).c_str(),
                language.c_str(), base::VersionDescription().c_str(), pluginPath.c_str());
    PrintGroup(host.Params(), ParamStore::kRootGroupId, 0);
    std::printf("\nSummary\n");
    for (const std::u16string* line : {&summary.video, &summary.audio, &summary.bitrate}) {
        std::printf("  %s\n", Utf8(*line).c_str());
    }
    Require(session.EndInstance(), pluginPath, "end instance");
    return kExitOk;
}

}  // namespace vantrel::hosting::cli
