// SPDX-License-Identifier: MIT
#include "support/Judges.h"

#include "support/ChildProcess.h"
#include "support/SharedDirectory.h"

namespace vantrel::testsupport {

std::filesystem::path JudgePath(const std::string& name) { return SharedDirectory() / "judges" / name; }

bool JudgeBuilt(const std::string& name, const std::vector<std::string>& probe) {
    const std::filesystem::path wrapper = JudgePath(name);
    if (!std::filesystem::exists(wrapper)) {
        return false;
    }
    std::vector<std::string> arguments{wrapper.string()};
    arguments.insert(arguments.end(), probe.begin(), probe.end());
    return RunProgram(arguments).status != kJudgeNotBuilt;
}

}  // namespace vantrel::testsupport
