// SPDX-License-Identifier: MIT
#include "crypto/ContentKey.h"

#include <algorithm>

namespace vantrel::crypto {

base::Uuid RandomUuid() {
    const Bytes random = RandomBytes(16);
    base::Uuid id{};
    std::copy(random.begin(), random.end(), id.begin());
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0f) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3f) | 0x80);
    return id;
}

ContentKey ContentKey::Generate(const std::string& type) {
    return ContentKey{RandomUuid(), type, RandomBytes(kContentKeySize)};
}

}  // namespace vantrel::crypto
