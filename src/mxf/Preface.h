#pragma once
// The Preface family of header metadata sets (SMPTE 377M annex A): Preface, Identification,
// ContentStorage and EssenceContainerData, as AS-DCP (Interop) writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "mxf/Klv.h"
#include "mxf/Primer.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

struct PrefaceSet {
    Uuid instanceUid{};
    Timestamp lastModifiedDate;
    std::uint16_t version = 0x0102;  // 258: MXF 1.2
    std::uint32_t objectModelVersion = 1;
    Uuid primaryPackage{};  // the SourcePackage's InstanceUID, as asdcplib writes it
    std::vector<Uuid> identifications;
    Uuid contentStorage{};
    Ul operationalPattern{};
    std::vector<Ul> essenceContainers;  // sorted by byte value when written
    std::vector<Ul> dmSchemes;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

/// Who wrote the file.
struct WriterIdentification {
    std::u16string companyName;
    std::u16string productName;
    ProductVersion productVersion;
    std::u16string versionString;
    Uuid productUid{};
    ProductVersion toolkitVersion;
    std::u16string platform;
};

/// Our identification: company "Vantrel", product "Vantrel DCP", the project's version (base/Version.h) and our own
/// fixed product UUID 9fa2e452-3dbd-4448-93a3-d93cef702075; the toolkit is this library, at the same version.
const WriterIdentification& VantrelIdentification();

struct IdentificationSet {
    Uuid instanceUid{};
    Uuid thisGenerationUid{};
    WriterIdentification writer;
    Timestamp modificationDate;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct ContentStorageSet {
    Uuid instanceUid{};
    std::vector<Uuid> packages;              // MaterialPackage, SourcePackage; a batch: written sorted
    std::vector<Uuid> essenceContainerData;  // the one EssenceContainerData

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct EssenceContainerDataSet {
    Uuid instanceUid{};
    Umid linkedPackageUid{};  // the SourcePackage's UMID
    std::uint32_t indexSid = 129;
    std::uint32_t bodySid = 1;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

}  // namespace vantrel::mxf
