#pragma once

// Building blocks for the .cpp file of an enumeration: a compile-time index from
// raw value to the case's position, built from the enumeration's case table.
// Only enumeration sources include this header.
//
//   namespace {
//   constexpr EnumCase<OrderType> kOrderTypeCases[] = {{OrderType::null, "null"}, ...};
//   }
//   QUANTELO_DEFINE_PROTOCOL_ENUM(OrderType, kOrderTypeCases)
//
// The index covers the span from the smallest to the largest raw value; each
// slot holds a position or a gap marker, so conversion is a range check and one
// array read. Duplicate raw values stop the build.

#include "protocol/EnumForm.h"

#include <array>
#include <cstdint>
#include <limits>

namespace quantelo::enum_table {

template <class E>
constexpr std::int64_t raw64(E value) noexcept {
    static_assert(sizeof(std::underlying_type_t<E>) < 8 || std::is_signed_v<std::underlying_type_t<E>>,
                  "raw values must fit a signed 64-bit integer");
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
}

inline constexpr std::int16_t kGap = -1;

template <class E, std::size_t Range>
struct DenseIndex {
    std::int64_t lowest;
    std::array<std::int16_t, Range> slots;

    constexpr std::int16_t positionOf(std::int64_t raw) const noexcept {
        if (raw < lowest || raw > lowest + static_cast<std::int64_t>(Range) - 1)
            return kGap;
        return slots[static_cast<std::size_t>(raw - lowest)];
    }
};

template <class E, std::size_t N>
constexpr std::int64_t lowestRaw(const EnumCase<E> (&cases)[N]) {
    std::int64_t lo = raw64(cases[0].value);
    for (const auto& c : cases)
        lo = raw64(c.value) < lo ? raw64(c.value) : lo;
    return lo;
}

template <class E, std::size_t N>
constexpr std::int64_t highestRaw(const EnumCase<E> (&cases)[N]) {
    std::int64_t hi = raw64(cases[0].value);
    for (const auto& c : cases)
        hi = raw64(c.value) > hi ? raw64(c.value) : hi;
    return hi;
}

template <const auto& Cases>
consteval auto makeIndex() {
    using Case = std::remove_cvref_t<decltype(Cases[0])>;
    using E = decltype(Case::value);
    constexpr std::int64_t lo = lowestRaw(Cases);
    constexpr std::int64_t hi = highestRaw(Cases);
    static_assert(hi - lo < 4096, "raw values spread too wide for a dense index");
    static_assert(std::size(Cases) < 32768);
    DenseIndex<E, static_cast<std::size_t>(hi - lo + 1)> index{lo, {}};
    index.slots.fill(kGap);
    for (std::size_t i = 0; i < std::size(Cases); ++i) {
        auto& slot = index.slots[static_cast<std::size_t>(raw64(Cases[i].value) - lo)];
        if (slot != kGap)
            throw "two cases share a raw value"; // not a constant expression: stops the build
        slot = static_cast<std::int16_t>(i);
    }
    return index;
}

template <class E, std::size_t Range, std::size_t N>
constexpr std::optional<E> find(const DenseIndex<E, Range>& index, const EnumCase<E> (&cases)[N],
                                std::int64_t raw) noexcept {
    const auto pos = index.positionOf(raw);
    if (pos == kGap)
        return std::nullopt;
    return cases[static_cast<std::size_t>(pos)].value;
}

template <class E, std::size_t Range, std::size_t N>
constexpr std::string_view nameOf(const DenseIndex<E, Range>& index, const EnumCase<E> (&cases)[N],
                                  E value) noexcept {
    const auto pos = index.positionOf(raw64(value));
    return pos == kGap ? std::string_view{} : cases[static_cast<std::size_t>(pos)].name;
}

// Case-insensitive text comparison in the manner of the platform's
// case-insensitive compare (Unicode case folding; ASCII takes a fast path).
bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept;

} // namespace quantelo::enum_table

// Defines the traits of an integer enumeration from its case table (declaration
// order). Use inside namespace quantelo.
#define QUANTELO_DEFINE_PROTOCOL_ENUM(E, CASES)                                                              \
    namespace {                                                                                              \
    constexpr auto CASES##Index_ = ::quantelo::enum_table::makeIndex<CASES>();                               \
    }                                                                                                        \
    std::optional<E> EnumTraits<E>::fromRaw(std::int64_t raw) noexcept {                                     \
        return ::quantelo::enum_table::find(CASES##Index_, CASES, raw);                                      \
    }                                                                                                        \
    QUANTELO_DEFINE_ENUM_CASES_(E, CASES)

// An enumeration without raw value: the index runs over the declaration positions.
#define QUANTELO_DEFINE_PLAIN_ENUM(E, CASES)                                                                 \
    namespace {                                                                                              \
    constexpr auto CASES##Index_ = ::quantelo::enum_table::makeIndex<CASES>();                               \
    }                                                                                                        \
    QUANTELO_DEFINE_ENUM_CASES_(E, CASES)

// A text enumeration: TEXTS holds the raw text of each case in declaration order.
#define QUANTELO_DEFINE_TEXT_ENUM(E, CASES, TEXTS)                                                           \
    static_assert(std::size(CASES) == std::size(TEXTS));                                                     \
    namespace {                                                                                              \
    constexpr auto CASES##Index_ = ::quantelo::enum_table::makeIndex<CASES>();                               \
    }                                                                                                        \
    std::optional<E> EnumTraits<E>::fromRaw(std::string_view raw) noexcept {                                 \
        for (std::size_t i = 0; i < std::size(TEXTS); ++i)                                                   \
            if (::quantelo::enum_table::equalsIgnoringCase(raw, TEXTS[i]))                                   \
                return CASES[i].value;                                                                       \
        return std::nullopt;                                                                                 \
    }                                                                                                        \
    std::string_view EnumTraits<E>::rawText(E value) noexcept {                                              \
        const auto pos = CASES##Index_.positionOf(::quantelo::enum_table::raw64(value));                     \
        return pos == ::quantelo::enum_table::kGap ? std::string_view{}                                      \
                                                   : TEXTS[static_cast<std::size_t>(pos)];                   \
    }                                                                                                        \
    QUANTELO_DEFINE_ENUM_CASES_(E, CASES)

#define QUANTELO_DEFINE_ENUM_CASES_(E, CASES)                                                                \
    std::span<const EnumCase<E>> EnumTraits<E>::cases() noexcept { return CASES; }                           \
    std::string_view EnumTraits<E>::name(E value) noexcept {                                                 \
        return ::quantelo::enum_table::nameOf(CASES##Index_, CASES, value);                                  \
    }
