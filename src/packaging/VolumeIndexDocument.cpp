// The volume index: Interop (PROTO-ASDCP-AM-20040311 namespace) and SMPTE (ST 429-9).
#include "packaging/VolumeIndexDocument.h"

#include "base/WriteFileStream.h"

namespace vantrel::packaging {

std::string VolumeIndexDocument::Text(const DocumentTable& table) {
    std::string text(table.declaration);
    text += "\n<VolumeIndex xmlns=\"";
    text += table.assetMapNamespace;
    text += "\">\n";
    text += "  <Index>" + std::to_string(1) + "</Index>\n";
    text += "</VolumeIndex>";
    return text;
}

void VolumeIndexDocument::Save(const std::wstring& path, const DocumentTable& table) {
    const std::string text = Text(table);
    base::WriteFileStream file(path);
    file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), 0, text.size());
    file.Close();
}

}  // namespace vantrel::packaging
