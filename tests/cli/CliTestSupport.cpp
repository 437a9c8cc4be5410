// SPDX-License-Identifier: MIT
#include "cli/CliTestSupport.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <gtest/gtest.h>

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;

// Gives this process a mount namespace of its own (inside a user namespace of its own when it may
// not make one otherwise) whose mounts no other process sees; false when the machine allows none.
bool EnterOwnMountNamespace() {
    // Both ids are read before unshare: in a new user namespace with no map yet, getuid and getgid
    // return the overflow id, not the caller's.
    const std::string uid = std::to_string(getuid());
    const std::string gid = std::to_string(getgid());
    // A mount namespace alone needs privilege. Without it, a user namespace made in the same call
    // grants the rights to mount inside it.
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        // The order counts: the kernel lets an unprivileged process write gid_map only once
        // setgroups is denied. A map such as "0 1000 1" makes user 1000 outside root inside, for
        // that one id.
        for (const auto& [file, text] :
             {std::pair{"/proc/self/setgroups", std::string("deny")},
              std::pair{"/proc/self/uid_map", "0 " + uid + " 1"}, std::pair{"/proc/self/gid_map", "0 " + gid + " 1"}}) {
            std::ofstream out(file);
            out << text;
            // The text sits in the stream's buffer until close, so a write the kernel refuses
            // shows only when the stream is tested afterwards.
            out.close();
            if (!out) {
                return false;
            }
        }
    }
    // A new namespace inherits the propagation of its mounts. Marking the whole tree private keeps
    // the later tmpfs from appearing in the parent's.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

std::filesystem::path CliProgram() { return VANTREL_CLI_PATH; }

ProcessResult RunCli(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> all{CliProgram().string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProgram(all, environment);
}

// ASSERT_EQ leaves this function and not its caller, so a test goes on after a failed ffmpeg
// unless it checks HasFailure. -nostdin keeps ffmpeg from reading the test's input, -y lets it
// replace files.
void Ffmpeg(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"ffmpeg", "-nostdin", "-v", "error", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ProcessResult result = RunProgram(all);
    ASSERT_EQ(result.status, 0) << "ffmpeg failed: " << result.err;
}

void ExpectPackageChecks(const std::filesystem::path& package) {
    const std::filesystem::path checker = std::filesystem::path(VANTREL_SHARED_DIR) / "tools" / "check-package";
    // The skip returns from this function and marks the running test as skipped; statements after
    // the call still run.
    if (!std::filesystem::exists(checker)) {
        GTEST_SKIP() << "no package checker at " << checker << " (the shared folder is absent)";
    }
    const ProcessResult result = RunProgram({checker.string(), package.string()});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("package OK"), std::string::npos) << result.out;
}

// Counts the packets of stream 0 without decoding them, which equals the frames where each packet
// holds one. Returns -1 when ffprobe fails or prints nothing.
long FfprobeFrames(const std::filesystem::path& file) {
    const ProcessResult result =
        RunProgram({"ffprobe", "-v", "error", "-count_packets", "-select_streams", "0", "-show_entries",
                    "stream=nb_read_packets", "-of", "csv=p=0", file.string()});
    if (result.status != 0 || result.out.empty()) {
        return -1;
    }
    return std::strtol(result.out.c_str(), nullptr, 10);
}

std::vector<std::filesystem::path> FilesLike(const std::filesystem::path& directory, const std::string& prefix,
                                             const std::string& suffix) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a directory that does not exist gives an empty list instead of an
    // exception. The order of the entries is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        // The length test keeps prefix and suffix from overlapping: "ab" does not match prefix
        // "ab" with suffix "b".
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Runs the program in a forked child that mounts a tmpfs of `bytes` bytes at mountPoint, visible
// to that child and what it starts. The parent cannot see into it, so the output comes back
// through files in `results` and the package through `copyBack`; both must lie outside mountPoint.
// Gives nullopt where the machine does not allow the mount.
std::optional<ProcessResult> RunOnASmallFileSystem(const std::vector<std::string>& arguments,
                                                   const fs::path& mountPoint, std::size_t bytes, const fs::path& seed,
                                                   const fs::path& copyBack, const fs::path& results) {
    // Must differ from 0 and 1, the child's other exit codes, for the parent to tell a refusal
    // from a failed run.
    constexpr int kNotAllowed = 77;
    fs::create_directories(mountPoint);
    fs::create_directories(results);
    const pid_t pid = fork();
    if (pid == 0) {
        int code = kNotAllowed;
        const std::string size = "size=" + std::to_string(bytes);
        if (EnterOwnMountNamespace() && mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, size.c_str()) == 0) {
            std::error_code error;
            // The seed lands under its own name in the mount, so the arguments should point at
            // mountPoint / seed.filename().
            fs::copy(seed, mountPoint / seed.filename(), fs::copy_options::recursive, error);
            const ProcessResult result = RunCli(arguments);
            // Each temporary stream closes at the end of its statement; _exit below would not
            // flush one left open.
            std::ofstream(results / "status") << result.status;
            std::ofstream(results / "out") << result.out;
            std::ofstream(results / "err") << result.err;
            fs::create_directories(copyBack.parent_path(), error);
            // Has to happen before the child exits, because the tmpfs disappears with the last
            // process in its namespace.
            fs::copy(mountPoint / seed.filename(), copyBack, fs::copy_options::recursive, error);
            code = error ? 1 : 0;
        }
        // _exit, not exit or return: the child must not go on with the parent's tests, run its
        // exit handlers or write out its inherited buffers a second time.
        _exit(code);
    }
    int status = 0;
    // A signal can interrupt the wait, in which case it starts again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotAllowed) {
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the run on the small file system did not end well (wait status " << status << ")";
        return ProcessResult{};
    }
    return ProcessResult{std::stoi(ReadText(results / "status")), ReadText(results / "out"), ReadText(results / "err")};
}

// Walks the log with a pointer to the list being filled. A heading sets it, an empty or unindented
// line clears it, and indented lines in between are stored without their indent. Lines that then
// begin with "+ " or ". " are left out.
CheckerReport ReadCheckerReport(const std::string& log) {
    CheckerReport report;
    std::vector<std::string>* section = nullptr;
    for (const std::string& line : Lines(log)) {
        if (line == "Error(s):" || line == "Warning(s):") {
            section = line == "Error(s):" ? &report.errors : &report.warnings;
        } else if (line.empty() || line[0] != ' ') {
            section = nullptr;
        } else if (section != nullptr) {
            const std::string text = line.substr(line.find_first_not_of(' '));
            if (!text.starts_with("+ ") && !text.starts_with(". ")) {
                section->push_back(text);
            }
        }
    }
    return report;
}

// Gives nullopt when the judge cannot run, whether its launcher is missing or it exits with
// kJudgeNotBuilt. The report is read from standard error.
std::optional<CheckerReport> ClairMeta(const std::filesystem::path& package) {
    const std::filesystem::path judge = JudgePath("clairmeta");
    if (!std::filesystem::exists(judge)) {
        return std::nullopt;
    }
    const ProcessResult result = RunProgram({judge.string(), "check", "-type", "dcp", package.string()});
    if (result.status == kJudgeNotBuilt) {
        return std::nullopt;
    }
    EXPECT_NE(result.err.find("Check report:"), std::string::npos) << result.out << result.err;
    return ReadCheckerReport(result.err);
}

// Three results: nullopt when either judge cannot run, an empty string when neither objects,
// otherwise their complaints joined. Callers must test for nullopt first, or an absent judge
// passes for a verdict.
std::optional<std::string> JudgesRefusal(const std::filesystem::path& package) {
    const std::filesystem::path dcpverify = JudgePath("dcpverify");
    if (!std::filesystem::exists(dcpverify)) {
        return std::nullopt;
    }
    const ProcessResult verified = RunProgram({dcpverify.string(), package.string()});
    const std::optional<CheckerReport> report = ClairMeta(package);
    if (verified.status == kJudgeNotBuilt || !report) {
        return std::nullopt;
    }
    std::string refusal;
    if (verified.status != 0) {
        refusal += "dcpverify: " + verified.out + verified.err;
    }
    for (const std::string& error : report->errors) {
        // This one ClairMeta error is tolerated, so a package that has no other still counts as
        // accepted.
        if (error != kClairMetaDeclarationError) {
            refusal += "ClairMeta: " + error + "\n";
        }
    }
    return refusal;
}

}  // namespace vantrel::hosting::cli::test
