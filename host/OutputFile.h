#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host_api/HostResults.h"

namespace vantrel::hosting {

/// The export file suite: the output path of the export, or none.
class OutputFile {
public:
    /// The file object this host puts in its export records.
    static constexpr std::uint32_t kFileObject = 0x0F11E;

    void SetPath(std::u16string path) { _path = std::move(path); }
    void SetFileSystemPath(const std::filesystem::path& path) { _path = path.u16string(); }
    /// From now on the host reports no path (length 0).
    void ClearPath() { _path.reset(); }
    const std::optional<std::u16string>& Path() const { return _path; }

    /// The two-call protocol. Without a buffer: ioLength receives the path's length in UTF-16
    /// units including the terminating zero (0 without a path). With a buffer of ioLength units:
    /// the path and its zero are written; a buffer too short gets what fits, terminated, and the
    /// call fails. An unknown file object fails.
    [[nodiscard]] host_api::HostResult GetOutputPath(std::uint32_t fileObject, std::int32_t& ioLength,
                                                     char16_t* buffer) const;

private:
    std::optional<std::u16string> _path;
};

}  // namespace vantrel::hosting
