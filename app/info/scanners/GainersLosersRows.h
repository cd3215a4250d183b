#pragma once

#include "instruments/AlgorithmAvailable.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/AlgorithmTimeRange.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

// The gainers and losers panel's choices as one immutable value: the main
// thread replaces it whole on every change, the panel's queue reads it.
struct GainersLosersChoices {
    std::string algorithmName;
    AlgorithmTimeRange timeRange = AlgorithmTimeRange::intraday();
    // The checked exchanges of the chosen scanner.
    std::set<std::string> checkedExchanges;
};

enum class GainersLosersSide { gainers, losers };

// Which rows a side shows, and which time ranges a scanner name offers.
// Pure functions over immutable values: any thread.
namespace gainersLosersRows {

using Infos = std::vector<std::shared_ptr<const AlgorithmInfo>>;
using Availables = std::vector<std::shared_ptr<const AlgorithmAvailable>>;

// The rows of the chosen name, a checked exchange and the chosen range, in
// delivered order (the real-time list, then the historical one). When more
// remain than the first kept row's top count, the top count with the
// largest rise (gainers) or fall (losers) stay, a missing change counting as
// 0 and equal changes keeping their delivered order; a top count below 1
// cuts nothing.
Infos keptRows(const Infos& realTime, const Infos& historical, const GainersLosersChoices& choices,
               GainersLosersSide side);

// The ranges offered for the name: none without a historical algorithm of
// it (the picker hides); else the default range first when a real-time one
// exists, then every historical range once, records and ranges in order.
std::vector<AlgorithmTimeRange> offeredTimeRanges(const Availables& realTime, const Availables& historical,
                                                  const std::string& name);

} // namespace gainersLosersRows

} // namespace quantelo
