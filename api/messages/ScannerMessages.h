#pragma once

// The market scanners: the announcement of one algorithm, and its results as
// one message per kind of scanner. Each result message but the market
// consensus holds a realtime and a delayed list; where a record has a delayed
// flag, the records of the delayed list carry it.

#include "messages/IMessage.h"
#include "messages/MarketAnalyticsGroups.h"
#include "protocol/ScannerEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One scanner algorithm the server offers.
class AlgorithmAvailableMessage : public IMessage {
public:
    // Result messages name the algorithm by this id.
    std::int64_t algorithmId = -1;
    AlgorithmType algorithmType = AlgorithmType::none;
    std::string algorithmName;
    AlgorithmStatus algorithmStatus = AlgorithmStatus::inactive;
    std::int32_t countryID = 0;
    AlgorithmContainerType containerType = AlgorithmContainerType::none;
    std::optional<std::string> filterName;
    // The time ranges the algorithm offers, in the order received.
    std::vector<AlgorithmHistoricalGainerLoserTimeRangeGroup> rangeGroups;
    // The routes and instrument groups the algorithm covers.
    std::vector<std::int32_t> routeIDs;
    std::vector<std::int32_t> instrumentGroupIDs;
};

// Gainers and losers by market-data exchange.
class AlgorithmGainersLosersMessage : public IMessage {
public:
    std::int64_t algorithmId = -1;
    std::string algorithmName;
    // The size of the top list.
    std::int64_t algorithmTop = -1;
    // The next six are declared by the protocol; no field fills them.
    std::string mdExchangeName;
    std::int64_t tradableInstrumentId = -1;
    double interestChange = -1.0;
    std::int64_t behavior = -1;
    double lastPrice = -1.0;
    std::string instrumentName;
    std::vector<AlgorithmGainersLosersExchangeGroup> algorithmGainersLosersExchangeGroups;
    std::vector<AlgorithmGainersLosersExchangeGroup> algorithmGainersLosersDelayGroups;
};

// Instruments that touched or broke their high or low.
class AlgorithmHighLowMessage : public IMessage {
public:
    std::int64_t algorithmId = -1;
    std::string algorithmName;
    std::vector<AlgorithmHighLowGroup> algorithmHighLowGroups;
    std::vector<AlgorithmHighLowGroup> algorithmHighLowDelayGroups;
};

// Instruments with the highest traded volume.
class AlgorithmTopVolumeMessage : public IMessage {
public:
    std::int64_t algorithmId = -1;
    std::string algorithmName;
    std::int32_t instrumentId = -1;
    std::int64_t algorithmTop = -1;
    std::vector<AlgorithmTopVolumeInstrumentGroup> algorithmGroups;
    std::vector<AlgorithmTopVolumeInstrumentGroup> algorithmDelayGroups;
};

// Instruments with the most trades, one record per data group.
class AlgorithmMostTradedMessage : public IMessage {
public:
    std::int64_t algorithmId = -1;
    std::string algorithmName;
    std::int64_t algorithmTop = -1;
    std::vector<AlgorithmMostTradedGroup> algorithmRTGroups;
    std::vector<AlgorithmMostTradedGroup> algorithmDelayGroups;
};

// Gainers and losers over past time ranges; only the list tells a delayed
// record.
class AlgorithmHistoricalGainersLosersMessage : public IMessage {
public:
    std::int64_t algorithmId = -1;
    std::string algorithmName;
    std::int64_t algorithmTop = -1;
    std::vector<AlgorithmHistoricalGainerLoserGroup> algorithmRTGroups;
    std::vector<AlgorithmHistoricalGainerLoserGroup> algorithmDelayGroups;
};

// The price changes of the instruments of one instrument list; only the list
// tells a delayed record.
class AlgorithmHeatmapMessage : public IMessage {
public:
    std::int64_t algorithmId = -1;
    std::optional<std::string> algorithmName;
    std::optional<std::int32_t> instrumentListID;
    // True unless the server says otherwise.
    bool isSnapshot = true;
    std::vector<AlgorithmHeatmapGroup> realtimeGroups;
    std::vector<AlgorithmHeatmapGroup> delayGroups;
};

// The share of long or short positions per instrument; no delayed list.
class AlgorithmMarketConsensusMessage : public IMessage {
public:
    std::optional<std::int64_t> algorithmId;
    std::string algorithmName;
    std::vector<AlgorithmTopLongShortRTDataGroup> algorithmLongShortGroups;
};

} // namespace quantelo
