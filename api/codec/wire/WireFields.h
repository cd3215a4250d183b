#pragma once

// Reading the kept body of a received message in place (FieldOwner::viewBody):
// each field as its wire id, its layout and its value bytes, and the value as
// the field's record would hold it. Only for bodies a message kept, which
// MessageDecoder checked (FieldIDCoders::scanView): every field lies whole
// inside its body and holds a number, a text or a group.

#include "codec/wire/FieldIDTableData.h"
#include "foundation/text/Utf8.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quantelo::wire {

// One field of a kept body. For a text, `value` is the text's bytes (after its
// length); for a group, its body (after type and length) and `groupType` its
// type.
struct WireField {
    const uint8_t* value = nullptr;
    uint32_t size = 0;
    uint16_t id = 0;
    CoderKind kind = CoderKind::empty;
    int32_t groupType = 0;

    bool present() const noexcept { return value != nullptr; }
    std::span<const uint8_t> groupBody() const noexcept { return {value, size}; }
};

namespace detail {

template <typename U>
U loadBig(const uint8_t* p) noexcept {
    U value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::little) {
        if constexpr (sizeof(U) == 2)
            value = static_cast<U>(__builtin_bswap16(value));
        else if constexpr (sizeof(U) == 4)
            value = static_cast<U>(__builtin_bswap32(value));
        else if constexpr (sizeof(U) == 8)
            value = static_cast<U>(__builtin_bswap64(value));
    }
    return value;
}

} // namespace detail

// Calls visit(const WireField&) for every top-level field of a kept body, in
// order (fields of no layout, which make no record, are passed over).
template <class Visit>
void forEachWireField(std::span<const uint8_t> body, Visit&& visit) {
    const uint8_t* p = body.data();
    const uint8_t* const end = p + body.size();
    while (end - p >= 2) {
        WireField field;
        field.id = detail::loadBig<uint16_t>(p);
        field.kind = fieldtable::kCoderByWireID[field.id];
        p += 2;
        // Each case moves by its own constant where it can: the next field's
        // bytes can then be read before this one's layout is known.
        switch (field.kind) {
        case CoderKind::boolean:
        case CoderKind::int8:
            field.value = p;
            field.size = 1;
            p += 1;
            break;
        case CoderKind::int16:
        case CoderKind::uint16:
            field.value = p;
            field.size = 2;
            p += 2;
            break;
        case CoderKind::int32:
        case CoderKind::float32:
            field.value = p;
            field.size = 4;
            p += 4;
            break;
        case CoderKind::int64:
        case CoderKind::date:
        case CoderKind::float64:
            field.value = p;
            field.size = 8;
            p += 8;
            break;
        case CoderKind::string:
        case CoderKind::password:
            field.size = detail::loadBig<uint16_t>(p);
            field.value = p + 2;
            p += 2 + field.size;
            break;
        case CoderKind::group:
        case CoderKind::longGroup:
            field.groupType = static_cast<int32_t>(detail::loadBig<uint32_t>(p));
            if (field.kind == CoderKind::group) {
                field.size = detail::loadBig<uint16_t>(p + 4);
                p += 6;
            } else {
                field.size = detail::loadBig<uint32_t>(p + 4);
                p += 8;
            }
            field.value = p;
            p += field.size;
            break;
        default: continue; // no bytes, no record
        }
        visit(static_cast<const WireField&>(field));
    }
}

// The value bytes of the first top-level field `id` of a kept body; null when
// it has none.
inline const uint8_t* firstWireValue(std::span<const uint8_t> body, uint16_t id) noexcept {
    const uint8_t* found = nullptr;
    const uint8_t* p = body.data();
    const uint8_t* const end = p + body.size();
    while (found == nullptr && end - p >= 2) {
        const auto raw = detail::loadBig<uint16_t>(p);
        p += 2;
        const uint8_t* value = p;
        switch (fieldtable::kCoderByWireID[raw]) {
        case CoderKind::boolean:
        case CoderKind::int8: p += 1; break;
        case CoderKind::int16:
        case CoderKind::uint16: p += 2; break;
        case CoderKind::int32:
        case CoderKind::float32: p += 4; break;
        case CoderKind::int64:
        case CoderKind::date:
        case CoderKind::float64: p += 8; break;
        case CoderKind::string:
        case CoderKind::password:
            value = p + 2;
            p += 2 + detail::loadBig<uint16_t>(p);
            break;
        case CoderKind::group: p += 6 + detail::loadBig<uint16_t>(p + 4); continue;
        case CoderKind::longGroup: p += 8 + detail::loadBig<uint32_t>(p + 4); continue;
        default: continue;
        }
        if (raw == id)
            found = value;
    }
    return found;
}

// A text field's bytes as they are when they are UTF-8, else the empty text
// (as the text's record holds it); nothing when the field is absent or not a
// text.
inline std::optional<std::string_view> wireText(CoderKind kind, const uint8_t* p) noexcept {
    if (p == nullptr || (kind != CoderKind::string && kind != CoderKind::password))
        return std::nullopt;
    const uint16_t size = detail::loadBig<uint16_t>(p - 2);
    if (!isValidUtf8(p, size))
        return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(p), size);
}

// The layout of a wire id that has a case; a constant for an id known at
// compile time.
constexpr CoderKind wireKind(uint16_t id) noexcept { return fieldtable::kCoderByWireID[id]; }

// Whether a field of layout `kind` holds a number its record keeps as T (a
// date is an int64_t): the numbers wireValue gives.
template <class T>
constexpr bool wireHoldsNumber(CoderKind kind) noexcept {
    if constexpr (std::is_same_v<T, bool>) {
        return kind == CoderKind::boolean;
    } else if constexpr (std::is_same_v<T, int8_t>) {
        return kind == CoderKind::int8;
    } else if constexpr (std::is_same_v<T, int16_t>) {
        return kind == CoderKind::int16;
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return kind == CoderKind::uint16;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return kind == CoderKind::int32;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return kind == CoderKind::int64 || kind == CoderKind::date;
    } else if constexpr (std::is_same_v<T, double>) {
        return kind == CoderKind::float64;
    } else if constexpr (std::is_same_v<T, float>) {
        return kind == CoderKind::float32;
    } else {
        return false;
    }
}

// The number of a field that holds a T (wireHoldsNumber) from its value bytes.
template <class T>
T wireNumber(const uint8_t* p) noexcept {
    if constexpr (std::is_same_v<T, bool>) {
        return p[0] == 1;
    } else if constexpr (std::is_same_v<T, int8_t>) {
        return static_cast<int8_t>(p[0]);
    } else if constexpr (std::is_same_v<T, int16_t>) {
        return static_cast<int16_t>(detail::loadBig<uint16_t>(p));
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return detail::loadBig<uint16_t>(p);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return static_cast<int32_t>(detail::loadBig<uint32_t>(p));
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return static_cast<int64_t>(detail::loadBig<uint64_t>(p));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(detail::loadBig<uint64_t>(p));
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(detail::loadBig<uint32_t>(p));
    } else {
        static_assert(!std::is_same_v<T, T>, "no record holds this number");
    }
}

// The value of a field of layout `kind` whose value bytes begin at `value`, as
// its record would hold it: nothing when there is no field (null) or its
// layout keeps another type (a date is an int64_t, a password a std::string; a
// text that is not UTF-8 is the empty text).
template <class T>
std::optional<T> wireValue(CoderKind kind, const uint8_t* p) {
    if (p == nullptr)
        return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
        if (const auto text = wireText(kind, p))
            return std::string(*text);
    } else {
        static_assert(std::is_arithmetic_v<T>, "no record holds this type");
        if (wireHoldsNumber<T>(kind))
            return wireNumber<T>(p);
    }
    return std::nullopt;
}

template <class T>
std::optional<T> wireValue(const WireField& field) {
    return wireValue<T>(field.kind, field.value);
}

} // namespace quantelo::wire
