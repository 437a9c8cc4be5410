// SPDX-License-Identifier: MIT
// Enveloped and referenced XML Signatures (W3C XML-Signature Syntax and Processing) as ST 429-7,
// ST 429-8 and ST 430-3 use them, made and checked by xmlsec1 with its OpenSSL engine.
#include "crypto/XmlSignature.h"

#include <algorithm>
#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include "crypto/CryptoError.h"
#include "crypto/XmlTree.h"

namespace vantrel::crypto {

namespace {

constexpr const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";

struct KeyDeleter {
    void operator()(xmlSecKey* key) const { xmlSecKeyDestroy(key); }
};
using Key = std::unique_ptr<xmlSecKey, KeyDeleter>;

struct ContextDeleter {
    void operator()(xmlSecDSigCtx* context) const { xmlSecDSigCtxDestroy(context); }
};
using Context = std::unique_ptr<xmlSecDSigCtx, ContextDeleter>;

const xmlChar* Name(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

Key KeyOf(EVP_PKEY* pkey) {
    EVP_PKEY_up_ref(pkey);
    xmlSecKeyDataPtr data = xmlSecOpenSSLEvpKeyAdopt(pkey);
    if (data == nullptr) {
        EVP_PKEY_free(pkey);
        BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 did not take the key"));
    }
    Key key(xmlSecKeyCreate());
    if (key == nullptr || xmlSecKeySetValue(key.get(), data) < 0) {
        xmlSecKeyDataDestroy(data);
        BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 did not take the key"));
    }
    return key;
}

xmlNs* DsigNamespace(xmlNode* root) {
    xmlNs* ns = xmlSearchNsByHref(root->doc, root, Name(kDsig));
    return ns != nullptr ? ns : xmlNewNs(root, Name(kDsig), Name("dsig"));
}

void AddIssuerSerial(xmlNode* parent, xmlNs* dsig, const Certificate& certificate) {
    xmlNode* issuerSerial = xml::AddElement(parent, dsig, "X509IssuerSerial");
    xml::AddElement(issuerSerial, dsig, "X509IssuerName", certificate.IssuerName());
    xml::AddElement(issuerSerial, dsig, "X509SerialNumber", certificate.SerialNumber());
}

// ST 429-7: Signer holds the leaf's X509Data.
void AppendSigner(xmlNode* root, xmlNs* dsig, const Certificate& leaf) {
    xmlNode* signer = xmlNewDocNode(root->doc, root->ns, Name("Signer"), nullptr);
    xmlNode* data = xml::AddElement(signer, dsig, "X509Data");
    AddIssuerSerial(data, dsig, leaf);
    xml::AddElement(data, dsig, "X509SubjectName", leaf.SubjectName());
    xml::AppendIndented(root, signer, 1);
}

void AppendKeyInfo(xmlNode* signature, xmlNs* dsig, const SignerChain& signer) {
    xmlNode* keyInfo = xmlNewDocNode(signature->doc, dsig, Name("KeyInfo"), nullptr);
    const std::vector<Certificate>& chain = signer.Certificates();
    for (auto certificate = chain.rbegin(); certificate != chain.rend(); ++certificate) {
        xmlNode* data = xml::AddElement(keyInfo, dsig, "X509Data");
        AddIssuerSerial(data, dsig, *certificate);
        xml::AddElement(data, dsig, "X509Certificate", Base64(certificate->Der()));
    }
    xml::AppendIndented(signature, keyInfo, 2);
}

xmlNode* SignatureTemplate(xmlDoc* document, SignatureForm form) {
    const bool message = form == SignatureForm::SecurityMessage;
    xmlNode* signature = xmlSecTmplSignatureCreateNsPref(
        document, message ? xmlSecTransformInclC14NWithCommentsId : xmlSecTransformInclC14NId,
        xmlSecTransformRsaSha256Id, nullptr, Name("dsig"));
    if (signature == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 could not make the signature template"));
    }
    if (message) {
        for (const char* uri : {"#ID_AuthenticatedPublic", "#ID_AuthenticatedPrivate"}) {
            if (xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr, Name(uri), nullptr) ==
                nullptr) {
                BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 could not add a reference"));
            }
        }
    } else {
        xmlNode* reference =
            xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id, nullptr, Name(""), nullptr);
        if (reference == nullptr || xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) == nullptr) {
            BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 could not add the reference"));
        }
    }
    return signature;
}

void RegisterIds(xmlDoc* document) {
    static const xmlChar* ids[] = {Name("Id"), nullptr};
    xmlSecAddIDs(document, xmlDocGetRootElement(document), ids);
}

// The KeyInfo's certificates, root first, or a problem when they do not form one chain.
std::vector<Certificate> ChainOf(xmlNode* signature, std::vector<std::string>& problems) {
    std::vector<Certificate> certificates;
    xmlNode* keyInfo = xml::Child(signature, "KeyInfo", kDsig);
    for (xmlNode* data = keyInfo ? keyInfo->children : nullptr; data != nullptr; data = data->next) {
        if (xmlNode* der = xml::Child(data, "X509Certificate", kDsig)) {
            certificates.push_back(Certificate::FromDer(FromBase64(xml::Text(der), "a signature's certificate"),
                                                        "a signature's certificate"));
        }
    }
    if (certificates.empty()) {
        problems.push_back("the signature's KeyInfo holds no certificate");
        return {};
    }
    // Order them from the self-issued root down.
    std::vector<Certificate> chain;
    const auto root =
        std::find_if(certificates.begin(), certificates.end(), [](const Certificate& c) { return c.IsIssuedBy(c); });
    if (root == certificates.end()) {
        problems.push_back("the signature's certificates have no self-signed root");
        return {};
    }
    chain.push_back(*root);
    while (chain.size() < certificates.size()) {
        const auto next = std::find_if(certificates.begin(), certificates.end(), [&](const Certificate& c) {
            return c.IsIssuedBy(chain.back()) && !c.IsIssuedBy(c);
        });
        if (next == certificates.end()) {
            problems.push_back("the signature's certificates do not form one chain: none is issued by " +
                               chain.back().SubjectName());
            return {};
        }
        chain.push_back(*next);
    }
    return chain;
}

void CheckChain(const std::vector<Certificate>& chain, Certificate::Time now, std::vector<std::string>& problems,
                std::vector<std::string>& expired) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Certificate& certificate = chain[i];
        const std::string name = "certificate " + certificate.CommonName();
        const bool leaf = i + 1 == chain.size();
        if (certificate.IsAuthority() == leaf) {
            problems.push_back(name +
                               (leaf ? " signs documents but is an authority" : " issues others but is no authority"));
        }
        if (certificate.DnQualifier() != certificate.PublicKeyThumbprint()) {
            problems.push_back(name + ": its dnQualifier is not the thumbprint of its public key");
        }
        if (now < certificate.NotBefore() || now > certificate.NotAfter()) {
            expired.push_back(name + " is not valid now");
        }
        if (i > 0 &&
            (certificate.NotBefore() < chain[i - 1].NotBefore() || certificate.NotAfter() > chain[i - 1].NotAfter())) {
            problems.push_back(name + " is valid beyond its issuer's validity");
        }
    }
}

// The Signer element names the leaf by issuer and serial number.
void CheckSigner(xmlNode* root, const Certificate& leaf, std::vector<std::string>& problems) {
    xmlNode* signer = nullptr;
    for (xmlNode* child = root->children; child != nullptr && signer == nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            if (xmlStrEqual(child->name, Name("Signer"))) {
                signer = child;
            } else if (xmlStrEqual(child->name, Name("AuthenticatedPublic"))) {
                for (xmlNode* inner = child->children; inner != nullptr; inner = inner->next) {
                    if (inner->type == XML_ELEMENT_NODE && xmlStrEqual(inner->name, Name("Signer"))) {
                        signer = inner;
                    }
                }
            }
        }
    }
    if (signer == nullptr) {
        problems.push_back("the document has no Signer element");
        return;
    }
    xmlNode* data = xml::Child(signer, "X509Data", kDsig);
    xmlNode* issuerSerial = data ? xml::Child(data, "X509IssuerSerial", kDsig) : signer;
    const std::string serial = xml::Text(xml::Child(issuerSerial, "X509SerialNumber", kDsig));
    if (serial != leaf.SerialNumber()) {
        problems.push_back("the Signer element names serial number " + serial + ", the signing certificate has " +
                           leaf.SerialNumber());
    }
}

void CheckValue(xmlDoc* document, xmlNode* signature, const Certificate& leaf, std::vector<std::string>& problems) {
    RegisterIds(document);
    Context context(xmlSecDSigCtxCreate(nullptr));
    if (context == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("check a signature", "xmlsec1 could not start"));
    }
    context->enabledReferenceUris =
        static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
    context->signKey = KeyOf(X509_get0_pubkey(leaf.Native())).release();
    if (xmlSecDSigCtxVerify(context.get(), signature) < 0) {
        problems.push_back("the signature could not be checked (an unknown algorithm or a missing reference)");
        return;
    }
    if (context->status == xmlSecDSigStatusSucceeded) {
        return;
    }
    bool digests = true;
    const xmlSecSize references = xmlSecPtrListGetSize(&context->signedInfoReferences);
    for (xmlSecSize i = 0; i < references; ++i) {
        const auto* reference =
            static_cast<xmlSecDSigReferenceCtx*>(xmlSecPtrListGetItem(&context->signedInfoReferences, i));
        if (reference != nullptr && reference->status != xmlSecDSigStatusSucceeded) {
            const std::string uri = reference->uri ? reinterpret_cast<const char*>(reference->uri) : "";
            problems.push_back("the digest of " + (uri.empty() ? std::string("the document") : uri) +
                               " does not match its content: it was changed after signing");
            digests = false;
        }
    }
    if (digests) {
        problems.push_back("the signature value does not verify with the signing certificate's key");
    }
}

}  // namespace

std::string SignDocument(std::string_view bytes, const SignerChain& signer, SignatureForm form) {
    xml::Document document = xml::Parse(bytes, "the document to sign");
    xmlNode* root = xmlDocGetRootElement(document.get());
    xmlNs* dsig = DsigNamespace(root);
    if (form == SignatureForm::Enveloped) {
        AppendSigner(root, dsig, signer.Leaf());
    }
    xmlNode* signature = SignatureTemplate(document.get(), form);
    xml::AppendIndented(root, signature, 1);
    if (form == SignatureForm::SecurityMessage) {
        RegisterIds(document.get());
    }

    Context context(xmlSecDSigCtxCreate(nullptr));
    if (context == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 could not start"));
    }
    context->signKey = KeyOf(signer.LeafKey().Native()).release();
    if (xmlSecDSigCtxSign(context.get(), signature) < 0) {
        BOOST_THROW_EXCEPTION(CryptoError("sign a document", "xmlsec1 could not sign it"));
    }
    // KeyInfo lies outside what is signed, so it follows the signing.
    AppendKeyInfo(signature, dsig, signer);
    return xml::Serialize(document.get());
}

SignatureCheck CheckSignature(std::string_view bytes, Certificate::Time now) {
    xml::Document document = xml::Parse(bytes, "a signed document");
    xmlNode* root = xmlDocGetRootElement(document.get());
    SignatureCheck check;
    xmlNode* signature = xml::Child(root, "Signature", kDsig);
    if (signature == nullptr) {
        return check;
    }
    check.present = true;
    try {
        check.chain = ChainOf(signature, check.problems);
    } catch (const CryptoError& error) {
        check.problems.push_back(std::string("the signature's certificates cannot be read: ") + error.what());
    }
    if (check.chain.empty()) {
        return check;
    }
    CheckChain(check.chain, now, check.problems, check.expired);
    CheckSigner(root, check.chain.back(), check.problems);
    CheckValue(document.get(), signature, check.chain.back(), check.problems);
    return check;
}

}  // namespace vantrel::crypto
