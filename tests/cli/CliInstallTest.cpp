// SPDX-License-Identifier: MIT
// vantrel-dcp as a tool of its field: installed by the file-system hierarchy and run from there, its
// version, its manual page and its shell completions, each read by the tools that read them.
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "support/InstalledProgram.h"

namespace vantrel::hosting::cli::test {
namespace {

using testing::HasSubstr;

// What the program would say of its version: the project's, and the commit when the sources are a
// git checkout of their own.
std::string ExpectedVersion() {
    const std::string version = VANTREL_PROJECT_VERSION;
    const ProcessResult top = RunProgram({"git", "-C", VANTREL_SOURCE_DIR, "rev-parse", "--show-toplevel"});
    std::error_code error;
    if (top.status != 0 ||
        !std::filesystem::equivalent(Lines(top.out).front(), std::filesystem::path(VANTREL_SOURCE_DIR), error)) {
        return version;
    }
    const ProcessResult commit = RunProgram({"git", "-C", VANTREL_SOURCE_DIR, "describe", "--always"});
    return version + " (git " + Lines(commit.out).front() + ")";
}

std::set<std::string> FilesUnder(const std::filesystem::path& root) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files.insert(entry.path().lexically_relative(root).string());
        }
    }
    return files;
}

std::filesystem::perms Permissions(const std::filesystem::path& file) {
    return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
}

TEST(InstallTest, PutsEveryFileInItsPlaceAndRunsFromThere) {
    const TempDirectory prefix;
    const ProcessResult install =
        RunProgram({VANTREL_CMAKE_COMMAND, "--install", VANTREL_BUILD_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const std::string doc = VANTREL_INSTALLED_DOC_DIR;
    EXPECT_EQ(FilesUnder(prefix.Path()),
              (std::set<std::string>{VANTREL_INSTALLED_PROGRAM, VANTREL_INSTALLED_PLUGIN, VANTREL_INSTALLED_MANUAL,
                                     VANTREL_INSTALLED_BASH_COMPLETION, VANTREL_INSTALLED_ZSH_COMPLETION,
                                     doc + "/README.md", doc + "/changelog.gz", doc + "/copyright"}));
    using std::filesystem::perms;
    EXPECT_EQ(Permissions(prefix / VANTREL_INSTALLED_PROGRAM), perms(0755));
    EXPECT_EQ(Permissions(prefix / VANTREL_INSTALLED_PLUGIN), perms(0644));
    EXPECT_EQ(RunProgram({"gzip", "-t", prefix.File(VANTREL_INSTALLED_MANUAL)}).status, 0);

    // Run from a folder of its own, far from the build tree, it loads the plug-in installed with it.
    const TempDirectory work;
    const auto installed = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"env", "-C", work.Path().string(), prefix.File(VANTREL_INSTALLED_PROGRAM)});
        return RunProgram(arguments);
    };
    const ProcessResult settings = installed({"settings"});
    ASSERT_EQ(settings.status, 0) << settings.err;
    const std::filesystem::path plugin = std::filesystem::canonical(prefix.Path()) / VANTREL_INSTALLED_PLUGIN;
    EXPECT_THAT(settings.out, HasSubstr("plug-in " + plugin.string() + "\n"));

    const ProcessResult demo = installed({"demo", "-o", "Demo", "--quality", "45", "--threads", "2"});
    ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
    const std::vector<std::filesystem::path> pictures = FilesLike(work / "Demo", "Demo_", "_video.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(FfprobeFrames(pictures.front()), 240);
    const ProcessResult verify = installed({"verify", "Demo", "--json", "--report", "report.html"});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    EXPECT_THAT(verify.out, HasSubstr("\"errors\":0,"));
    EXPECT_THAT(verify.out, HasSubstr("{\"version\":\"" VANTREL_PROJECT_VERSION "\""));
    EXPECT_THAT(ReadText(work / "report.html"), HasSubstr("Checked by vantrel-dcp " + ExpectedVersion()));
}

TEST(VersionTest, NamesTheVersionAndTheCommitBuiltFrom) {
    const ProcessResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantrel-dcp " + ExpectedVersion() + "\n");
    EXPECT_EQ(version.err, "");
    const ProcessResult settings = RunCli({"settings"});
    ASSERT_EQ(settings.status, 0) << settings.err;
    EXPECT_THAT(settings.out, HasSubstr("\nversion " + ExpectedVersion() + ", plug-in "));
}

// The names of the options and the commands a help text lists ("  -c,--container NAME ..." lines, and
// the lines under "Subcommands:").
struct HelpListing {
    std::vector<std::string> options;
    std::vector<std::string> commands;
};

HelpListing ReadHelp(const std::string& help) {
    HelpListing listing;
    bool inCommands = false;
    for (const std::string& line : Lines(help)) {
        if (line.empty() || !line.starts_with("  ")) {
            inCommands = line == "Subcommands:";
            continue;
        }
        const std::string first = line.substr(2, line.find(' ', 2) - 2);
        if (inCommands) {
            listing.commands.push_back(first);
        } else if (first.starts_with('-')) {
            for (std::size_t start = 0; start < first.size();) {
                const std::size_t comma = std::min(first.find(',', start), first.size());
                listing.options.push_back(first.substr(start, comma - start));
                start = comma + 1;
            }
        }
    }
    return listing;
}

TEST(ManualPageTest, ReadsWithoutWarningAndTellsEveryCommandAndOption) {
    const ProcessResult name = RunProgram({"lexgrog", VANTREL_MANUAL_PAGE});
    EXPECT_EQ(name.status, 0) << name.out << name.err;
    EXPECT_THAT(name.out, HasSubstr("\"vantrel-dcp - "));
    const ProcessResult page = RunProgram({"man", "--warnings=w", "-l", VANTREL_MANUAL_PAGE}, {"MANWIDTH=200"});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.err, "");
    for (const char* section : {"SYNOPSIS", "DESCRIPTION", "COMMANDS", "EXIT STATUS", "ENVIRONMENT", "FILES",
                                "EXAMPLES", "VANTREL_DCP_QUALITY", "VANTREL_DCP_THREADS", "130"}) {
        EXPECT_THAT(page.out, HasSubstr(section));
    }

    // Each command the help lists has its section, with every option its own help lists.
    std::vector<std::vector<std::string>> commands{{}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::vector<std::string> arguments = commands[i];
        arguments.push_back("--help");
        const HelpListing help = ReadHelp(RunCli(arguments).out);
        std::string section = "vantrel-dcp";
        for (const std::string& word : commands[i]) {
            section += " " + word;
        }
        SCOPED_TRACE(section);
        if (!commands[i].empty()) {
            EXPECT_THAT(page.out, HasSubstr("\n   " + section + "\n"));
        }
        EXPECT_FALSE(help.options.empty());
        for (const std::string& option : help.options) {
            EXPECT_THAT(page.out, testing::ContainsRegex("\n +(-[a-z], )?" + option + "[ ,\n]"));
        }
        for (const std::string& command : help.commands) {
            commands.push_back(commands[i]);
            commands.back().push_back(command);
        }
    }
    EXPECT_GE(commands.size(), 7u);  // the program, export, demo, settings, verify, merge, farm, farm slurm
}

struct CompletionCase {
    const char* name;
    std::vector<std::string> words;  // the last is the word being completed
    std::string offered;             // what bash offers, in its order
};

class BashCompletionTest : public testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletionTest, OffersWhatTheCommandLineTakesThere) {
    const CompletionCase& c = GetParam();
    std::vector<std::string> arguments{
        "bash",
        "--norc",
        "-c",
        "source \"$1\" || exit 1; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _vantrel_dcp; "
        "echo \"${COMPREPLY[*]}\"",
        "bash",
        VANTREL_BASH_COMPLETION,
        "vantrel-dcp"};
    arguments.insert(arguments.end(), c.words.begin(), c.words.end());
    const ProcessResult result = RunProgram(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.offered + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Words, BashCompletionTest,
    testing::Values(CompletionCase{"Commands", {""}, "export demo settings verify merge farm signer kdm"},
                    CompletionCase{"CommandStart", {"ver"}, "verify"},
                    CompletionCase{"ProgramOptions", {"--"}, "--help --version"},
                    CompletionCase{"CommandOptions", {"export", "--c"}, "--container"},
                    CompletionCase{"ValuesOfASet", {"export", "film.mov", "-c", ""}, "full scope flat"},
                    CompletionCase{"ValueAfterEquals", {"demo", "--quality", "=", "6"}, "60 63 66"},
                    CompletionCase{"NothingForANumber", {"export", "--threads", ""}, ""},
                    CompletionCase{"ValueNotTakenForACommand", {"export", "-o", "farm", "--qu"}, "--quality"},
                    CompletionCase{"NestedCommand", {"farm", ""}, "slurm"},
                    CompletionCase{"NestedCommandOptions", {"farm", "slurm", "--pa"}, "--parts"},
                    CompletionCase{"HiddenCommandsLeftOut", {"comp"}, ""}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return std::string(info.param.name); });

TEST(ShellCompletionTest, LoadsInBashAndZsh) {
    const ProcessResult bash = RunProgram(
        {"bash", "--norc", "-c", "source \"$1\" && complete -p vantrel-dcp", "bash", VANTREL_BASH_COMPLETION});
    EXPECT_EQ(bash.status, 0) << bash.err;
    EXPECT_EQ(bash.out, "complete -F _vantrel_dcp vantrel-dcp\n");
    EXPECT_EQ(bash.err, "");

    if (!testsupport::HaveProgram("zsh")) {
        GTEST_SKIP() << "zsh is not installed (scripts/setup installs it)";
    }
    const ProcessResult syntax = RunProgram({"zsh", "-n", VANTREL_ZSH_COMPLETION});
    EXPECT_EQ(syntax.status, 0) << syntax.err;
    // compinit finds it in a folder of $fpath and takes it for vantrel-dcp.
    const TempDirectory home;
    const std::filesystem::path folder = std::filesystem::path(VANTREL_ZSH_COMPLETION).parent_path();
    const ProcessResult zsh = RunProgram({"zsh", "-f", "-c",
                                          "fpath=(\"$1\" $fpath) && autoload -Uz compinit && compinit -u -d \"$2\" && "
                                          "print -r -- $_comps[vantrel-dcp]",
                                          "zsh", folder.string(), home.File("compdump")});
    EXPECT_EQ(zsh.status, 0) << zsh.err;
    EXPECT_EQ(zsh.out, "_vantrel-dcp\n");
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
