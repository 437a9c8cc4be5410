#include "export/PackageDirectory.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Exception.h"
#include "base/FileStreamSupport.h"
#include "base/WideText.h"
#include "export/ExportError.h"

namespace vantrel::exportjob {

std::wstring ReadOutputPath(const host_api::ExportFileSuite& fileSuite, std::uint32_t fileObject) {
    std::int32_t length = 0;
    fileSuite.getOutputPath(fileObject, &length, nullptr);
    // The length counts the terminating zero, so 1 is an empty path.
    if (length <= 1) {
        BOOST_THROW_EXCEPTION(ExportError("the host named no output path"));
    }
    std::vector<char16_t> buffer(static_cast<std::size_t>(length), u'\0');
    fileSuite.getOutputPath(fileObject, &length, buffer.data());
    buffer.back() = u'\0';
    return base::WideFromUtf16(std::u16string_view(buffer.data()));
}

void MakePackageDirectory(const std::wstring& path) {
    const std::filesystem::path directory = base::detail::PlatformPath(path);
    std::error_code error;
    const auto status = std::filesystem::status(directory, error);
    if (std::filesystem::is_directory(status)) {
        return;
    }
    const std::string shown = base::Utf8FromWide(path);
    if (std::filesystem::exists(status)) {
        BOOST_THROW_EXCEPTION(
            base::IOException("Could not create the package directory '" + shown + "': a file of that name exists"));
    }
    if (!std::filesystem::create_directory(directory, error) || error) {
        BOOST_THROW_EXCEPTION(
            base::IOException("Could not create the package directory '" + shown + "': " + error.message()));
    }
}

}  // namespace vantrel::exportjob
