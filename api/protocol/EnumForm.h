#pragma once

// What every protocol enumeration has in common: a fixed raw value per case,
// conversion of a raw value back into a case (a value that names no case gives
// no value, never an error), the case name, and for some the list of all cases.
//
// An enumeration is an `enum class` whose underlying value is its raw value,
// declared in declaration order. Its header declares the traits with one of the
// QUANTELO_*_ENUM macros below; its tables live in its own .cpp (see
// protocol/EnumTable.h), so changing a row rebuilds one unit.
//
//   std::optional<OrderType> t = fromRaw<OrderType>(raw);
//   auto raw = rawValue(OrderType::limit);
//   std::string_view name = caseName(OrderType::limit);   // "limit"
//   std::vector<AccountType> all = allCases<AccountType>(); // where offered

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quantelo {

// One case with its name as the protocol model spells it.
template <class E>
struct EnumCase {
    E value;
    std::string_view name;
};

// Specialised for every enumeration by the macros below.
template <class E>
struct EnumTraits;

enum class EnumRawKind {
    none,    // no raw value: no protocol field carries the enumeration
    integer, // the underlying value of the enum class is the raw value
    text,    // a fixed text per case, compared without regard to letter case
};

template <class E>
concept ProtocolEnum = std::is_enum_v<E> && requires {
    { EnumTraits<E>::rawKind } -> std::convertible_to<EnumRawKind>;
    { EnumTraits<E>::cases() } -> std::same_as<std::span<const EnumCase<E>>>;
};

template <class E>
concept IntegerProtocolEnum = ProtocolEnum<E> && EnumTraits<E>::rawKind == EnumRawKind::integer;

template <class E>
concept TextProtocolEnum = ProtocolEnum<E> && EnumTraits<E>::rawKind == EnumRawKind::text;

// The case with the given raw value, or no value when no case has it. Takes any
// integer width: a value outside the raw type's range is no case either, so a
// wide field never wraps onto a case.
template <IntegerProtocolEnum E, std::integral I>
std::optional<E> fromRaw(I raw) noexcept {
    if (!std::in_range<std::int64_t>(raw))
        return std::nullopt;
    return EnumTraits<E>::fromRaw(static_cast<std::int64_t>(raw));
}

// Text enumerations: the first case whose raw text equals `raw` without regard
// to letter case; the empty text and any other text give no value.
template <TextProtocolEnum E>
std::optional<E> fromRaw(std::string_view raw) noexcept {
    return EnumTraits<E>::fromRaw(raw);
}

template <IntegerProtocolEnum E>
constexpr std::underlying_type_t<E> rawValue(E value) noexcept {
    return static_cast<std::underlying_type_t<E>>(value);
}

template <TextProtocolEnum E>
std::string_view rawValue(E value) noexcept {
    return EnumTraits<E>::rawText(value);
}

// The cases with their names, in declaration order.
template <ProtocolEnum E>
std::span<const EnumCase<E>> enumCases() noexcept {
    return EnumTraits<E>::cases();
}

// The case name ("limit" for OrderType::limit); empty for a value that is no case.
template <ProtocolEnum E>
std::string_view caseName(E value) noexcept {
    return EnumTraits<E>::name(value);
}

// Every case in declaration order, for the enumerations that offer the list.
template <ProtocolEnum E>
requires(EnumTraits<E>::hasAllCases) std::vector<E> allCases() {
    std::vector<E> out;
    const auto cases = EnumTraits<E>::cases();
    out.reserve(cases.size());
    for (const auto& c : cases)
        out.push_back(c.value);
    return out;
}

} // namespace quantelo

#define QUANTELO_ENUM_TRAITS_COMMON_(E, KIND, ALL)                                                           \
    static constexpr ::quantelo::EnumRawKind rawKind = ::quantelo::EnumRawKind::KIND;                        \
    static constexpr bool hasAllCases = ALL;                                                                 \
    static std::span<const ::quantelo::EnumCase<E>> cases() noexcept;                                        \
    static std::string_view name(E value) noexcept;

// An enumeration with an integer raw value (the enum class's underlying value).
// Use inside namespace quantelo, after the enum's declaration.
#define QUANTELO_PROTOCOL_ENUM(E) QUANTELO_PROTOCOL_ENUM_IMPL_(E, false)
// The same, for an enumeration that also offers allCases.
#define QUANTELO_PROTOCOL_ENUM_ALL_CASES(E) QUANTELO_PROTOCOL_ENUM_IMPL_(E, true)

#define QUANTELO_PROTOCOL_ENUM_IMPL_(E, ALL)                                                                 \
    template <>                                                                                              \
    struct EnumTraits<E> {                                                                                   \
        QUANTELO_ENUM_TRAITS_COMMON_(E, integer, ALL)                                                        \
        static std::optional<E> fromRaw(std::int64_t raw) noexcept;                                          \
    };

// An enumeration whose raw value is a fixed text per case.
#define QUANTELO_TEXT_ENUM(E, ALL)                                                                           \
    template <>                                                                                              \
    struct EnumTraits<E> {                                                                                   \
        QUANTELO_ENUM_TRAITS_COMMON_(E, text, ALL)                                                           \
        static std::optional<E> fromRaw(std::string_view raw) noexcept;                                      \
        static std::string_view rawText(E value) noexcept;                                                   \
    };

// An enumeration without raw value: equality, hashing and case names only.
#define QUANTELO_PLAIN_ENUM(E, ALL)                                                                          \
    template <>                                                                                              \
    struct EnumTraits<E> {                                                                                   \
        QUANTELO_ENUM_TRAITS_COMMON_(E, none, ALL)                                                           \
    };
