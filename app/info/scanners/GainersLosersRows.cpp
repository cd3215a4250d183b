/*
 * Narrows delivered scanner results to the rows one side of the panel keeps, and works out which
 * time ranges a scanner name can be viewed in. Both functions read only their arguments and return
 * new vectors, so neither depends on the other having run. Null entries in the input lists are
 * skipped.
 */
#include "info/scanners/GainersLosersRows.h"

#include <algorithm>

namespace quantelo::gainersLosersRows {

Infos keptRows(const Infos& realTime, const Infos& historical, const GainersLosersChoices& choices,
               GainersLosersSide side) {
    Infos kept;
    // The order of the two lists matters: the first match, real-time if there is one, supplies the
    // top count for both.
    for (const Infos* list : {&realTime, &historical}) {
        for (const auto& info : *list) {
            if (info && info->algorithmName == choices.algorithmName &&
                choices.checkedExchanges.contains(info->mdExchangeName) &&
                info->timeRange == choices.timeRange) {
                kept.push_back(info);
            }
        }
    }
    if (kept.empty()) {
        return kept;
    }
    const std::int64_t top = kept.front()->algorithmTop;
    // Testing for a count below 1 first keeps a zero from emptying the list. With a count of 10,
    // ten rows return unsorted in delivered order, while eleven are sorted and lose the last.
    if (top < 1 || kept.size() <= static_cast<std::size_t>(top)) {
        return kept;
    }
    const auto change = [](const std::shared_ptr<const AlgorithmInfo>& info) {
        return info->changeInPercent.value_or(0.0);
    };
    if (side == GainersLosersSide::gainers) {
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const auto& a, const auto& b) { return change(a) > change(b); });
    } else {
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const auto& a, const auto& b) { return change(a) < change(b); });
    }
    kept.resize(static_cast<std::size_t>(top));
    return kept;
}

std::vector<AlgorithmTimeRange> offeredTimeRanges(const Availables& realTime, const Availables& historical,
                                                  const std::string& name) {
    const auto named = [&name](const auto& record) { return record && record->name == name; };
    const bool hasRealTime = std::any_of(realTime.begin(), realTime.end(), named);
    const bool hasHistorical = std::any_of(historical.begin(), historical.end(), named);
    std::vector<AlgorithmTimeRange> ranges;
    if (!hasHistorical) {
        return ranges;
    }
    if (hasRealTime) {
        ranges.push_back(AlgorithmTimeRange::intraday());
    }
    for (const auto& record : historical) {
        if (!named(record)) {
            continue;
        }
        for (const AlgorithmTimeRange& range : record->timeRanges) {
            // Also keeps the intraday range from appearing twice when a historical record lists it
            // too.
            if (std::find(ranges.begin(), ranges.end(), range) == ranges.end()) {
                ranges.push_back(range);
            }
        }
    }
    return ranges;
}

} // namespace quantelo::gainersLosersRows
