#pragma once

// The records of the market scanners' results. Numbers that are not sent stay
// at -1 unless a decoder says otherwise; a record keyed by an instrument whose
// tradable id and route id are both 0 (or not sent) is no record for the
// gainers/losers and high/low decoders.

#include "messages/MarketAnalyticsGroups.h"

#include <optional>

namespace quantelo {

class FieldOwner;

// One exchange of a gainers/losers result with its instruments. Its delayed
// flag is the message decoder's to set.
class AlgorithmGainersLosersExchangeGroupDecoder {
public:
    static AlgorithmGainersLosersExchangeGroup decode(const FieldOwner& element);
};

// A behaviour that is not sent reads as raw 0 (gainer); one that names no case
// as none. Prices and changes not sent are 0, the instrument's own tradable
// id -1.
class AlgorithmGainersLosersInstrumentGroupDecoder {
public:
    static std::optional<AlgorithmGainersLosersInstrumentGroup> decode(const FieldOwner& element);
};

// Prices, sizes and changes not sent are 0; an event that names no case is none.
class AlgorithmHighLowGroupDecoder {
public:
    static std::optional<AlgorithmHighLowGroup> decode(const FieldOwner& element);
};

class AlgorithmTopVolumeInstrumentGroupDecoder {
public:
    static AlgorithmTopVolumeInstrumentGroup decode(const FieldOwner& element);
};

class AlgorithmMostTradedInstrumentGroupDecoder {
public:
    static AlgorithmMostTradedInstrumentGroup decode(const FieldOwner& element);
};

// One data group of the most-traded result: its instruments. Its delayed flag
// is the message decoder's to set.
class AlgorithmMostTradedGroupDecoder {
public:
    static AlgorithmMostTradedGroup decode(const FieldOwner& element);
};

// Time ranges paired with instruments.
class AlgorithmHistoricalGainerLoserGroupDecoder {
public:
    static AlgorithmHistoricalGainerLoserGroup decode(const FieldOwner& element);
};

// A time range only when both its kind (Int8, kept raw) and its count (Int32)
// are sent.
class AlgorithmHistoricalGainerLoserTimeRangeGroupDecoder {
public:
    static std::optional<AlgorithmHistoricalGainerLoserTimeRangeGroup> decode(const FieldOwner& element);
};

// Always a record, also for an empty instrument key.
class AlgorithmHeatmapGroupDecoder {
public:
    static AlgorithmHeatmapGroup decode(const FieldOwner& element);
};

// Every field as received, absent when not sent.
class AlgorithmTopLongShortRTDataGroupDecoder {
public:
    static AlgorithmTopLongShortRTDataGroup decode(const FieldOwner& element);
};

} // namespace quantelo
