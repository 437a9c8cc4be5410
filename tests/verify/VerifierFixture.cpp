#include "verify/VerifierFixture.h"

#include <algorithm>

#include "verify/PackageVerifier.h"
#include "verify/VerifyTestSupport.h"

namespace vantrel::verify::test {

std::string VerifierTest::Describe(const std::vector<VerificationNote>& notes) {
    std::string text;
    for (const VerificationNote& note : notes) {
        text += "\n  " + std::string(SeverityName(note.severity)) + " " + std::string(CodeName(note.code)) + " " +
                note.file + ": " + note.message;
    }
    return text.empty() ? " none" : text;
}

std::vector<std::string> VerifierTest::Kinds(const std::vector<VerificationNote>& notes) {
    std::vector<std::string> kinds;
    for (const VerificationNote& note : notes) {
        kinds.push_back(std::string(SeverityName(note.severity)) + " " + std::string(CodeName(note.code)));
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

void VerifierTest::ExpectEachDamagesFindings(const std::filesystem::path& package, const std::string& name,
                                             std::span<const DamageCase> damages) {
    for (const DamageCase& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDirectory directory;
        const std::filesystem::path copy = directory / name;
        std::filesystem::copy(package, copy);
        damage.damage(copy);
        const VerificationResult result = PackageVerifier(copy).Verify();
        EXPECT_EQ(Kinds(result.notes), damage.expected) << Describe(result.notes);
        for (const VerificationNote& note : result.notes) {
            EXPECT_FALSE(note.file.empty()) << Describe({note});
            EXPECT_FALSE(note.message.empty()) << Describe({note});
        }
    }
}

}  // namespace vantrel::verify::test
