#include "history/bars/LoadedHistory.h"

#include <stdexcept>

namespace quantelo {

LoadedHistory::LoadedHistory(BarRecords info, BarRecords askInfo, std::vector<Row> rows)
    : info_(std::move(info)), askInfo_(std::move(askInfo)), rows_(std::move(rows)) {
    for (const auto& row : rows_)
        if (row.info >= static_cast<std::int64_t>(info_.size()) ||
            row.askInfo >= static_cast<std::int64_t>(askInfo_.size()))
            throw std::out_of_range("a row of loaded history names a record it does not hold");
}

LoadedHistory LoadedHistory::oneSide(BarRecords bars, bool intoAsk) {
    if (bars.size() > static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("too many bars for one history load");
    std::vector<Row> rows(bars.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        (intoAsk ? rows[i].askInfo : rows[i].info) = static_cast<std::int32_t>(i);
    LoadedHistory history;
    history.rows_ = std::move(rows);
    (intoAsk ? history.askInfo_ : history.info_) = std::move(bars);
    return history;
}

} // namespace quantelo
