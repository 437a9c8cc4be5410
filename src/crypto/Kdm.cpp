// SPDX-License-Identifier: MIT
// Key delivery messages: SMPTE ST 430-1 (Key Delivery Message) in the ST 430-3 envelope (Generic
// Extra-Theater Message), keys wrapped with RSA-OAEP (W3C XML Encryption), signed per ST 430-3.
#include "crypto/Kdm.h"

#include <algorithm>
#include <array>

#include <libxml/tree.h>

#include "crypto/CryptoError.h"
#include "crypto/SignedComposition.h"
#include "crypto/XmlTree.h"

namespace vantrel::crypto {

namespace {

constexpr const char* kEtm = "http://www.smpte-ra.org/schemas/430-3/2006/ETM";
constexpr const char* kKdm = "http://www.smpte-ra.org/schemas/430-1/2006/KDM";
constexpr const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kEnc = "http://www.w3.org/2001/04/xmlenc#";
constexpr const char* kMessageType = "http://www.smpte-ra.org/430-1/2006/KDM#kdm-key-type";
constexpr const char* kOaep = "http://www.w3.org/2001/04/xmlenc#rsa-oaep-mgf1p";
constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
// The thumbprint of nothing: devices take it as "any device of the recipient".
constexpr const char* kAssumeTrust = "2jmj7l5rSw0yVb/vlWAYkK/YBwk=";
constexpr std::array<std::uint8_t, 16> kStructureId = {0xf1, 0xdc, 0x12, 0x44, 0x60, 0x16, 0x9a, 0x0e,
                                                       0x85, 0xbc, 0x30, 0x06, 0x42, 0xf8, 0x66, 0xab};
constexpr std::size_t kPlainSize = 138;
constexpr std::size_t kTimeSize = 25;

const xmlChar* Name(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string Urn(const base::Uuid& id) { return "urn:uuid:" + base::UuidText(id); }

[[noreturn]] void Refuse(const std::string& why) { BOOST_THROW_EXCEPTION(CryptoError("issue the KDM", why)); }

void CheckRequest(const KdmRequest& request, const SignerChain& signer) {
    const KdmContent& content = request.content;
    const Certificate& recipient = request.recipient;
    if (content.keys.empty()) {
        Refuse("the package has no content keys");
    }
    if (content.notValidAfter <= content.notValidBefore) {
        Refuse("the window ends (" + KdmTime(content.notValidAfter) + ") before it starts (" +
               KdmTime(content.notValidBefore) + ")");
    }
    if (recipient.IsAuthority()) {
        Refuse("the target certificate " + recipient.CommonName() +
               " is a certificate authority, not a device's certificate");
    }
    const auto outside = [&](const Certificate& certificate) {
        return content.notValidBefore < certificate.NotBefore() || content.notValidAfter > certificate.NotAfter();
    };
    if (outside(recipient)) {
        Refuse("the window " + KdmTime(content.notValidBefore) + " to " + KdmTime(content.notValidAfter) +
               " lies outside the target certificate's validity, " + KdmTime(recipient.NotBefore()) + " to " +
               KdmTime(recipient.NotAfter()));
    }
    if (outside(signer.Leaf())) {
        Refuse("the window " + KdmTime(content.notValidBefore) + " to " + KdmTime(content.notValidAfter) +
               " lies outside our signer's validity, " + KdmTime(signer.Leaf().NotBefore()) + " to " +
               KdmTime(signer.Leaf().NotAfter()));
    }
    if (request.formulation != KdmFormulation::ModifiedTransitional1 && !request.contentAuthenticator) {
        Refuse(FormulationName(request.formulation) + " needs the playlist to be signed (its content authenticator)");
    }
}

Bytes PlainBlock(const KdmContent& content, const ContentKey& key, const Certificate& signerLeaf) {
    Bytes block(kStructureId.begin(), kStructureId.end());
    const Bytes thumbprint = signerLeaf.Thumbprint();
    block.insert(block.end(), thumbprint.begin(), thumbprint.end());
    block.insert(block.end(), content.compositionId.begin(), content.compositionId.end());
    block.insert(block.end(), key.type.begin(), key.type.end());
    block.insert(block.end(), key.id.begin(), key.id.end());
    for (const Certificate::Time time : {content.notValidBefore, content.notValidAfter}) {
        const std::string text = KdmTime(time);
        block.insert(block.end(), text.begin(), text.end());
    }
    block.insert(block.end(), key.key.begin(), key.key.end());
    return block;
}

void AddIssuerSerial(xmlNode* parent, xmlNs* dsig, const Certificate& certificate) {
    xml::AddElement(parent, dsig, "X509IssuerName", certificate.IssuerName());
    xml::AddElement(parent, dsig, "X509SerialNumber", certificate.SerialNumber());
}

void AddRequiredExtensions(xmlNode* parent, const KdmRequest& request) {
    const KdmContent& content = request.content;
    xmlNode* extensions = xml::AddElement(parent, nullptr, "KDMRequiredExtensions");
    xmlNs* kdm = xmlNewNs(extensions, Name(kKdm), nullptr);
    xmlSetNs(extensions, kdm);
    xmlNs* dsig = xmlSearchNsByHref(parent->doc, parent, Name(kDsig));

    xmlNode* recipient = xml::AddElement(extensions, kdm, "Recipient");
    xmlNode* issuerSerial = xml::AddElement(recipient, kdm, "X509IssuerSerial");
    AddIssuerSerial(issuerSerial, dsig, request.recipient);
    xml::AddElement(recipient, kdm, "X509SubjectName", request.recipient.SubjectName());
    xml::AddElement(extensions, kdm, "CompositionPlaylistId", Urn(content.compositionId));
    xml::AddElement(extensions, kdm, "ContentTitleText", content.contentTitle);
    if (request.formulation != KdmFormulation::ModifiedTransitional1) {
        xml::AddElement(extensions, kdm, "ContentAuthenticator", Base64(*request.contentAuthenticator));
    }
    xml::AddElement(extensions, kdm, "ContentKeysNotValidBefore", KdmTime(content.notValidBefore));
    xml::AddElement(extensions, kdm, "ContentKeysNotValidAfter", KdmTime(content.notValidAfter));
    xmlNode* device = xml::AddElement(extensions, kdm, "AuthorizedDeviceInfo");
    xml::AddElement(device, kdm, "DeviceListIdentifier", Urn(RandomUuid()));
    xml::AddElement(device, kdm, "DeviceListDescription", request.recipient.CommonName());
    xmlNode* list = xml::AddElement(device, kdm, "DeviceList");
    xml::AddElement(list, kdm, "CertificateThumbprint",
                    request.formulation == KdmFormulation::DciSpecific ? Base64(request.recipient.Thumbprint())
                                                                       : std::string(kAssumeTrust));
    xmlNode* keys = xml::AddElement(extensions, kdm, "KeyIdList");
    for (const ContentKey& key : content.keys) {
        xmlNode* typed = xml::AddElement(keys, kdm, "TypedKeyId");
        xmlNode* type = xml::AddElement(typed, kdm, "KeyType", key.type);
        xmlNewProp(type, Name("scope"), Name(kMessageType));
        xml::AddElement(typed, kdm, "KeyId", Urn(key.id));
    }
}

}  // namespace

std::string IssueKdm(const KdmRequest& request, const SignerChain& signer) {
    CheckRequest(request, signer);
    const KdmContent& content = request.content;
    xml::StartXmlSecurity();
    xml::Document document(xmlNewDoc(Name("1.0")));
    xmlNode* root = xmlNewDocNode(document.get(), nullptr, Name("DCinemaSecurityMessage"), nullptr);
    xmlDocSetRootElement(document.get(), root);
    xmlSetNs(root, xmlNewNs(root, Name(kEtm), nullptr));
    xmlNs* dsig = xmlNewNs(root, Name(kDsig), Name("dsig"));
    xmlNs* enc = xmlNewNs(root, Name(kEnc), Name("enc"));

    xmlNode* authenticatedPublic = xml::AddElement(root, root->ns, "AuthenticatedPublic");
    xmlNewProp(authenticatedPublic, Name("Id"), Name("ID_AuthenticatedPublic"));
    xml::AddElement(authenticatedPublic, root->ns, "MessageId", Urn(RandomUuid()));
    xml::AddElement(authenticatedPublic, root->ns, "MessageType", kMessageType);
    xml::AddElement(authenticatedPublic, root->ns, "AnnotationText",
                    request.annotation.empty() ? content.contentTitle : request.annotation);
    xml::AddElement(authenticatedPublic, root->ns, "IssueDate", KdmTime(std::chrono::system_clock::now()));
    xmlNode* signerNode = xml::AddElement(authenticatedPublic, root->ns, "Signer");
    AddIssuerSerial(signerNode, dsig, signer.Leaf());
    xmlNode* required = xml::AddElement(authenticatedPublic, root->ns, "RequiredExtensions");
    AddRequiredExtensions(required, request);
    xml::AddElement(authenticatedPublic, root->ns, "NonCriticalExtensions");

    xmlNode* authenticatedPrivate = xml::AddElement(root, root->ns, "AuthenticatedPrivate");
    xmlNewProp(authenticatedPrivate, Name("Id"), Name("ID_AuthenticatedPrivate"));
    for (const ContentKey& key : content.keys) {
        xmlNode* encrypted = xml::AddElement(authenticatedPrivate, enc, "EncryptedKey");
        xmlNode* method = xml::AddElement(encrypted, enc, "EncryptionMethod");
        xmlNewProp(method, Name("Algorithm"), Name(kOaep));
        xmlNode* digest = xml::AddElement(method, dsig, "DigestMethod");
        xmlNewProp(digest, Name("Algorithm"), Name(kSha1));
        xmlNode* data = xml::AddElement(encrypted, enc, "CipherData");
        xml::AddElement(data, enc, "CipherValue",
                        Base64(request.recipient.EncryptOaep(PlainBlock(content, key, signer.Leaf()))));
    }
    xml::Indent(root, 0);
    return SignDocument(xml::Serialize(document.get()), signer, SignatureForm::SecurityMessage);
}

OpenedKdm OpenKdm(std::string_view message, const PrivateKey& key, Certificate::Time now) {
    const std::string what = "the KDM";
    xml::Document document = xml::Parse(message, what);
    xmlNode* root = xmlDocGetRootElement(document.get());
    xmlNode* authenticatedPublic = xml::Child(root, "AuthenticatedPublic", kEtm);
    xmlNode* extensions =
        xml::Child(xml::Child(authenticatedPublic, "RequiredExtensions", kEtm), "KDMRequiredExtensions", kKdm);
    xmlNode* authenticatedPrivate = xml::Child(root, "AuthenticatedPrivate", kEtm);
    if (!xmlStrEqual(root->name, Name("DCinemaSecurityMessage")) || extensions == nullptr ||
        authenticatedPrivate == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "not a key delivery message (ST 430-1)"));
    }
    OpenedKdm opened;
    opened.signature = CheckSignature(message, now);
    KdmContent& content = opened.content;
    content.compositionId = UuidFromUrn(xml::Text(xml::Child(extensions, "CompositionPlaylistId", kKdm)), what);
    content.contentTitle = xml::Text(xml::Child(extensions, "ContentTitleText", kKdm));
    const std::string notBefore = xml::Text(xml::Child(extensions, "ContentKeysNotValidBefore", kKdm));
    const std::string notAfter = xml::Text(xml::Child(extensions, "ContentKeysNotValidAfter", kKdm));
    content.notValidBefore = ParseKdmTime(notBefore, what + "'s ContentKeysNotValidBefore");
    content.notValidAfter = ParseKdmTime(notAfter, what + "'s ContentKeysNotValidAfter");
    opened.recipientSubject = xml::Text(xml::Child(xml::Child(extensions, "Recipient", kKdm), "X509SubjectName", kKdm));

    std::vector<base::Uuid> listed;
    xmlNode* keyIds = xml::Child(extensions, "KeyIdList", kKdm);
    for (xmlNode* typed = keyIds ? keyIds->children : nullptr; typed != nullptr; typed = typed->next) {
        if (typed->type == XML_ELEMENT_NODE) {
            listed.push_back(UuidFromUrn(xml::Text(xml::Child(typed, "KeyId", kKdm)), what + "'s KeyIdList"));
        }
    }
    for (xmlNode* encrypted = authenticatedPrivate->children; encrypted != nullptr; encrypted = encrypted->next) {
        if (encrypted->type != XML_ELEMENT_NODE) {
            continue;
        }
        const Bytes block = key.DecryptOaep(
            FromBase64(xml::Text(xml::Child(xml::Child(encrypted, "CipherData", kEnc), "CipherValue", kEnc)),
                       what + "'s key"),
            what + "'s key");
        const auto text = [&block](std::size_t from, std::size_t size) {
            return std::string(block.begin() + static_cast<std::ptrdiff_t>(from),
                               block.begin() + static_cast<std::ptrdiff_t>(from + size));
        };
        if (block.size() != kPlainSize || !std::equal(kStructureId.begin(), kStructureId.end(), block.begin())) {
            BOOST_THROW_EXCEPTION(CryptoError("open " + what, "a key block is not of ST 430-1's structure"));
        }
        base::Uuid compositionId{};
        std::copy_n(block.begin() + 36, 16, compositionId.begin());
        ContentKey contentKey;
        contentKey.type = text(52, 4);
        std::copy_n(block.begin() + 56, 16, contentKey.id.begin());
        contentKey.key.assign(block.begin() + 122, block.end());
        if (compositionId != content.compositionId ||
            ParseKdmTime(text(72, kTimeSize), what + "'s key") != content.notValidBefore ||
            ParseKdmTime(text(97, kTimeSize), what + "'s key") != content.notValidAfter ||
            std::find(listed.begin(), listed.end(), contentKey.id) == listed.end()) {
            BOOST_THROW_EXCEPTION(
                CryptoError("open " + what, "a key block disagrees with the message (playlist, key id or window)"));
        }
        content.keys.push_back(std::move(contentKey));
    }
    if (content.keys.empty()) {
        BOOST_THROW_EXCEPTION(CryptoError("open " + what, "it holds no keys"));
    }
    return opened;
}

}  // namespace vantrel::crypto
