#pragma once

// Keyed coding of protocol enumerations inside encoded records (JSON): a case is
// written as its raw value; reading a raw value that names no case, or a value of
// the wrong kind, fails with DataCorruptedError, which fails the decoding of the
// enclosing record.

#include "protocol/EnumForm.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace quantelo {

// The stored data does not describe a valid value.
class DataCorruptedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace enumcoding {

void encodeInteger(nlohmann::json& out, std::int64_t raw);
// The integer `in` holds, or no value when it holds no integer or one beyond
// the raw values' range.
std::optional<std::int64_t> integerOf(const nlohmann::json& in);
[[noreturn]] void throwInvalidRawValue(const nlohmann::json& in, std::string_view typeName);

} // namespace enumcoding

template <IntegerProtocolEnum E>
void encodeRawValue(nlohmann::json& out, E value) {
    enumcoding::encodeInteger(out, static_cast<std::int64_t>(rawValue(value)));
}

template <IntegerProtocolEnum E>
E decodeRawValue(const nlohmann::json& in, std::string_view typeName) {
    std::optional<E> value;
    if (auto raw = enumcoding::integerOf(in))
        value = fromRaw<E>(*raw);
    if (!value)
        enumcoding::throwInvalidRawValue(in, typeName);
    return *value;
}

} // namespace quantelo
