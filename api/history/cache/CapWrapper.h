#pragma once

#include "history/cache/IDBWrapper.h"

#include <string>

namespace quantelo {

// The cache of history that is never kept on disk (what the server
// aggregates itself): stores nothing, reads nothing.
class CapWrapper final : public IDBWrapper {
public:
    using IDBWrapper::save;

    std::string id;

    void clearAll() override {}
    std::vector<HistoryRequestedInterval> cachedIntervals() const override { return {}; }
    BarRecords readBars(std::int64_t, std::int64_t) override { return {}; }
    void save(const BarRecords&, std::size_t, HistoryRequestedInterval) override {}
    void setLastHistoryChangeSequenceNumber(std::int64_t) override {}
    std::int64_t lastHistoryChangeSequenceNumber() const override { return -1; }
};

} // namespace quantelo
