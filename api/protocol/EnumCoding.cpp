/*
 * Does the JSON side of enum coding outside the header's templates, which then need only
 * nlohmann's forward declarations.
 */
#include "protocol/EnumCoding.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace quantelo::enumcoding {

void encodeInteger(nlohmann::json& out, std::int64_t raw) { out = raw; }

std::optional<std::int64_t> integerOf(const nlohmann::json& in) {
    // A float is refused even when whole, such as 1.0.
    if (!in.is_number_integer())
        return std::nullopt;
    // Without this range check 18446744073709551615 would be cast to -1 and could match a null or
    // none case.
    if (in.is_number_unsigned()) {
        const auto raw = in.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(raw);
    }
    return in.get<std::int64_t>();
}

void throwInvalidRawValue(const nlohmann::json& in, std::string_view typeName) {
    throw DataCorruptedError("Cannot initialize " + std::string(typeName) + " from invalid raw value " +
                             in.dump());
}

} // namespace quantelo::enumcoding
