#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace quantelo {

// An integer of a stored file, read without an undefined conversion: a JSON
// integer, or a number without a fraction, that fits T.
//
// storedIntegerIfFits answers nothing for a number T does not hold (1e300 for
// a 64-bit period, a fraction, -1 for an unsigned field), so that the reader
// gives the field its default, or leaves out the one record that holds it,
// and reads the rest of the file. A value that is not a number (a boolean
// too) throws the JSON library's type_error, as any field of the wrong kind
// does.
template <typename T, typename Json>
std::optional<T> storedIntegerIfFits(const Json& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
        const auto raw = value.template get<std::uint64_t>();
        if (raw <= static_cast<std::uint64_t>(Limits::max())) {
            return static_cast<T>(raw);
        }
    } else if (value.is_number_integer()) {
        const auto raw = value.template get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (raw >= static_cast<std::int64_t>(Limits::min()) &&
                raw <= static_cast<std::int64_t>(Limits::max())) {
                return static_cast<T>(raw);
            }
        } else if (raw >= 0 && static_cast<std::uint64_t>(raw) <= static_cast<std::uint64_t>(Limits::max())) {
            return static_cast<T>(raw);
        }
    } else if (value.is_number_float()) {
        const double raw = value.template get<double>();
        // 2^digits is a double exactly: T holds [-2^digits, 2^digits) or
        // [0, 2^digits).
        const double end = std::ldexp(1.0, Limits::digits);
        const double start = std::is_signed_v<T> ? -end : 0.0;
        if (std::isfinite(raw) && std::trunc(raw) == raw && raw >= start && raw < end) {
            return static_cast<T>(raw);
        }
    } else {
        // Not a number: the library's own refusal.
        return value.template get<T>();
    }
    return std::nullopt;
}

// The stored integer, or `fallback` (the field's default) for a number T does
// not hold.
template <typename T, typename Json>
T storedIntegerOr(const Json& value, T fallback) {
    return storedIntegerIfFits<T>(value).value_or(fallback);
}

// Whether the value is a number T holds; false for anything else.
template <typename T, typename Json>
bool holdsStoredInteger(const Json& value) {
    return value.is_number() && storedIntegerIfFits<T>(value).has_value();
}

// The stored integer where the reader has no default for it: a number T
// does not hold throws the JSON library's out_of_range, which refuses the
// record (or the file) as other damage does.
template <typename T, typename Json>
T storedInteger(const Json& value) {
    if (const std::optional<T> read = storedIntegerIfFits<T>(value)) {
        return *read;
    }
    throw Json::out_of_range::create(406, "a stored integer is out of range", &value);
}

} // namespace quantelo
