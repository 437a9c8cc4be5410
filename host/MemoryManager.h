#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vantrel::hosting {

/// The memory suite's blocks. Tracks every block still allocated, so tests can assert that
/// nothing leaked, and can be told to refuse allocations.
class MemoryManager {
public:
    /// A block of `size` bytes (zero-filled when `cleared`), or null for a negative size or while
    /// allocations fail. A size of 0 gives a distinct block.
    void* Allocate(std::int32_t size, bool cleared);
    /// Frees a block of this manager; null is ignored, any other pointer is counted as invalid.
    void Free(void* block);

    void SetFailAllocations(bool fail) { _fail = fail; }

    std::size_t OutstandingBlocks() const { return _blocks.size(); }
    std::int64_t OutstandingBytes() const { return _outstandingBytes; }
    std::size_t Allocations() const { return _allocations; }
    std::size_t Frees() const { return _frees; }
    std::size_t InvalidFrees() const { return _invalidFrees; }
    /// The size a live block was allocated with; -1 for anything else.
    std::int32_t BlockSize(const void* block) const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::int32_t size;
    };
    std::unordered_map<const void*, Block> _blocks;
    std::int64_t _outstandingBytes = 0;
    std::size_t _allocations = 0;
    std::size_t _frees = 0;
    std::size_t _invalidFrees = 0;
    bool _fail = false;
};

}  // namespace vantrel::hosting
