/*
 * Builds a limit from one JSON object by testing each key's presence and JSON type before reading
 * it, so a mismatch does not throw and one bad key leaves the others usable.
 */
#include "instruments/InstrumentTypeLimit.h"

#include <nlohmann/json.hpp>

namespace quantelo {

std::optional<InstrumentTypeLimit> InstrumentTypeLimit::fromJson(const nlohmann::json& object) {
    if (!object.is_object())
        return std::nullopt;
    InstrumentTypeLimit out;
    // The member default of 0 lies inside the type range and would pass for a real type id.
    out.instrumentTypeId = -1;
    // An id written as 3.0 parses as floating point, so it stays -1.
    if (auto id = object.find("instrumentTypeId"); id != object.end() && id->is_number_integer()) {
        // An unsigned value beyond the signed range is not an id either.
        if (id->is_number_unsigned() && id->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            out.instrumentTypeId = -1;
        else
            out.instrumentTypeId = id->get<std::int64_t>();
    }
    // Both -1 and kAllTypes fall outside this range and leave instrumentType empty.
    if (out.instrumentTypeId >= 0 && out.instrumentTypeId <= 17)
        out.instrumentType = fromRaw<KXInstrumentType>(out.instrumentTypeId);
    if (auto amount = object.find("amountType"); amount != object.end() && amount->is_string())
        out.amountType = amount->get<std::string>();
    if (auto limit = object.find("limit"); limit != object.end() && limit->is_number())
        out.limit = limit->get<double>();
    return out;
}

} // namespace quantelo
