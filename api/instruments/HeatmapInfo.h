#pragma once

#include "protocol/SymbolID.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quantelo {

// One instrument's change on a heatmap.
struct HeatmapEntry {
    SymbolID symbolID;
    double interestChange = 0.0;
    double absoluteChange = 0.0;
};

// One algorithm's heatmap: the entries of its instrument list, delayed and
// real time.
struct HeatmapInfo {
    std::int32_t instrumentListId = -1;
    std::int64_t algorithmID = -1;
    std::string algorithmName;
    std::unordered_map<SymbolID, HeatmapEntry> delayEntries;
    std::unordered_map<SymbolID, HeatmapEntry> realtimeEntries;
};

} // namespace quantelo
