#pragma once
// The verifier's tests' fixture: notes as text, and copies of a good package damaged in one way
// each, verified.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "verify/VerificationNote.h"

namespace vantrel::verify::test {

/// One way to damage a copy of a good package, and the findings it gives.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    std::vector<std::string> expected;  // "error MismatchedHash", sorted
};

class VerifierTest : public ::testing::Test {
protected:
    /// Each note on a line of its own (severity, code, file, message); " none" when there is none.
    static std::string Describe(const std::vector<VerificationNote>& notes);

    /// "error MismatchedHash" for every note, sorted.
    static std::vector<std::string> Kinds(const std::vector<VerificationNote>& notes);

    /// For each damage, a copy of `package` named `name`, in a directory of its own, damaged and
    /// verified: its notes are exactly the damage's, and each names its file and says why.
    static void ExpectEachDamagesFindings(const std::filesystem::path& package, const std::string& name,
                                          std::span<const DamageCase> damages);
};

}  // namespace vantrel::verify::test
