#pragma once

#include "messages/ExpirationDateGroup.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One instrument of an instrument list: its exchanges, type, names, underlier,
// routes, localized names and expiration contracts. Created with these
// defaults, then filled by its group decoder.
struct InstrumentInfoGroup {
    std::int64_t tradableID = 0;
    std::optional<std::int32_t> instrumentID;
    std::int64_t instrumentGroupID = 0;
    std::string tradingEx;
    std::string marketDataEx;
    KXInstrumentType type = KXInstrumentType::unknown;
    double tickSize = 0;
    std::string name;
    std::string overview;
    std::string underlier;
    std::optional<std::int32_t> underlierCountryID;
    std::optional<std::string> underlierDescription;
    std::optional<std::string> underlierTradingExchange;
    std::optional<std::int32_t> baseInstrumentID;
    std::vector<ExpirationDateGroup> expirationGroupBeans;
    std::vector<std::int32_t> routeIDs;
    std::optional<std::int32_t> countryID;
    // Localized names by the localization's key; absent when none were sent,
    // which is not the same as an empty map.
    std::optional<std::map<std::string, InstrumentLocalizationGroup>> localizationMap;
};

// One row of the warning thresholds for prices away from the last price: from
// `lastPriceRange` upwards, a change of `lastChangePercent` percent warns.
struct WarningForChangeFromLastPriceGroup {
    double lastPriceRange = 0;
    double lastChangePercent = 0;
};

// An option instrument that exists for an underlier.
struct OptionForUnderlierGroup {
    std::optional<std::int32_t> instrumentID;
    std::optional<std::string> instrumentName;
};

// Records the protocol declares; nothing fills them yet.
struct ExchangeGroup {
    std::int64_t exchangeID = 0;
};

struct InstrumentTypeGroup {
    std::int8_t type = 0;
};

struct RouteIDGroup {
    std::optional<std::int32_t> routeID;
};

} // namespace quantelo
