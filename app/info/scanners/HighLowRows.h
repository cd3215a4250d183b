#pragma once

#include "instruments/AlgorithmInfo.h"
#include "protocol/SymbolID.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {

class DataCache;

enum class HighLowSide { lows, highs };

// The high and low panel's choices the queue filters by, as one immutable
// value the main thread replaces whole on every change.
struct HighLowChoices {
    std::size_t maxNumberOfRowsLow = 100;
    std::size_t maxNumberOfRowsHigh = 100;
    // None: every instrument.
    std::optional<std::unordered_set<SymbolID>> checkedSymbolIDs;

    std::size_t limit(HighLowSide side) const {
        return side == HighLowSide::lows ? maxNumberOfRowsLow : maxNumberOfRowsHigh;
    }
};

// Which rows a side of the high and low list shows. Pure: any thread.
namespace highLowRows {

using Infos = std::vector<std::shared_ptr<const AlgorithmInfo>>;

// The rows of a checked instrument (by the row's own id or the id the cache
// knows it under; no cache: the row's own id) and a selected exchange. At
// most `limit` rows stay in delivered order; more are ranked by priority,
// highest first as unsigned numbers, equal priorities in delivered order,
// and cut to the limit.
Infos keptRows(const Infos& rows, const HighLowChoices& choices,
               const std::set<std::string>& selectedExchanges, HighLowSide side, const DataCache* cache);

} // namespace highLowRows

} // namespace quantelo
