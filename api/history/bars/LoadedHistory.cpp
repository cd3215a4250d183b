/*
 * Builds a loaded history either from two sides joined by rows or from one side alone.
 */
#include "history/bars/LoadedHistory.h"

#include <cassert>

namespace quantelo {

LoadedHistory::LoadedHistory(BarRecords info, BarRecords askInfo, std::vector<Row> rows)
    : info_(std::move(info)), askInfo_(std::move(askInfo)), rows_(std::move(rows)) {
#ifndef NDEBUG
    // Only upper bounds are checked, since -1 marks an absent side.
    for (const auto& row : rows_)
        assert(row.info < static_cast<std::int64_t>(info_.size()) &&
               row.askInfo < static_cast<std::int64_t>(askInfo_.size()) &&
               "a row of loaded history names a record it does not hold");
#endif
}

LoadedHistory LoadedHistory::oneSide(BarRecords bars, bool intoAsk) {
    LoadedHistory history;
    // No rows are built: the layout makes index 5 mean record 5.
    history.layout_ = intoAsk ? Layout::askOnly : Layout::infoOnly;
    (intoAsk ? history.askInfo_ : history.info_) = std::move(bars);
    return history;
}

} // namespace quantelo
