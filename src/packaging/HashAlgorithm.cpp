#include "packaging/HashAlgorithm.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/Exception.h"

namespace vantrel::packaging {

void HashAlgorithm::Update(base::Stream& stream) {
    const std::uint64_t start = stream.Position();
    std::uint64_t remaining = stream.Length() - start;
    std::array<std::uint8_t, 4096> block{};
    while (remaining != 0) {
        const std::uint64_t size = std::min<std::uint64_t>(remaining, block.size());
        const std::uint64_t read = stream.Read(block.data(), 0, size);
        if (read != size) {
            BOOST_THROW_EXCEPTION(base::IOException("Short read while digesting: " + std::to_string(read) + " of " +
                                                    std::to_string(size) + " bytes at offset " +
                                                    std::to_string(stream.Length() - remaining)));
        }
        Update(block.data(), size);
        remaining -= size;
    }
}

}  // namespace vantrel::packaging
