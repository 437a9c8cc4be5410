// SPDX-License-Identifier: MIT
// Splitting a range into farm parts, the part's names, and the words and arrays a farm hands to sbatch.
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/cli/CliError.h"
#include "host/cli/FarmCommand.h"
#include "host/cli/FarmPart.h"
#include "host/cli/ShellWords.h"

namespace vantrel::hosting::cli {
namespace {

using testing::HasSubstr;

EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(PartFramesTest, CoversTheRangeInOrderWithRunsDifferingByAtMostOne) {
    struct Case {
        std::int64_t frames;
        std::int64_t parts;
        std::vector<std::int64_t> counts;
    };
    for (const Case& c : {Case{240, 4, {60, 60, 60, 60}}, Case{10, 3, {4, 3, 3}}, Case{11, 4, {3, 3, 3, 2}},
                          Case{5, 5, {1, 1, 1, 1, 1}}, Case{7, 1, {7}}}) {
        std::int64_t next = 0;
        for (std::int64_t k = 0; k < c.parts; ++k) {
            const FrameRun run = PartFrames(c.frames, {k, c.parts});
            EXPECT_EQ(run.first, next) << c.frames << " frames, part " << k << " of " << c.parts;
            EXPECT_EQ(run.count, c.counts[static_cast<std::size_t>(k)]) << c.frames << " frames, part " << k;
            next = run.first + run.count;
        }
        EXPECT_EQ(next, c.frames);
    }
    EXPECT_THROW(PartFrames(3, {0, 4}), CliError);  // a part without a frame
}

TEST(ParseFarmPartTest, ReadsKOfNAndTheArrayIndex) {
    const auto none = Environment({});
    EXPECT_EQ(ParseFarmPart("0/4", none), (FarmPart{0, 4}));
    EXPECT_EQ(ParseFarmPart("3/4", none), (FarmPart{3, 4}));
    EXPECT_EQ(ParseFarmPart("auto/4", Environment({{"SLURM_ARRAY_TASK_ID", "2"}, {"JOB_COMPLETION_INDEX", "1"}})),
              (FarmPart{2, 4}));
    EXPECT_EQ(ParseFarmPart("auto/4", Environment({{"JOB_COMPLETION_INDEX", "1"}})), (FarmPart{1, 4}));
}

TEST(ParseFarmPartTest, RefusesWhatIsNotAPartNamingIt) {
    const struct {
        const char* text;
        std::map<std::string, std::string> environment;
        const char* named;
    } cases[] = {
        {"4/4", {}, "0 to 3"},
        {"-1/4", {}, "-1/4"},
        {"1/0", {}, "1/0"},
        {"2", {}, "\"2\""},
        {"a/4", {}, "a/4"},
        {"1/4x", {}, "1/4x"},
        {"auto/4", {}, "SLURM_ARRAY_TASK_ID or JOB_COMPLETION_INDEX"},
        {"auto/4", {{"SLURM_ARRAY_TASK_ID", "4"}}, "SLURM_ARRAY_TASK_ID=4"},
        {"auto/4", {{"SLURM_ARRAY_TASK_ID", ""}}, "SLURM_ARRAY_TASK_ID="},
    };
    for (const auto& c : cases) {
        try {
            ParseFarmPart(c.text, Environment(c.environment));
            ADD_FAILURE() << c.text << " was taken";
        } catch (const CliError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.named)) << c.text;
        }
    }
}

TEST(PartDirectoryNameTest, ReadsBackOnlyItsOwnNames) {
    FarmPart part;
    EXPECT_TRUE(ParsePartDirectoryName(FarmPart{2, 12}.DirectoryName(), part));
    EXPECT_EQ(part, (FarmPart{2, 12}));
    EXPECT_EQ((FarmPart{2, 12}).SettingsFileName(), "part-2-of-12.txt");
    for (const char* name :
         {"part-02-of-12", "part-12-of-12", "part-1-of-", "part-x-of-2", "parts-1-of-2", "part-1-of-2.txt"}) {
        EXPECT_FALSE(ParsePartDirectoryName(name, part)) << name;
    }
}

TEST(ShellWordsTest, SplitsAsAShellWouldWithoutExpanding) {
    EXPECT_EQ(SplitShellWords(""), std::vector<std::string>{});
    EXPECT_EQ(SplitShellWords("  --partition=render\t-c 4 "),
              (std::vector<std::string>{"--partition=render", "-c", "4"}));
    EXPECT_EQ(SplitShellWords(R"(--comment='a b' --job-name="x \"y\" $HOME" a\ b ''  "")"),
              (std::vector<std::string>{"--comment=a b", "--job-name=x \"y\" $HOME", "a b", "", ""}));
    EXPECT_EQ(SplitShellWords("--x=$(rm -rf /);`id`"), (std::vector<std::string>{"--x=$(rm", "-rf", "/);`id`"}));
    for (const char* bad : {"'open", "\"open", "end\\"}) {
        EXPECT_THROW(SplitShellWords(bad), CliError) << bad;
    }
    EXPECT_EQ(SplitShellWords(QuoteShellWord("it's $x \"y\"")), std::vector<std::string>{"it's $x \"y\""});
}

TEST(ArrayIndexRangesTest, JoinsConsecutiveParts) {
    EXPECT_EQ(ArrayIndexRanges({0, 1, 2, 3}), "0-3");
    EXPECT_EQ(ArrayIndexRanges({2}), "2");
    EXPECT_EQ(ArrayIndexRanges({0, 2, 3, 4, 7}), "0,2-4,7");
}

}  // namespace
}  // namespace vantrel::hosting::cli
