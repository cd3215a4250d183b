/*
 * Packs a set of header buttons into the bits of one 64-bit integer, with constexpr operators so
 * that masks can be built, combined and compared at compile time.
 */
#pragma once

// Which buttons of a panel's header a panel allows.

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace quantelo {

struct LinkStyleMask {
    std::int64_t rawValue = 0;

    static constexpr std::int64_t accountLink = 1;
    static constexpr std::int64_t instrumentLink = 2;
    static constexpr std::int64_t onTop = 4;
    static constexpr std::int64_t attach = 8;
    static constexpr std::int64_t fullScreen = 16;

    constexpr LinkStyleMask() = default;
    constexpr explicit LinkStyleMask(std::int64_t raw) : rawValue(raw) {}
    // The flags are ORed together, so order and repeats make no difference: {1, 4, 4} gives 5. An
    // empty list leaves 0.
    constexpr LinkStyleMask(std::initializer_list<std::int64_t> flags) {
        for (const std::int64_t flag : flags) {
            rawValue |= flag;
        }
    }

    // Every bit of `flags` is set.
    constexpr bool contains(std::int64_t flags) const { return (rawValue & flags) == flags; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr void insert(std::int64_t flags) { rawValue |= flags; }
    // Bits that are not set stay clear, so removing twice is harmless: 7 without 2 is 5.
    constexpr void remove(std::int64_t flags) { rawValue &= ~flags; }
    // The buttons counted among bits 0 to 15; a host sizes the control as
    // count × width + (count − 1) × spacing.
    constexpr int flagCount() const { return std::popcount(static_cast<std::uint64_t>(rawValue & 0xFFFF)); }

    friend constexpr LinkStyleMask operator|(LinkStyleMask a, LinkStyleMask b) {
        return LinkStyleMask(a.rawValue | b.rawValue);
    }
    friend constexpr LinkStyleMask operator&(LinkStyleMask a, LinkStyleMask b) {
        return LinkStyleMask(a.rawValue & b.rawValue);
    }
    // Keeps the bits found in exactly one mask: 3 ^ 6 is 5.
    friend constexpr LinkStyleMask operator^(LinkStyleMask a, LinkStyleMask b) {
        return LinkStyleMask(a.rawValue ^ b.rawValue);
    }
    // Set difference, not arithmetic: 7 - 5 is 2, and 1 - 4 stays 1.
    friend constexpr LinkStyleMask operator-(LinkStyleMask a, LinkStyleMask b) {
        return LinkStyleMask(a.rawValue & ~b.rawValue);
    }
    // Compares the whole raw value, including bits that have no named flag.
    friend constexpr bool operator==(LinkStyleMask, LinkStyleMask) = default;
};

} // namespace quantelo
