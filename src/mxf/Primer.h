#pragma once
// The Primer pack (SMPTE 377M 9.2): the map of local tags to property ULs for one partition's
// header metadata. Ours maps exactly the tags the file uses, in ascending tag order.
#include <cstdint>
#include <map>

#include "mxf/Dictionary.h"
#include "mxf/Klv.h"

namespace vantrel::mxf {

class Primer {
public:
    /// Records that a set uses `property`. Raises std::logic_error for an entry that is not a property
    /// or whose tag another property already holds.
    void Use(const UlEntry& property);
    bool Contains(std::uint16_t localTag) const { return _entries.contains(localTag); }
    std::size_t Count() const noexcept { return _entries.size(); }
    /// Appends the Primer pack: key, length, batch of (tag, UL) items of 18 bytes.
    void WriteTo(ByteWriter& out) const;

private:
    std::map<std::uint16_t, const UlEntry*> _entries;
};

}  // namespace vantrel::mxf
