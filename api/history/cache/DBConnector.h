#pragma once

#include "history/cache/HistoryFilesSavingMaster.h"
#include "history/cache/IDBWrapper.h"
#include "protocol/SymbolID.h"

#include <memory>
#include <string>

namespace quantelo {

// The history loader's way to the disk cache of one series: a file cache, or
// with noCache one that stores nothing (history the server aggregates).
class DBConnector {
public:
    // `savingMaster` defaults to the shared History folder.
    DBConnector(const SymbolID& symbolID, std::int64_t period, QuoteBarType historyType,
                const std::string& prefix, bool noCache,
                std::shared_ptr<HistoryFilesSavingMaster> savingMaster = nullptr);

    IDBWrapper& dbWrapper() { return *dbWrapper_; }

    std::int64_t lastHistoryChangeSequenceNumber() const {
        return dbWrapper_->lastHistoryChangeSequenceNumber();
    }
    void setLastHistoryChangeSequenceNumber(std::int64_t number) {
        dbWrapper_->setLastHistoryChangeSequenceNumber(number);
    }

    // Stores a server answer for `interval`. When the interval ends after
    // `now` the last bar may still be forming: the bars of the last bar time
    // are dropped and the interval ends at that time.
    void saveBars(const BarRecords& bars, HistoryRequestedInterval interval, std::int64_t now);

private:
    std::unique_ptr<IDBWrapper> dbWrapper_;
};

} // namespace quantelo
