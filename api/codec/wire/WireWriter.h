#pragma once

// Internal to the codec: big-endian appends.

#include "foundation/text/ByteBuffer.h"

#include <cstring>
#include <type_traits>

namespace quantelo::wire {

template <typename T>
inline void appendBigEndian(Bytes& out, T value) {
    static_assert(std::is_arithmetic_v<T>);
    using U = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t raw[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i)
        raw[i] = static_cast<uint8_t>(bits >> (8 * (sizeof(U) - 1 - i)));
    out.insert(out.end(), raw, raw + sizeof(U));
}

// Overwrites 2 or 4 bytes at `offset` with a big-endian length.
inline void patchBigEndian16(Bytes& out, size_t offset, uint16_t value) {
    out[offset] = static_cast<uint8_t>(value >> 8);
    out[offset + 1] = static_cast<uint8_t>(value);
}

inline void patchBigEndian32(Bytes& out, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        out[offset + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
}

inline void appendFieldID(Bytes& out, int64_t wireID) { appendBigEndian(out, static_cast<uint16_t>(wireID)); }

} // namespace quantelo::wire
