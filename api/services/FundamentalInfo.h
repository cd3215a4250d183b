#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class DataCache;
class SymbolInfo;

// One instrument's initial public offering on one trading route (or on none,
// when the reply named no route): its listing, its offering prices and its
// change on the first trading day there.
//
// A value: each holder has its own copy. The symbol it names is looked up in
// the data cache on demand and, once found, kept in that copy.
class FundamentalInfo {
public:
    FundamentalInfo(std::int64_t tradableID, std::optional<std::int32_t> routeID);

    std::int64_t tradableID = 0;
    std::optional<std::int32_t> routeID;
    Date listingDate;
    std::string exchangeName;
    std::optional<std::string> extName;
    std::optional<std::string> overview;
    std::optional<double> high;
    std::optional<double> low;
    std::optional<std::string> currency;
    std::optional<double> firstDayChange;

    // The symbol of the listing: the one found earlier; else, with a route,
    // the instrument on that route or on the first trading route the route
    // serves quotes for that the cache knows; without a route, the first
    // symbol of the tradable id. Found symbols are kept; when none is found
    // the placeholder (the instrument on the route, or -1, -1, -1) is returned
    // and looked up again on the next call.
    SymbolID symbolID(const DataCache& cache);
    // The same lookup without keeping what it finds.
    SymbolID findSymbolID(const DataCache& cache) const;
    void setSymbolID(const SymbolID& id) { symbolID_ = id; }
    // The symbol found so far, if any.
    const std::optional<SymbolID>& knownSymbolID() const { return symbolID_; }

    std::shared_ptr<const SymbolInfo> symbolInfo(const DataCache& cache);
    // The symbol's last trade price (NaN until a trade came); none without the symbol.
    std::optional<double> lastPrice(const DataCache& cache);
    // The last price against the offering's high, in percent; none without
    // the symbol, without a high, or with a high of 0.
    std::optional<double> priceChangePercent(const DataCache& cache);
    // Listed before today's start in the current calendar.
    bool isListed() const;

private:
    // The lookup itself: whether what it gives was found (and may be kept).
    std::pair<SymbolID, bool> lookUp(const DataCache& cache) const;

    std::optional<SymbolID> symbolID_;
};

} // namespace quantelo
