#pragma once

#include <bit>
#include <cstdint>

namespace quantelo {

// The same doubles, bit for bit: tells apart what == does not (0.0 and -0.0),
// and a NaN matches the same NaN. For caches keyed by the doubles they were
// made from.
inline bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace quantelo
