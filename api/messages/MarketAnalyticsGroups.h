#pragma once

// The rows of the market scanners' results: gainers and losers (current and
// historical), high/low events, most traded, top volume, heatmap and market
// consensus. Each record is created with these defaults, then filled by its
// group decoder; numbers the server did not send stay at -1.

#include "protocol/EnumForm.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// Whether a gainers/losers row is a gainer or a loser.
enum class GainerLoserBehavior : std::int64_t {
    none = -1,
    gainer = 0,
    loser = 1,
};
QUANTELO_PROTOCOL_ENUM(GainerLoserBehavior)

struct AlgorithmGainersLosersInstrumentGroup {
    double lastPrice = -1.0;
    std::string instrumentName;
    // Price change in percent.
    double interestChange = -1.0;
    GainerLoserBehavior behavior = GainerLoserBehavior::none;
    std::int64_t tradableInstrumentId = -1;
    std::optional<SymbolID> symbolID;
    std::int32_t instrumentID = -1;
    std::int64_t instrumentGroupID = -1;
    std::string tradingExchange;
    std::string marketDataExchange;
    bool isDelayed = false;
};

// One exchange's block of a gainers/losers result.
struct AlgorithmGainersLosersExchangeGroup {
    std::string mdExchangeName;
    std::vector<AlgorithmGainersLosersInstrumentGroup> algorithmGainersLosersInstrumentGroups;
    bool isDelayed = false;
};

// One time range of a historical scanner.
struct AlgorithmHistoricalGainerLoserTimeRangeGroup {
    // Unit of the range: -1 none, 0 day, 1 week, 2 month.
    std::int8_t type = -1;
    // How many units the range spans.
    std::int32_t number = -1;
};

struct AlgorithmHistoricalGainerLoserGroup {
    std::vector<AlgorithmHistoricalGainerLoserTimeRangeGroup> rangeGroups;
    std::vector<AlgorithmGainersLosersInstrumentGroup> instrumentGroups;
};

struct AlgorithmHighLowGroup {
    double high = -1.0;
    double low = -1.0;
    double lastPrice = -1.0;
    double lastSize = -1.0;
    double volumeTotal = -1.0;
    std::int64_t lastTradeDate = -1;
    double interestChange = -1.0;
    double absoluteChange = -1.0;
    // The event that listed the row.
    HighLowType highLowEvent = HighLowType::none;
    std::string mdExchangeName;
    std::string tradingExchange;
    std::string instrumentName;
    std::optional<SymbolID> symbolID;
    std::int32_t instrumentID = -1;
    std::int64_t instrumentGroupID = -1;
    bool isDelayed = false;
};

struct AlgorithmMostTradedInstrumentGroup {
    std::int32_t routeId = -1;
    std::int64_t tradableId = -1;
    std::int32_t instrumentId = -1;
    std::string instrumentName;
    std::int64_t instrumentGroupId = -1;
    std::string tradingExchange;
    double lastPrice = -1.0;
    // Number of trades.
    std::int64_t ticks = -1;
    double changeInPercent = -1.0;
    bool isDelayed = false;
};

struct AlgorithmMostTradedGroup {
    std::vector<AlgorithmMostTradedInstrumentGroup> instrumentGroups;
    bool isDelayed = false;
};

struct AlgorithmTopVolumeInstrumentGroup {
    std::int64_t tradableId = -1;
    std::int32_t routeId = -1;
    std::optional<double> lastPrice;
    double volumeTotal = -1.0;
    std::int32_t instrumentId = -1;
    std::int64_t instrumentGroupId = -1;
    std::string tradingExchange;
    bool isDelayed = false;
};

// One cell of a heatmap; always names an instrument (the placeholder until set).
struct AlgorithmHeatmapGroup {
    SymbolID symbolID{0, 0, false, -1};
    std::optional<double> lastPrice;
    std::optional<double> absoluteChange;
    std::optional<double> interestChange;
};

// One row of the market consensus: the instruments most held long or short.
struct AlgorithmTopLongShortRTDataGroup {
    std::optional<std::int64_t> tradableId;
    std::optional<std::int32_t> tradableRouteId;
    // Share of the row's side on the instrument, in percent.
    std::optional<double> percent;
    // The side (long or short) that `percent` refers to.
    std::optional<std::int32_t> percentType;
    std::optional<std::string> instrumentName;
    std::optional<std::int32_t> instrumentGroupId;
    std::optional<bool> expertChoice;

    // The instrument on its route, made afresh on every read; absent while the
    // tradable id or the route id is.
    std::optional<SymbolID> symbolID() const;
};

} // namespace quantelo
