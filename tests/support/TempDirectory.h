#pragma once
#include <filesystem>
#include <string>

namespace vantrel::testsupport {

/// A fresh directory under the system's temporary directory, named for the running test and this process, and
/// removed with everything in it when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }
    /// The path of `name` inside, as text for the tools the tests run.
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace vantrel::testsupport
