#include "packaging/DocumentFile.h"

#include <memory>

#include "base/Exception.h"
#include "base/FileError.h"
#include "base/OutputFile.h"
#include "base/WideText.h"

namespace vantrel::packaging {

void WriteDocumentFile(const std::wstring& path, std::string_view bytes) {
    const std::string name = base::Utf8FromWide(path);
    std::unique_ptr<base::OutputFile> file;
    try {
        file = std::make_unique<base::OutputFile>(name);
    } catch (const base::FileError&) {
        BOOST_THROW_EXCEPTION(base::IOException("Could not open file " + name + " for writing."));
    }
    file->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    file->Sync();
    file->Close();
}

}  // namespace vantrel::packaging
