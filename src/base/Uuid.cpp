#include "base/Uuid.h"

#include <algorithm>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace vantrel::base {

Uuid NewUuid() {
    // A fresh generator per identifier, as Boost seeds each one from its own entropy gathering.
    boost::uuids::random_generator generator;
    const boost::uuids::uuid drawn = generator();
    Uuid id{};
    std::copy(drawn.begin(), drawn.end(), id.begin());
    // Boost already sets these bits; setting them here keeps the form independent of the source.
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

std::string UuidText(const Uuid& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < id.size(); ++i) {
        text.push_back(kDigits[id[i] >> 4]);
        text.push_back(kDigits[id[i] & 0x0F]);
        if (i == 3 || i == 5 || i == 7 || i == 9) {
            text.push_back('-');
        }
    }
    return text;
}

std::wstring UuidWideText(const Uuid& id) {
    const std::string text = UuidText(id);
    return std::wstring(text.begin(), text.end());
}

}  // namespace vantrel::base
