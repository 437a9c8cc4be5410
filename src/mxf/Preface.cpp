// Preface, Identification, ContentStorage and EssenceContainerData sets, SMPTE 377M annex A.
#include "mxf/Preface.h"

#include <algorithm>

#include "base/Version.h"
#include "mxf/Dictionary.h"
#include "mxf/LocalSet.h"

namespace vantrel::mxf {

void PrefaceSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::Preface, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Timestamp(dict::LastModifiedDate, lastModifiedDate);
    set.U16(dict::PrefaceVersion, version);
    set.U32(dict::ObjectModelVersion, objectModelVersion);
    set.Uuid(dict::PrimaryPackage, primaryPackage);
    set.Batch(dict::Identifications, identifications);
    set.Uuid(dict::PrefaceContentStorage, contentStorage);
    set.Ul(dict::OperationalPattern, operationalPattern);
    set.Batch(dict::EssenceContainers, essenceContainers);
    set.Batch(dict::DmSchemes, dmSchemes);
    set.WriteTo(out);
}

// Release 1: a released version, as the identification set's version record counts them.
constexpr ProductVersion kProductVersion{base::kVersionMajor, base::kVersionMinor, base::kVersionPatch, 0, 1};

const WriterIdentification& VantrelIdentification() {
    static const WriterIdentification identification{
        u"Vantrel",
        u"Vantrel DCP",
        kProductVersion,
        base::kVersionText16,
        Uuid{0x9f, 0xa2, 0xe4, 0x52, 0x3d, 0xbd, 0x44, 0x48, 0x93, 0xa3, 0xd9, 0x3c, 0xef, 0x70, 0x20, 0x75},
        kProductVersion,
#ifdef _WIN32
        u"win32",
#else
        u"unix",
#endif
    };
    return identification;
}

void IdentificationSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::Identification, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Uuid(dict::ThisGenerationUid, thisGenerationUid);
    set.Utf16(dict::CompanyName, writer.companyName);
    set.Utf16(dict::ProductName, writer.productName);
    set.Version(dict::IdentificationProductVersion, writer.productVersion);
    set.Utf16(dict::VersionString, writer.versionString);
    set.Uuid(dict::ProductUid, writer.productUid);
    set.Timestamp(dict::ModificationDate, modificationDate);
    set.Version(dict::ToolkitVersion, writer.toolkitVersion);
    set.Utf16(dict::Platform, writer.platform);
    set.WriteTo(out);
}

void ContentStorageSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::ContentStorage, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Batch(dict::Packages, packages);
    set.Batch(dict::EssenceContainerDataSets, essenceContainerData);
    set.WriteTo(out);
}

void EssenceContainerDataSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::EssenceContainerData, primer);
    set.Uuid(dict::InstanceUid, instanceUid);
    set.Umid(dict::LinkedPackageUid, linkedPackageUid);
    set.U32(dict::IndexSid, indexSid);
    set.U32(dict::BodySid, bodySid);
    set.WriteTo(out);
}

}  // namespace vantrel::mxf
