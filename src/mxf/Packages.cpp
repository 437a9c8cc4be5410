// MaterialPackage and SourcePackage sets, SMPTE 377M annex A; UMIDs, SMPTE 330M.
#include "mxf/Packages.h"

#include <algorithm>

#include "mxf/Dictionary.h"
#include "mxf/LocalSet.h"

namespace vantrel::mxf {

namespace {

void WritePackageFields(LocalSet& set, const GenericPackageFields& package) {
    set.Uuid(dict::InstanceUid, package.instanceUid);
    set.Umid(dict::PackageUid, package.packageUid);
    set.Utf16(dict::PackageName, package.name);
    set.Timestamp(dict::PackageCreationDate, package.creationDate);
    set.Timestamp(dict::PackageModifiedDate, package.modifiedDate);
    set.Array(dict::Tracks, package.tracks);
}

}  // namespace

Umid MakeUmid(const Uuid& material) {
    Umid umid{};
    std::copy(dict::UmidPrefix.ul.begin(), dict::UmidPrefix.ul.end(), umid.begin());
    std::copy(material.begin(), material.end(), umid.begin() + 16);
    return umid;
}

void MaterialPackageSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::MaterialPackage, primer);
    WritePackageFields(set, *this);
    set.WriteTo(out);
}

void SourcePackageSet::WriteTo(ByteWriter& out, Primer& primer) const {
    LocalSet set(dict::SourcePackage, primer);
    WritePackageFields(set, *this);
    set.Uuid(dict::Descriptor, descriptor);
    set.WriteTo(out);
}

}  // namespace vantrel::mxf
