#include "packaging/DocumentFile.h"

#include <fstream>

#include "base/Exception.h"
#include "base/FileStreamSupport.h"
#include "base/WideText.h"

namespace vantrel::packaging {

void WriteDocumentFile(const std::wstring& path, std::string_view bytes) {
    const std::string name = base::Utf8FromWide(path);
    std::ofstream file(base::detail::PlatformPath(path), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        BOOST_THROW_EXCEPTION(base::IOException("Could not open file " + name + " for writing."));
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        BOOST_THROW_EXCEPTION(base::IOException("Could not write to file '" + name + "'"));
    }
    file.flush();
    if (!file) {
        BOOST_THROW_EXCEPTION(base::IOException("Could not flush file '" + name + "'"));
    }
    file.close();
    if (!file) {
        BOOST_THROW_EXCEPTION(base::IOException("Could not close file '" + name + "'"));
    }
}

}  // namespace vantrel::packaging
