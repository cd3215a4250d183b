#pragma once

#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quantelo {

// How much a user may trade of one instrument type (or of every type, id -100).
class InstrumentTypeLimit {
public:
    static constexpr std::int64_t kAllTypes = -100;

    std::int64_t instrumentTypeId = 0;
    // The type whose raw value is the id; none outside 0 to 17.
    std::optional<KXInstrumentType> instrumentType;
    std::string amountType;
    double limit = 0;

    bool isForAllTypes() const { return instrumentTypeId == kAllTypes; }

    // From one JSON object: a missing or mistyped key keeps its fallback (id -1,
    // empty amount type, limit 0). Nothing when the value is not an object.
    static std::optional<InstrumentTypeLimit> fromJson(const nlohmann::json& object);
};

} // namespace quantelo
