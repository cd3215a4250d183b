#pragma once

#include "instruments/AlgorithmTimeRange.h"
#include "instruments/KeptOnce.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One entry of a market scanner's result: the instrument it ranks and the
// figures it ranks by. The scanner store builds it and publishes it whole; the
// instrument found for it (see algorithmSymbolID) is kept in a slot written
// once, as the store's thread and the panels read published rows at once.
struct AlgorithmInfo {
    AlgorithmInfo() = default;
    AlgorithmInfo(std::int64_t algorithmID, SymbolID symbolID) : id(algorithmID), infoSymbolID(symbolID) {}

    std::int64_t id = -1;
    SymbolID infoSymbolID;
    std::string algorithmName;
    std::int32_t instrumentID = -1;
    std::int64_t instrumentGroupID = -1;
    std::optional<double> changeInPercent;
    std::optional<double> lastPrice;
    std::string mdExchangeName;
    std::string tradingExchange;
    std::string instrumentName;
    double volumeTotal = -1.0;
    bool isDelay = false;
    std::int64_t algorithmTop = -1;
    std::optional<double> absoluteChange;
    std::int64_t lastTradeDate = -1;
    std::optional<double> lastSize;
    std::uint64_t priority = 0;
    std::optional<bool> expertChoice;
    AlgorithmTimeRange timeRange = AlgorithmTimeRange::intraday();
    std::optional<std::int64_t> trades;

    // The instrument id found in the data cache for infoSymbolID; written once
    // (a row copied for an update copies it without a lock).
    mutable KeptOnce<SymbolID> resolvedSymbolID;
};

} // namespace quantelo
