#pragma once
// The header sets of an encrypted track file (SMPTE 429-6 8): a descriptive track of the source
// package whose one segment points to the cryptographic framework and its context.
#include <cstdint>
#include <string>
#include <vector>

#include "mxf/Klv.h"
#include "mxf/Primer.h"
#include "mxf/Types.h"

namespace vantrel::mxf {

/// A track without an edit rate (SMPTE 377M annex B), here the descriptive track.
struct StaticTrackSet {
    Uuid instanceUid{};
    std::uint32_t trackId = 0;
    std::u16string name;
    Uuid sequence{};

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

/// The descriptive track's sequence: no duration, one segment.
struct DescriptiveSequenceSet {
    Uuid instanceUid{};
    std::vector<Uuid> structuralComponents;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct DmSegmentSet {
    Uuid instanceUid{};
    std::u16string eventComment;
    Uuid framework{};

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct CryptographicFrameworkSet {
    Uuid instanceUid{};
    Uuid context{};

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

struct CryptographicContextSet {
    Uuid instanceUid{};
    Uuid contextId{};             // the encrypted triplets name it
    Ul sourceEssenceContainer{};  // the frame wrapping of the plaintext
    Uuid keyId{};                 // the content key's, which the playlist and the KDM name

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

/// The five sets of one encrypted file, wired together.
struct EncryptionSets {
    StaticTrackSet track;
    DescriptiveSequenceSet sequence;
    DmSegmentSet segment;
    CryptographicFrameworkSet framework;
    CryptographicContextSet context;

    void WriteTo(ByteWriter& out, Primer& primer) const;
};

}  // namespace vantrel::mxf
