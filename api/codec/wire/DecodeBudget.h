#pragma once

#include "codec/wire/CodecLimits.h"
#include "codec/wire/MessageCoderError.h"

#include <cstdint>

namespace quantelo {

// What one received frame may cost, over every compressed container nested in
// it: the bytes its containers inflate to, and the memory the messages they
// carry take (an estimate charged while the fields are read, before most of
// it is allocated). Exhausting either fails the frame with
// incorrectDecompression.
class DecodeBudget {
public:
    explicit DecodeBudget(DecodeLimits limits = {}) noexcept
        : inflateLeft_(limits.inflatedBytes), memoryLeft_(limits.messageMemoryBytes) {}

    // How many bytes the next container may still inflate to.
    int64_t inflateRoom() const noexcept { return inflateLeft_ > 0 ? inflateLeft_ : 0; }
    void chargeInflated(int64_t bytes) {
        if (bytes > inflateLeft_)
            throw MessageCoderError::incorrectDecompression();
        inflateLeft_ -= bytes;
    }
    void chargeMemory(int64_t bytes) {
        if (bytes > memoryLeft_)
            throw MessageCoderError::incorrectDecompression();
        memoryLeft_ -= bytes;
    }

private:
    int64_t inflateLeft_;
    int64_t memoryLeft_;
};

} // namespace quantelo
