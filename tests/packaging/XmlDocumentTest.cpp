// The document form of the serializer, on small documents, and the checked saving of a document.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "base/Exception.h"
#include "packaging/DocumentFile.h"
#include "packaging/XmlDocument.h"

namespace vantrel::packaging::test {
namespace {

constexpr const char* kDeclarationLine = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
const std::string kDeclaration = std::string(kDeclarationLine) + "\r\n";

TEST(XmlDocument, AnEmptyRootIsOneEmptyElementTag) {
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    EXPECT_EQ(document.Serialize(), kDeclaration + "<Root xmlns=\"urn:example:a\"/>\r\n");
}

TEST(XmlDocument, PutsAnEmptyLineBeforeEveryChildOfTheRootAndBeforeItsEndTag) {
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    XmlElement root = document.Root();
    root.Append("First", "one");
    XmlElement group = root.Append("Group");
    group.Append("Inner", "two");
    group.Append("Deeper").Append("Leaf", "three");
    group.Append("Empty");
    root.Append("Last");
    EXPECT_EQ(document.Serialize(), kDeclaration +
                                        "<Root xmlns=\"urn:example:a\">\r\n"
                                        "\r\n"
                                        "  <First>one</First>\r\n"
                                        "\r\n"
                                        "  <Group>\r\n"
                                        "    <Inner>two</Inner>\r\n"
                                        "    <Deeper>\r\n"
                                        "      <Leaf>three</Leaf>\r\n"
                                        "    </Deeper>\r\n"
                                        "    <Empty/>\r\n"
                                        "  </Group>\r\n"
                                        "\r\n"
                                        "  <Last/>\r\n"
                                        "\r\n"
                                        "</Root>\r\n");
}

TEST(XmlDocument, EscapesAmpersandAndAngleBrackets) {
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    document.Root().Append("T", "a & b < c > d \"e\" 'f'");
    const std::string bytes = document.Serialize();
    EXPECT_NE(bytes.find("  <T>a &amp; b &lt; c &gt; d \"e\" 'f'</T>\r\n"), std::string::npos) << bytes;
}

TEST(XmlDocument, WritesWideTextAsUtf8WithEveryCharacter) {
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    document.Root().Append("Wide", std::wstring_view(L"Caf\u00e9 \u6620\u753b \U0001F3AC"));
    document.Root().Append("Narrow", std::string_view("Caf\xc3\xa9"));
    const std::string bytes = document.Serialize();
    EXPECT_NE(bytes.find("<Wide>Caf\xc3\xa9 \xe6\x98\xa0\xe7\x94\xbb \xf0\x9f\x8e\xac</Wide>"), std::string::npos);
    EXPECT_NE(bytes.find("<Narrow>Caf\xc3\xa9</Narrow>"), std::string::npos);
}

TEST(XmlDocument, SetTextReplacesTheContent) {
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    XmlElement element = document.Root().Append("T", "first");
    element.SetText("second");
    EXPECT_NE(document.Serialize().find("<T>second</T>"), std::string::npos);
}

TEST(XmlDocument, EveryElementLiesInTheRootNamespace) {
    TempDirectory temp;
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    document.Root().Append("Group").Append("Leaf", "x");
    document.Save(Wide(temp.Path() / "doc.xml"));
    const XmlNode root = ReadXmlDocument(temp.Path() / "doc.xml");
    EXPECT_EQ(root.namespaceUri, "urn:example:a");
    EXPECT_EQ(root.Child("Group").namespaceUri, "urn:example:a");
    EXPECT_EQ(root.Child("Group").Child("Leaf").namespaceUri, "urn:example:a");
    EXPECT_EQ(root.Child("Group").Text("Leaf"), "x");
}

TEST(XmlDocument, WritesAnotherNamespaceWithItsPrefixDeclaredOnceAndAttributesByName) {
    TempDirectory temp;
    const XmlNamespace meta{"urn:example:meta", "m"};
    XmlDocument document("urn:example:a", "Root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    XmlElement outer = document.Root().Append(meta, "Outer");
    outer.Append("Plain", "in the root namespace");
    XmlElement inner = outer.Append(meta, "Inner");
    inner.SetAttribute("scope", "a&\"b\"");
    inner.SetAttribute("kind", "k");
    inner.Append(meta, "Leaf", "x");
    EXPECT_EQ(document.Serialize(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<Root xmlns=\"urn:example:a\">\r\n"
              "\r\n"
              "  <m:Outer xmlns:m=\"urn:example:meta\">\r\n"
              "    <Plain>in the root namespace</Plain>\r\n"
              "    <m:Inner kind=\"k\" scope=\"a&amp;&quot;b&quot;\">\r\n"
              "      <m:Leaf>x</m:Leaf>\r\n"
              "    </m:Inner>\r\n"
              "  </m:Outer>\r\n"
              "\r\n"
              "</Root>\r\n");
    document.Save(Wide(temp.Path() / "doc.xml"));
    const XmlNode root = ReadXmlDocument(temp.Path() / "doc.xml");
    EXPECT_EQ(root.Child("Outer").namespaceUri, "urn:example:meta");
    EXPECT_EQ(root.Child("Outer").Child("Plain").namespaceUri, "urn:example:a");
    EXPECT_EQ(root.Child("Outer").Child("Inner").Child("Leaf").namespaceUri, "urn:example:meta");
}

TEST(XmlDocument, SavesTheSerializedBytesUnchanged) {
    TempDirectory temp;
    XmlDocument document("urn:example:a", "Root", kDeclarationLine);
    document.Root().Append("T", "x");
    document.Save(Wide(temp.Path() / "doc.xml"));
    EXPECT_EQ(ReadBytes(temp.Path() / "doc.xml"), document.Serialize());
}

TEST(WriteDocumentFile, ReplacesAnExistingFile) {
    TempDirectory temp;
    WriteBytes(temp.Path() / "doc.xml", std::string(1000, 'x'));
    WriteDocumentFile(Wide(temp.Path() / "doc.xml"), "short");
    EXPECT_EQ(ReadBytes(temp.Path() / "doc.xml"), "short");
}

TEST(WriteDocumentFile, AFileThatCannotBeCreatedFailsNamingIt) {
    TempDirectory temp;
    const std::wstring path = Wide(temp.Path() / "missing" / "doc.xml");
    try {
        WriteDocumentFile(path, "x");
        FAIL() << "no exception";
    } catch (const base::IOException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not open file " + (temp.Path() / "missing" / "doc.xml").string() + " for writing.");
    }
}

TEST(WriteDocumentFile, AFailedWriteOrFlushIsAnError) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    try {
        WriteDocumentFile(L"/dev/full", std::string(100000, 'x'));
        FAIL() << "no exception";
    } catch (const base::IOException& error) {
        EXPECT_NE(std::string(error.what()).find("/dev/full"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace vantrel::packaging::test
