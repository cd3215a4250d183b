/*
 * Carries a depth view's two sides into JSON: setTables moves both in together, and toJson leaves
 * each side to the table encoder it inherits, so both have the shape of an ordinary table
 * snapshot.
 */
#include "workspace/records/MarketDepthTestObject.h"

#include <utility>

namespace quantelo {

void MarketDepthTestObject::setTables(MarketDepthTestTable bid, MarketDepthTestTable ask) {
    bidTable = std::move(bid);
    askTable = std::move(ask);
}

nlohmann::json MarketDepthTestObject::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    out["customizeControlStr"] = customizeControlStr;
    out["bidTable"] = bidTable.toJson();
    out["askTable"] = askTable.toJson();
    // Always written, null while there is no positions bar.
    out["positionsBarTest"] = positionsBarTest.value_or(nullptr);
    return out;
}

} // namespace quantelo
