/*
 * Chooses the cache behind one series and trims a server answer before it is stored.
 */
#include "history/cache/DBConnector.h"

#include "history/cache/CapWrapper.h"
#include "history/cache/FileSavingWrapper.h"

namespace quantelo {

DBConnector::DBConnector(const SymbolID& symbolID, std::int64_t period, QuoteBarType historyType,
                         const std::string& prefix, bool noCache,
                         std::shared_ptr<HistoryFilesSavingMaster> savingMaster) {
    if (noCache) {
        dbWrapper_ = std::make_unique<CapWrapper>();
        return;
    }
    dbWrapper_ = std::make_unique<FileSavingWrapper>(symbolID, period, historyType, prefix,
                                                     savingMaster ? std::move(savingMaster)
                                                                  : HistoryFilesSavingMaster::shared());
}

void DBConnector::saveBars(const BarRecords& bars, HistoryRequestedInterval interval, std::int64_t now) {
    std::int64_t end = interval.to;
    std::size_t keep = bars.size();
    if (interval.to > now && !bars.empty()) {
        end = bars.leftTime(keep - 1);
        // Several ticks can share the last time, and all of them go: with times 10, 20, 30, 30, an
        // end of 40 and now at 35, two bars are kept for an interval ending at 30.
        while (keep > 0 && bars.leftTime(keep - 1) == end)
            --keep;
    }
    // An empty answer, or one trimmed to nothing, leaves the cache and its intervals unchanged.
    if (keep == 0)
        return;
    dbWrapper_->save(bars, keep, {interval.from, end});
}

} // namespace quantelo
