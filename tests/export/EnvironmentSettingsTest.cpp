#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "export/EnvironmentSettings.h"
#include "export/ExportError.h"

namespace vantrel::exportjob {
namespace {

// Sets one variable for the length of a scope, restoring what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(EnvironmentSettings, QualityTakesTheEightLadderIndexesAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::int32_t quality;  // 0: refused
    };
    for (const Case& c : {Case{nullptr, 54}, Case{"45", 45}, Case{"54", 54}, Case{"66", 66}, Case{"44", 0},
                          Case{"46", 0}, Case{"69", 0}, Case{"", 0}, Case{"54 ", 0}, Case{"high", 0}}) {
        SCOPED_TRACE(c.text == nullptr ? "(unset)" : c.text);
        const ScopedVariable variable("VANTREL_DCP_QUALITY", c.text);
        if (c.quality == 0) {
            try {
                QualityFromEnvironment();
                ADD_FAILURE() << "accepted";
            } catch (const ExportError& error) {
                EXPECT_NE(std::string(error.what()).find("VANTREL_DCP_QUALITY"), std::string::npos) << error.what();
            }
        } else {
            EXPECT_EQ(QualityFromEnvironment(), c.quality);
        }
    }
}

TEST(EnvironmentSettings, ThreadsDefaultToTheCoresThisProcessMayUse) {
    {
        const ScopedVariable variable("VANTREL_DCP_THREADS", nullptr);
        EXPECT_EQ(ThreadsFromEnvironment(), AvailableCores());
        EXPECT_GE(AvailableCores(), 1u);
    }
    {
        const ScopedVariable variable("VANTREL_DCP_THREADS", "3");
        EXPECT_EQ(ThreadsFromEnvironment(), 3u);
    }
    for (const char* bad : {"0", "-2", "257", "two", ""}) {
        const ScopedVariable variable("VANTREL_DCP_THREADS", bad);
        EXPECT_THROW(ThreadsFromEnvironment(), ExportError) << bad;
    }
}

}  // namespace
}  // namespace vantrel::exportjob
