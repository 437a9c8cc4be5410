// Primer pack, SMPTE 377M 9.2.
#include "mxf/Primer.h"

#include <boost/throw_exception.hpp>
#include <stdexcept>
#include <string>

namespace vantrel::mxf {

void Primer::Use(const UlEntry& property) {
    if (property.kind != UlKind::Property || property.tagKind == TagKind::None) {
        BOOST_THROW_EXCEPTION(std::logic_error("not a property with a local tag: " + std::string(property.name)));
    }
    const auto [position, inserted] = _entries.emplace(property.localTag, &property);
    if (!inserted && position->second != &property) {
        BOOST_THROW_EXCEPTION(std::logic_error("local tag of " + std::string(property.name) + " already maps " +
                                               std::string(position->second->name)));
    }
}

void Primer::WriteTo(ByteWriter& out) const {
    constexpr std::uint32_t itemSize = 2 + 16;
    const std::uint64_t length = 8 + static_cast<std::uint64_t>(_entries.size()) * itemSize;
    out.KlvHeader(dict::Primer.ul, length);
    out.U32(static_cast<std::uint32_t>(_entries.size()));
    out.U32(itemSize);
    for (const auto& [tag, entry] : _entries) {
        out.U16(tag);
        out.Bytes(entry->ul);
    }
}

}  // namespace vantrel::mxf
