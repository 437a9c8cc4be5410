#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/ExporterSession.h"
#include "host/Host.h"
#include "host_api/ParamRecords.h"
#include "plugin/EntryPoint.h"
#include "plugin/LabelTable.h"

namespace vantrel::plugin::testing {

/// A scriptable host with one exporter session over the plug-in's entry point, linked in. The
/// process-wide language column starts English for every test.
class PluginTest : public ::testing::Test {
protected:
    PluginTest() { languageColumn = 0; }
    ~PluginTest() override { languageColumn = 0; }

    /// Begins the instance and builds and post-processes the default parameters.
    void BuildParams() {
        ASSERT_EQ(_session.BeginInstance(), 0);
        ASSERT_EQ(_session.GenerateDefaultParams(), 0);
        ASSERT_EQ(_session.PostProcessParams(), 0);
    }

    hosting::Host _host;
    hosting::ExporterSession _session{&xSDKExport, _host};
};

/// A value cell as text, by the parameter's type: "7", "1998:857", "250", "10584000000"; "-" for a button.
inline std::string CellText(host_api::ParamType type, const host_api::ValueCell& cell) {
    switch (type) {
        case host_api::ParamType::Integer:
            return std::to_string(cell.intValue);
        case host_api::ParamType::Floating: {
            std::string text = std::to_string(cell.floatValue);
            text.erase(text.find_last_not_of('0') + 1);
            if (!text.empty() && text.back() == '.') {
                text.pop_back();
            }
            return text;
        }
        case host_api::ParamType::FrameDuration:
            return std::to_string(cell.timeValue);
        case host_api::ParamType::Pair:
            return std::to_string(cell.pair.first) + ":" + std::to_string(cell.pair.second);
        case host_api::ParamType::Button:
            return "-";
    }
    return "?";
}

}  // namespace vantrel::plugin::testing
