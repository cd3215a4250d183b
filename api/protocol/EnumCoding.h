#pragma once

// Keyed coding of protocol enumerations inside encoded records (JSON): a case is
// written as its raw value; reading a raw value that names no case, or a value of
// the wrong kind, fails with DataCorruptedError, which fails the decoding of the
// enclosing record.

#include "protocol/EnumForm.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace quantelo {

// The stored data does not describe a valid value.
class DataCorruptedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <IntegerProtocolEnum E>
void encodeRawValue(nlohmann::json& out, E value) {
    out = static_cast<std::int64_t>(rawValue(value));
}

template <IntegerProtocolEnum E>
E decodeRawValue(const nlohmann::json& in, std::string_view typeName) {
    std::optional<E> value;
    if (in.is_number_integer()) {
        value = in.is_number_unsigned() ? fromRaw<E>(in.get<std::uint64_t>())
                                        : fromRaw<E>(in.get<std::int64_t>());
    }
    if (!value)
        throw DataCorruptedError("Cannot initialize " + std::string(typeName) + " from invalid raw value " +
                                 in.dump());
    return *value;
}

} // namespace quantelo
