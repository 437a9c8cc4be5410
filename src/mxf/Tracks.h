#pragma once
// Track sets (SMPTE 377M annex A): Track, Sequence, TimecodeComponent and SourceClip.
#include <cstdint>
#include <string>
#include <vector>

#include "mxf/Klv.h"
#include "mxf/Primer.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// A timeline track of a package (SMPTE 377-1 annex B).
struct TrackSet {
    Uuid instanceUid{};
    std::uint32_t trackId = 0;
    std::uint32_t trackNumber = 0;  // the essence key's last 4 bytes on the source essence track, else 0
    std::u16string name;
    Uuid sequence{};
    Rational editRate;
    std::int64_t origin = 0;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct SequenceSet {
    Uuid instanceUid{};
    Ul dataDefinition{};
    std::int64_t duration = 0;
    std::vector<Uuid> structuralComponents;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct TimecodeComponentSet {
    Uuid instanceUid{};
    Ul dataDefinition{};
    std::int64_t duration = 0;
    std::uint16_t roundedTimecodeBase = 0;
    std::int64_t startTimecode = 0;
    std::uint8_t dropFrame = 0;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct SourceClipSet {
    Uuid instanceUid{};
    Ul dataDefinition{};
    std::int64_t duration = 0;
    std::int64_t startPosition = 0;
    Umid sourcePackageId{};  // 32 zero bytes: the end of the reference chain
    std::uint32_t sourceTrackId = 0;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

}  // namespace vantrel::mxf
