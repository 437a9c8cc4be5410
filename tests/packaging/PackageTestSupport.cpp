/*
 * Builds the fixtures of the packaging tests and gives them a second opinion on what the writer
 * produced. Seeded or stored bytes become the track files of a package directory, and fixed
 * identifiers with a stepping clock make the written documents repeatable. External programs
 * compute digests and schema verdicts, while a DOM parse turns a document into a plain tree of
 * XmlNode values from which packing list and asset map entries are taken. Packing list entries
 * point into that tree, so it must outlive any use of their node. Some helpers record a test
 * failure and return a fallback value, others throw.
 */
#include "PackageTestSupport.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "base/WideText.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging::test {

// An unreadable file gives the same empty string as an empty file; the recorded failure tells them
// apart, and the calling test goes on.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, this also catches a file that could not be opened, because writing
    // to such a stream leaves it failed.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string PatternBytes(std::size_t size, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so the bytes are the same on
    // every platform.
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

std::string WithCrlf(std::string_view text) {
    std::string out;
    // Room for one added CR per 16 bytes, so 160 bytes reserve 170; text with shorter lines merely
    // reallocates.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dropping this CR keeps an existing CR LF from becoming CR CR LF: "a\r\nb\n" gives
        // "a\r\nb\r\n". A CR that no LF follows is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\n') {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string Sha1HexOf(const std::filesystem::path& path) {
    // --zero leaves the file name unescaped, so that the line opens with the digest whatever the name holds.
    const ProcessResult result = RunProgram({"sha1sum", "--zero", path.string()});
    EXPECT_EQ(result.status, 0) << "sha1sum failed on " << path << ": " << result.err;
    // A SHA-1 digest is 20 bytes, hence 40 digits, and the file name follows it. If the program
    // printed nothing, this gives an empty string rather than throwing, since position 0 is valid
    // even then.
    return result.out.substr(0, 40);
}

std::string Sha1Base64Of(const std::filesystem::path& path) {
    const TempDirectory dir;
    WriteBytes(dir / "digest.hex", Sha1HexOf(path));
    // The hexadecimal text is turned back into 20 raw bytes first, so that base64 encodes the
    // digest itself (28 characters) and not its 40 digits (56 characters).
    const ProcessResult raw = RunProgram({"xxd", "-r", "-p", dir.File("digest.hex"), dir.File("digest")});
    EXPECT_EQ(raw.status, 0) << "xxd failed on the digest of " << path << ": " << raw.err;
    const ProcessResult result = RunProgram({"base64", dir.File("digest")});
    EXPECT_EQ(result.status, 0) << "base64 failed on the digest of " << path << ": " << result.err;
    return Trimmed(result.out);
}

std::filesystem::path SharedDir() {
    const std::filesystem::path shared = SharedDirectory();
    std::error_code ignored;
    // The error_code overload makes a missing folder count as absent instead of throwing. The xsd
    // subfolder decides, not the shared folder alone.
    return std::filesystem::is_directory(shared / "xsd", ignored) ? shared : std::filesystem::path();
}

std::vector<std::string> SchemaProblems(const std::string& schema, const std::filesystem::path& document) {
    // Without the shared folder this is just the relative path "xsd", so callers check SharedDir()
    // before they validate.
    const std::filesystem::path xsd = SharedDir() / "xsd";
    const ProcessResult result =
        RunProgram({"xmllint", "--nonet", "--noout", "--schema", (xsd / schema).string(), document.string()},
                   {"XML_CATALOG_FILES=" + (xsd / "catalog.xml").string()});
    std::vector<std::string> problems;
    // Both outputs are searched, so it does not matter on which of them the verdict appears.
    std::istringstream lines(result.out + result.err);
    bool validated = false;
    for (std::string line; std::getline(lines, line);) {
        // The size test comes first because the subtraction would wrap around on a line shorter
        // than the nine letters of the word.
        if (line.size() >= 9 && line.compare(line.size() - 9, 9, "validates") == 0) {
            validated = true;
            continue;
        }
        if (line.find("Skipping import") != std::string::npos || line.find("element import") != std::string::npos) {
            continue;
        }
        problems.push_back(line);
    }
    // Silence is not success: a program that ended without a verdict or a message would otherwise
    // return an empty list, which callers read as valid.
    if (!validated && problems.empty()) {
        problems.push_back("xmllint did not say the document validates (status " + std::to_string(result.status) + ")");
    }
    return problems;
}

base::Uuid UuidFromText(std::string_view text) {
    base::Uuid id{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size() && byte < id.size();) {
        if (text[i] == '-') {
            ++i;
            continue;
        }
        // Two digits make one byte, so "a0" becomes 160. Text that is not hexadecimal makes stoul
        // throw std::invalid_argument, the type thrown below for too few digits.
        id[byte++] = static_cast<std::uint8_t>(std::stoul(std::string(text.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    if (byte != id.size()) {
        throw std::invalid_argument("not a UUID: " + std::string(text));
    }
    return id;
}

PackagingSources FixedSources(std::vector<base::Uuid> ids, std::chrono::system_clock::time_point start) {
    PackagingSources sources;
    // The position is held by shared pointer, so copies of the callable continue one sequence
    // instead of each starting again at the first identifier.
    auto next = std::make_shared<std::size_t>(0);
    sources.newUuid = [ids = std::move(ids), next]() {
        if (*next >= ids.size()) {
            ADD_FAILURE() << "more identifiers drawn than the test provides";
            return base::Uuid{};
        }
        return ids[(*next)++];
    };
    auto readings = std::make_shared<int>(0);
    // The increment comes after the reading: the first call returns start itself, the second start
    // plus one second.
    sources.clock = [start, readings]() { return start + std::chrono::seconds((*readings)++); };
    return sources;
}

std::chrono::system_clock::time_point GoldenMoment() {
    using namespace std::chrono;
    // The system clock counts in UTC, so the time zone of the machine does not shift this moment.
    return sys_days{year{2014} / March / 7} + hours{16} + minutes{5} + seconds{9};
}

std::wstring Wide(const std::filesystem::path& path) { return base::WideFromUtf8(path.string()); }

std::filesystem::path FsPath(const std::wstring& path) {
    const std::string utf8 = base::Utf8FromWide(path);
    // A path built from char8_t text is read as UTF-8, whereas plain char text would be read in
    // the platform's narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

PackagingSources GoldenSources() {
    // The order is the order of drawing. A writer that drew in another order would put these
    // identifiers into the wrong elements, and a fifth draw fails the test.
    return FixedSources({UuidFromText(kPklId), UuidFromText(kCplId), UuidFromText(kReelId), UuidFromText(kAssetMapId)},
                        GoldenMoment());
}

TestPackage MakePackage(const std::filesystem::path& parent, const std::wstring& name, bool video, bool audio,
                        std::string_view pictureBytes, std::string_view soundBytes) {
    TestPackage package;
    package.directory = parent / FsPath(name);
    // Missing parents are made as well, so a test may pass a parent that does not exist yet.
    std::filesystem::create_directories(package.directory);
    package.info.directory = Wide(package.directory);
    package.info.title = PackageTitle(package.info.directory);
    if (video) {
        package.picture = {1998.0f / 1080.0f, 24, 1, 48, UuidFromText(kPictureId), 1080, 1998};
        const std::wstring file = PictureTrackFileName(package.info.title, package.picture.assetId);
        package.info.pictureTracks.emplace(package.picture.assetId, file);
        // The description is set by hand and not read from the bytes, so any content will do, even
        // PatternBytes.
        WriteBytes(package.FileOf(file), pictureBytes);
    }
    if (audio) {
        package.sound = {24, 1, 48000, 1, 24, 47, 0, UuidFromText(kSoundId), 2, 6};
        const std::wstring file = SoundTrackFileName(package.info.title, package.sound.assetId);
        package.info.soundTracks.emplace(package.sound.assetId, file);
        WriteBytes(package.FileOf(file), soundBytes);
    }
    // PictureFile() and SoundFile() take the first entry of their map, so each may be called only
    // if its track was requested here.
    return package;
}

std::string GoldenPictureBytes() {
    return ReadBytes(std::filesystem::path(VANTREL_TEST_DATA_DIR) / "packaging/picture_track.bin");
}

std::string GoldenSoundBytes() {
    return ReadBytes(std::filesystem::path(VANTREL_TEST_DATA_DIR) / "packaging/sound_track.bin");
}

const XmlNode* XmlNode::Find(std::string_view childName) const {
    for (const XmlNode& child : children) {
        if (child.name == childName) {
            return &child;
        }
    }
    return nullptr;
}

const XmlNode& XmlNode::Child(std::string_view childName) const {
    const std::vector<const XmlNode*> found = All(childName);
    if (found.size() != 1) {
        ADD_FAILURE() << name << " has " << found.size() << " children named " << childName;
        // A shared empty node lets a chain such as Child("ReelList").Child("Reel") run on after a
        // miss, with a further failure recorded at each step. With duplicates, the first one is
        // returned.
        static const XmlNode kNone;
        return found.empty() ? kNone : *found.front();
    }
    return *found.front();
}

std::vector<const XmlNode*> XmlNode::All(std::string_view childName) const {
    std::vector<const XmlNode*> found;
    for (const XmlNode& child : children) {
        if (child.name == childName) {
            found.push_back(&child);
        }
    }
    return found;
}

// Document order and duplicates are kept, so comparing this list also checks the order of the
// elements.
std::vector<std::string> XmlNode::ChildNames() const {
    std::vector<std::string> names;
    for (const XmlNode& child : children) {
        names.push_back(child.name);
    }
    return names;
}

namespace {

std::string Utf8(const XMLCh* text) {
    // Xerces gives a null namespace for an element that has none; it becomes an empty string.
    return text == nullptr ? std::string() : base::Utf8FromWide(base::WideFromUtf16(text));
}

XmlNode NodeOf(const xercesc::DOMElement& element) {
    XmlNode node;
    node.namespaceUri = Utf8(element.getNamespaceURI());
    node.name = Utf8(element.getLocalName());
    std::string text;
    for (const xercesc::DOMNode* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            node.children.push_back(NodeOf(static_cast<const xercesc::DOMElement&>(*child)));
        } else if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE ||
                   child->getNodeType() == xercesc::DOMNode::CDATA_SECTION_NODE) {
            // Text may arrive in several nodes, for example around a CDATA section, so the pieces
            // are joined.
            text += Utf8(child->getNodeValue());
        }
    }
    // Beside child elements the text is taken to be indentation and dropped. The text of a leaf is
    // kept untrimmed.
    if (node.children.empty()) {
        node.text = text;
    }
    return node;
}

// Xerces initialisation for the reader alone; it nests inside any other.
struct ReaderXerces {
    ReaderXerces() { xercesc::XMLPlatformUtils::Initialize(); }
    ~ReaderXerces() { xercesc::XMLPlatformUtils::Terminate(); }
};

}  // namespace

XmlNode ReadXmlDocument(const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    // Declared outside the inner block, so that the parser and its DOM are destroyed before Xerces
    // is terminated.
    ReaderXerces xerces;
    XmlNode root;
    {
        xercesc::XercesDOMParser parser;
        // Local names and namespace URIs, which NodeOf relies on, are filled in only by a
        // namespace-aware parse.
        parser.setDoNamespaces(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        parser.setLoadExternalDTD(false);
        xercesc::HandlerBase errors;  // throws on a fatal error
        parser.setErrorHandler(&errors);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "document");
        try {
            parser.parse(source);
        } catch (const xercesc::SAXParseException& error) {
            ADD_FAILURE() << path << " does not parse: " << Utf8(error.getMessage()) << " at line "
                          << error.getLineNumber();
            return root;
        }
        // Errors that are not fatal do not throw but are counted, so they are checked here.
        if (parser.getErrorCount() != 0 || parser.getDocument() == nullptr ||
            parser.getDocument()->getDocumentElement() == nullptr) {
            ADD_FAILURE() << path << " does not parse";
            return root;
        }
        // The tree is copied into standard strings, so it stays valid after the parser is gone.
        root = NodeOf(*parser.getDocument()->getDocumentElement());
    }
    return root;
}

std::vector<PklEntry> PklEntries(const XmlNode& packingList) {
    std::vector<PklEntry> entries;
    for (const XmlNode* asset : packingList.Child("AssetList").All("Asset")) {
        const XmlNode* original = asset->Find("OriginalFileName");
        // A missing Size records a failure in Text(), and then stoull throws on the empty string,
        // which ends the test.
        entries.push_back({asset->Text("Id"), asset, asset->Text("Hash"), std::stoull(asset->Text("Size")),
                           asset->Text("Type"), original == nullptr ? std::string() : original->text});
    }
    return entries;
}

std::vector<AssetMapEntry> AssetMapEntries(const XmlNode& assetMap) {
    std::vector<AssetMapEntry> entries;
    for (const XmlNode* asset : assetMap.Child("AssetList").All("Asset")) {
        const XmlNode* flag = asset->Find("PackingList");
        // Child() insists on exactly one chunk, so an asset split into several chunks fails the
        // test.
        const XmlNode& chunk = asset->Child("ChunkList").Child("Chunk");
        entries.push_back({asset->Text("Id"), flag != nullptr && flag->text == "true", chunk.Text("Path"),
                           std::stoull(chunk.Text("Offset")), std::stoull(chunk.Text("Length"))});
    }
    return entries;
}

}  // namespace vantrel::packaging::test
