#pragma once
#include <cstdint>
#include <vector>

#include "base/Stream.h"

namespace vantrel::packaging {

/// A digest over the bytes of a stream, updated piece by piece and finished once.
class HashAlgorithm {
public:
    virtual ~HashAlgorithm() = default;
    // Starts a new digest, discarding any digest in progress.
    virtual void Initialize() = 0;
    // Feeds the stream from its position to its end, in blocks of 4096 bytes; leaves it at its end.
    // A stream that delivers fewer bytes than its length promises raises IOException.
    virtual void Update(base::Stream& stream);
    virtual void Update(const std::uint8_t* bytes, std::uint64_t count) = 0;
    virtual std::vector<std::uint8_t> Finish() = 0;
};

}  // namespace vantrel::packaging
