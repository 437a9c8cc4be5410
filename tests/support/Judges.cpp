// SPDX-License-Identifier: MIT
#include "support/Judges.h"

#include "support/SharedDirectory.h"

namespace vantrel::testsupport {

std::filesystem::path JudgePath(const std::string& name) { return SharedDirectory() / "judges" / name; }

ProcessResult RunJudge(const std::string& name, const std::vector<std::string>& arguments) {
    const std::filesystem::path wrapper = JudgePath(name);
    if (!std::filesystem::exists(wrapper)) {
        return {kJudgeNotBuilt, {}, wrapper.string() + " does not exist"};
    }
    std::vector<std::string> command{wrapper.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
}

bool JudgeBuilt(const std::string& name, const std::vector<std::string>& probe) {
    return RunJudge(name, probe).status != kJudgeNotBuilt;
}

}  // namespace vantrel::testsupport
