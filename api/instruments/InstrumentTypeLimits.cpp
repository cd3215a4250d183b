/*
 * Decodes the whole rule text before assigning limitsArray once at the end, so an early return
 * leaves the list empty instead of half filled.
 */
#include "instruments/InstrumentTypeLimits.h"

#include <nlohmann/json.hpp>

namespace quantelo {

InstrumentTypeLimits::InstrumentTypeLimits(std::string_view ruleValue) {
    // With exceptions switched off, bad text yields a discarded value for the next check to catch.
    const nlohmann::json object = nlohmann::json::parse(ruleValue, nullptr, false);
    if (object.is_discarded() || !object.is_object() || object.empty())
        return;
    // Every member must decode, as a decoder of the whole map would demand.
    std::vector<InstrumentTypeLimit> first;
    bool isFirst = true;
    for (const auto& [name, limits] : object.items()) {
        if (!limits.is_array())
            return;
        std::vector<InstrumentTypeLimit> decoded;
        for (const nlohmann::json& entry : limits) {
            auto limit = InstrumentTypeLimit::fromJson(entry);
            if (!limit)
                return;
            decoded.push_back(std::move(*limit));
        }
        // A flag is needed because an empty first array still counts: {"a":[],"b":[{}]} gives an
        // empty list.
        if (isFirst)
            first = std::move(decoded);
        isFirst = false;
    }
    limitsArray = std::move(first);
}

} // namespace quantelo
