#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vantrel::testsupport {

TempDirectory::TempDirectory() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test != nullptr ? std::string(test->test_suite_name()) + "-" + test->name() : "run";
    std::string safe;
    for (char c : name) {
        safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("vantrel-" + safe + "-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace vantrel::testsupport
