/*
 * Narrows one side's rows in two stages: a filter by exchange and checked instruments, then a
 * ranked cut that runs only when more rows remain than the limit.
 */
#include "info/scanners/HighLowRows.h"

#include "cache/AlgorithmSymbol.h"

#include <algorithm>

namespace quantelo::highLowRows {

Infos keptRows(const Infos& rows, const HighLowChoices& choices,
               const std::set<std::string>& selectedExchanges, HighLowSide side, const DataCache* cache) {
    Infos kept;
    kept.reserve(rows.size());
    for (const auto& row : rows) {
        if (!row || !selectedExchanges.contains(row->mdExchangeName)) {
            continue;
        }
        if (const auto& checked = choices.checkedSymbolIDs) {
            const bool listed = checked->contains(row->infoSymbolID) ||
                                (cache != nullptr && checked->contains(algorithmSymbolID(*row, *cache)));
            if (!listed) {
                continue;
            }
        }
        kept.push_back(row);
    }
    const std::size_t limit = choices.limit(side);
    if (kept.size() <= limit) {
        return kept;
    }
    // For a limit of 2 and priorities 5, 9, 5 this keeps the 9 and the earlier 5; an unstable sort
    // could let either 5 survive the cut.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a->priority > b->priority; });
    kept.resize(limit);
    return kept;
}

} // namespace quantelo::highLowRows
