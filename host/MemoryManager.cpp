#include "host/MemoryManager.h"

#include <algorithm>

namespace vantrel::hosting {

void* MemoryManager::Allocate(std::int32_t size, bool cleared) {
    if (_fail || size < 0) {
        return nullptr;
    }
    // A block of at least one byte, so that a size of 0 still gives a distinct address.
    const auto bytes = static_cast<std::size_t>(std::max(size, 1));
    Block block{cleared ? std::make_unique<std::byte[]>(bytes) : std::make_unique_for_overwrite<std::byte[]>(bytes),
                size};
    void* address = block.bytes.get();
    _blocks.emplace(address, std::move(block));
    _outstandingBytes += size;
    ++_allocations;
    return address;
}

void MemoryManager::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    const auto found = _blocks.find(block);
    if (found == _blocks.end()) {
        ++_invalidFrees;
        return;
    }
    _outstandingBytes -= found->second.size;
    _blocks.erase(found);
    ++_frees;
}

std::int32_t MemoryManager::BlockSize(const void* block) const {
    const auto found = _blocks.find(block);
    return found == _blocks.end() ? -1 : found->second.size;
}

}  // namespace vantrel::hosting
