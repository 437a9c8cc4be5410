// The Interop volume index (PROTO-ASDCP-AM-20040311 namespace).
#include "packaging/VolumeIndexDocument.h"

#include "base/WriteFileStream.h"
#include "packaging/InteropDocument.h"

namespace vantrel::packaging {

std::string VolumeIndexDocument::Text() {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";
    text += "<VolumeIndex xmlns=\"";
    text += kAssetMapNamespace;
    text += "\">\n";
    text += "  <Index>" + std::to_string(1) + "</Index>\n";
    text += "</VolumeIndex>";
    return text;
}

void VolumeIndexDocument::Save(const std::wstring& path) {
    const std::string text = Text();
    base::WriteFileStream file(path);
    file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), 0, text.size());
    file.Close();
}

}  // namespace vantrel::packaging
