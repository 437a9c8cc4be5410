#include "packaging/DocumentFile.h"

#include <fstream>

#include "mxf_exporter/exporter/Exception.h"
#include "mxf_exporter/exporter/FileStreamSupport.h"
#include "mxf_exporter/exporter/WideText.h"

namespace vantrel::packaging {

void WriteDocumentFile(const std::wstring& path, std::string_view bytes) {
    const std::string name = exporter::Utf8FromWide(path);
    std::ofstream file(exporter::detail::PlatformPath(path), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        BOOST_THROW_EXCEPTION(exporter::IOException("Could not open file " + name + " for writing."));
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        BOOST_THROW_EXCEPTION(exporter::IOException("Could not write to file '" + name + "'"));
    }
    file.flush();
    if (!file) {
        BOOST_THROW_EXCEPTION(exporter::IOException("Could not flush file '" + name + "'"));
    }
    file.close();
    if (!file) {
        BOOST_THROW_EXCEPTION(exporter::IOException("Could not close file '" + name + "'"));
    }
}

}  // namespace vantrel::packaging
