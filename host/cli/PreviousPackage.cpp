// SPDX-License-Identifier: MIT
// Reads the asset map (ASSETMAP) and packing lists of an Interop or SMPTE package only as far as
// the files they name.
#include "host/cli/PreviousPackage.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <system_error>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>

#include "host/cli/CliError.h"
#include "host/cli/Utf8.h"

namespace vantrel::hosting::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetMapNames[] = {"ASSETMAP", "ASSETMAP.xml"};
constexpr const char* kVolumeIndexNames[] = {"VOLINDEX", "VOLINDEX.xml"};
// A packing list or playlist names its document element within its first few lines.
constexpr std::size_t kSniffBytes = 4096;

enum class XmlKind { Other, PackingList, Playlist };

bool IsOneOf(const fs::path& name, const char* const (&names)[2]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool IsXmlName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xml";
}

XmlKind Sniff(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string start(kSniffBytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    static const std::regex root(R"(<(?:[A-Za-z_][-\w.]*:)?(PackingList|CompositionPlaylist)[\s>/])");
    std::smatch match;
    if (!std::regex_search(start, match, root)) {
        return XmlKind::Other;
    }
    return match[1] == "PackingList" ? XmlKind::PackingList : XmlKind::Playlist;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && (fs::is_regular_file(status) || fs::is_symlink(status));
}

// `listed` (a path a document gives) inside `directory`; refused when it would lead out of it,
// by "..", a root or a link.
fs::path Inside(const fs::path& directory, const std::string& listed, const fs::path& document) {
    const fs::path relative(listed);
    bool safe = !listed.empty() && !relative.has_root_path();
    for (const fs::path& part : relative) {
        safe = safe && part != "..";
    }
    std::error_code error;
    const fs::path full = (directory / relative).lexically_normal();
    if (safe) {
        const fs::path base = fs::canonical(directory, error);
        const fs::path parent = fs::weakly_canonical(full.parent_path(), error);
        safe = !error && std::mismatch(base.begin(), base.end(), parent.begin(), parent.end()).first == base.end();
    }
    if (!safe) {
        throw CliError(document.string() + " names " + listed + ", which is not inside " + directory.string() +
                       ": remove the previous package by hand");
    }
    return full;
}

std::string Text(const XMLCh* text) { return text ? Utf8(std::u16string_view(text)) : std::string(); }

std::string LocalName(const xercesc::DOMElement& element) {
    return Text(element.getLocalName() ? element.getLocalName() : element.getTagName());
}

std::vector<const xercesc::DOMElement*> Children(const xercesc::DOMElement& parent, const char* name) {
    std::vector<const xercesc::DOMElement*> children;
    for (const xercesc::DOMElement* child = parent.getFirstElementChild(); child;
         child = child->getNextElementSibling()) {
        if (LocalName(*child) == name) {
            children.push_back(child);
        }
    }
    return children;
}

// The trimmed text of the first child called `name`, empty when there is none.
std::string ChildText(const xercesc::DOMElement& parent, const char* name) {
    const auto children = Children(parent, name);
    if (children.empty()) {
        return {};
    }
    std::string text = Text(children.front()->getTextContent());
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Xerces for the reading alone; it nests inside any other initialisation.
class XercesScope {
public:
    XercesScope() { xercesc::XMLPlatformUtils::Initialize(); }
    ~XercesScope() { xercesc::XMLPlatformUtils::Terminate(); }
    XercesScope(const XercesScope&) = delete;
    XercesScope& operator=(const XercesScope&) = delete;
};

// Parses `file` and hands its document element, which must be called `rootName`, to `visit`;
// `kind` names such a document in messages.
void ReadDocument(const fs::path& file, const char* rootName, const char* kind,
                  const std::function<void(const xercesc::DOMElement&)>& visit) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string cannot = "cannot read the previous package's " + file.string() + ": ";
    if (!in.good() && !in.eof()) {
        throw CliError(cannot + "it cannot be read");
    }
    XercesScope xerces;
    xercesc::XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    xercesc::SecurityManager limits;  // no entity expansion to speak of in these documents
    limits.setEntityExpansionLimit(100);
    parser.setSecurityManager(&limits);
    xercesc::HandlerBase errors;  // throws on a fatal error
    parser.setErrorHandler(&errors);
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "document");
    try {
        parser.parse(source);
    } catch (const xercesc::SAXParseException& error) {
        throw CliError(cannot + Text(error.getMessage()) + " at line " + std::to_string(error.getLineNumber()));
    } catch (const xercesc::XMLException& error) {
        throw CliError(cannot + Text(error.getMessage()));
    }
    const xercesc::DOMDocument* document = parser.getDocument();
    const xercesc::DOMElement* root = document ? document->getDocumentElement() : nullptr;
    if (root == nullptr || LocalName(*root) != rootName) {
        throw CliError(cannot + "it is not " + kind);
    }
    visit(*root);
}

}  // namespace

PreviousPackage::PreviousPackage(const fs::path& directory) : _directory(directory) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::error_code statusError;
        if (!entry.is_regular_file(statusError)) {
            continue;
        }
        const fs::path name = entry.path().filename();
        if (IsOneOf(name, kAssetMapNames)) {
            _assetMaps.push_back(entry.path());
            _documents.push_back(entry.path());
        } else if (IsOneOf(name, kVolumeIndexNames)) {
            _documents.push_back(entry.path());
        } else if (IsXmlName(name)) {
            const XmlKind kind = Sniff(entry.path());
            if (kind == XmlKind::PackingList) {
                _packingLists.push_back(entry.path());
            }
            if (kind != XmlKind::Other) {
                _documents.push_back(entry.path());
            }
        }
    }
    if (error) {
        throw CliError("cannot list " + directory.string() + ": " + error.message());
    }
    std::sort(_documents.begin(), _documents.end());
    std::sort(_assetMaps.begin(), _assetMaps.end());
    std::sort(_packingLists.begin(), _packingLists.end());
}

std::vector<fs::path> PreviousPackage::Files() const {
    std::set<fs::path> files(_assetMaps.begin(), _assetMaps.end());
    for (const char* name : kVolumeIndexNames) {
        files.insert(_directory / name);
    }
    std::map<std::string, std::vector<fs::path>> pathsById;
    std::vector<fs::path> packingLists(_packingLists);
    for (const fs::path& assetMap : _assetMaps) {
        ReadDocument(assetMap, "AssetMap", "an asset map", [&](const xercesc::DOMElement& root) {
            for (const auto* list : Children(root, "AssetList")) {
                for (const auto* asset : Children(*list, "Asset")) {
                    const bool packingList = ChildText(*asset, "PackingList") == "true";
                    for (const auto* chunks : Children(*asset, "ChunkList")) {
                        for (const auto* chunk : Children(*chunks, "Chunk")) {
                            const fs::path file = Inside(_directory, ChildText(*chunk, "Path"), assetMap);
                            pathsById[ChildText(*asset, "Id")].push_back(file);
                            files.insert(file);
                            if (packingList) {
                                packingLists.push_back(file);
                            }
                        }
                    }
                }
            }
        });
    }
    std::sort(packingLists.begin(), packingLists.end());
    packingLists.erase(std::unique(packingLists.begin(), packingLists.end()), packingLists.end());
    for (const fs::path& packingList : packingLists) {
        if (!IsFile(packingList)) {
            continue;
        }
        files.insert(packingList);
        ReadDocument(packingList, "PackingList", "a packing list", [&](const xercesc::DOMElement& root) {
            for (const auto* list : Children(root, "AssetList")) {
                for (const auto* asset : Children(*list, "Asset")) {
                    const auto mapped = pathsById.find(ChildText(*asset, "Id"));
                    if (mapped != pathsById.end()) {
                        files.insert(mapped->second.begin(), mapped->second.end());
                    } else if (const std::string original = ChildText(*asset, "OriginalFileName"); !original.empty()) {
                        files.insert(Inside(_directory, original, packingList));
                    }
                }
            }
        });
    }
    std::vector<fs::path> existing;
    std::copy_if(files.begin(), files.end(), std::back_inserter(existing), IsFile);
    return existing;
}

void PreviousPackage::Remove(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        std::error_code error;
        if (!fs::remove(file, error) && error) {
            throw CliError("cannot remove " + file.string() + " of the previous package: " + error.message());
        }
    }
    // The folders the package's files lay in below its own (an Interop subtitle folder), once empty.
    const auto shallowest = std::min_element(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) < std::distance(b.begin(), b.end());
    });
    if (shallowest == files.end()) {
        return;
    }
    const fs::path root = shallowest->parent_path();
    for (const fs::path& file : files) {
        for (fs::path folder = file.parent_path(); folder != root && folder.string().size() > root.string().size();
             folder = folder.parent_path()) {
            std::error_code error;
            fs::remove(folder, error);  // only an empty one goes
        }
    }
}

}  // namespace vantrel::hosting::cli
