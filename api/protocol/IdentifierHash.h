#pragma once

// Hash mixing shared by the identifier values.

#include <cstddef>
#include <cstdint>

namespace quantelo::identifierhash {

inline void combine(std::uint64_t& seed, std::uint64_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// splitmix64 finalizer: spreads nearby ids apart.
inline std::size_t finish(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return static_cast<std::size_t>(x);
}

} // namespace quantelo::identifierhash
