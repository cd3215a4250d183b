#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace quantelo {

// An integer of a stored file, read without an undefined conversion: a JSON
// integer, or a number without a fraction, that fits T. A number that does
// not (1e300 for a 64-bit period, a fraction, -1 for an unsigned field)
// throws the JSON library's out_of_range, as a field of the wrong kind throws
// its type_error: the reader refuses the file as it refuses other damage.
template <typename T, typename Json>
T storedInteger(const Json& value) {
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
        // Not a number: the library's own refusal (or its reading of a boolean).
        return value.template get<T>();
    }
    throw Json::out_of_range::create(406, "a stored integer is out of range", &value);
}

} // namespace quantelo
