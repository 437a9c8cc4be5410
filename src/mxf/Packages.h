#pragma once
// Package sets (SMPTE 377M annex A): the MaterialPackage and the SourcePackage (file package), and the
// UMIDs that name them (SMPTE 330M).
#include <cstdint>
#include <string>
#include <vector>

#include "mxf/Klv.h"
#include "mxf/Primer.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// A basic UMID with material type 0x0f, creation method 0x20, instance number 0 and `material` as
/// its material number, byte for byte. The SourcePackage's carries the track's asset UUID, where
/// AS-DCP readers take the asset UUID from (bytes 17 to 32).
Umid MakeUmid(const Uuid& material);

/// The fields the two packages share (GenericPackage).
struct GenericPackageFields {
    Uuid instanceUid{};
    Umid packageUid{};
    std::u16string name;
    Timestamp creationDate;
    Timestamp modifiedDate;
    std::vector<Uuid> tracks;  // timecode track, essence track
};

struct MaterialPackageSet : GenericPackageFields {
    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct SourcePackageSet : GenericPackageFields {
    Uuid descriptor{};  // the essence descriptor's InstanceUID

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

}  // namespace vantrel::mxf
