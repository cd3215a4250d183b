#pragma once

// The figures of the aggressor balance panel: per broker (a trade source of
// the instrument's quote route) the quantity and money it bought and sold
// of one instrument over the loaded period and the live trades since, the
// share of all traded money, the chart's lines, and the colour pool of the
// checked brokers.
//
// Three threads meet here: history results on the library's history queue,
// live trades on the panel's "AggressorQueue", and the main thread for the
// rest. One re-entrant lock, lockObject, guards all of it; the data table,
// the diagrams and the chart read the figures holding it. Nothing that
// holds it waits for the main thread.

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "info/aggressor/AggressorTrade.h"
#include "info/aggressor/ColorHolder.h"
#include "instruments/SourceInfo.h"
#include "market/superdom/AggressorObject.h"
#include "protocol/SymbolID.h"

#include <QColor>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class LoadedHistory;
class Level3QuoteMessage;
class Quote;
class SimpleQtyTimeStore;
class SymbolInfo;

// The source directory of the session: a quote route's source by id or by
// external id; none when the route or the source is unknown. Any thread.
struct AggressorSources {
    std::function<std::optional<SourceInfo>(std::int32_t quoteRouteID, std::int16_t id)> byID;
    std::function<std::optional<SourceInfo>(std::int32_t quoteRouteID, const std::string& extID)> byExtID;
};

class AggressorCalculation {
public:
    using Objects = std::map<std::int16_t, std::shared_ptr<AggressorObject>>;

    explicit AggressorCalculation(AggressorSources sources = {});
    ~AggressorCalculation();

    mutable RecursiveMutex lockObject;

    // ---- Which trade types count (the panel's settings).
    bool allowStandard GUARDED_BY(lockObject) = true;
    bool allowAuction GUARDED_BY(lockObject) = true;
    bool allowCrosstrade GUARDED_BY(lockObject) = true;
    bool allowRLP GUARDED_BY(lockObject) = true;

    // ---- The figures of the current load.
    double volumeSum GUARDED_BY(lockObject) = 0;
    Objects aggressorObjects GUARDED_BY(lockObject);
    // External ids of the checked brokers; kept across loads and restarts.
    std::set<std::string> selectedObjects GUARDED_BY(lockObject);
    std::vector<ColorHolder> defalutColors GUARDED_BY(lockObject);

    // ---- The trading day: its start (0 when unknown), the day before, and
    // whether the counted trades reached the day.
    std::int64_t startOfSession GUARDED_BY(lockObject) = 0;
    std::int64_t prevDay GUARDED_BY(lockObject) = 0;
    bool containCurrentDayData GUARDED_BY(lockObject) = false;

    // Live trades came since the views were last refreshed.
    std::atomic<bool> needUpdate{false};
    // The id of the latest history request; other answers are dropped.
    std::atomic<std::int64_t> lastRequestID{0};

    // Called, holding the lock, when the first trade of the current trading
    // day restarts the chart; it must not wait for another thread.
    std::function<void()> onDaySwitch;

    // The chart's store; read and written holding the lock.
    SimpleQtyTimeStore& chart() REQUIRES(lockObject) { return *chart_; }

    // ---- Main thread
    void setSymbol(std::shared_ptr<const SymbolInfo> symbol);
    std::shared_ptr<const SymbolInfo> symbol() const;
    // The selected instrument's id; any thread, without the lock.
    std::optional<SymbolID> symbolID() const;
    // A new trading day start: the day before is one day earlier.
    void setSessionStart(std::int64_t start);
    // A new load: the figures and the chart emptied, `requestID` the one
    // whose answer counts.
    void beginLoad(std::int64_t requestID);
    void recalculatePercents();
    // The colour pool: the thirty colours in order.
    void buildDefaultColors(const std::vector<QColor>& colors);
    // The colour that lists the broker, else the least used one (the
    // earliest of those), which then lists it; white without a pool.
    QColor colorForBroker(const std::string& extID);
    void releaseColorForBroker(const std::string& extID);
    // Records a check or an uncheck.
    void updateSelectedBroker(bool checked, const std::string& extID);
    // Copies of the checked brokers' objects, in key order.
    std::vector<AggressorObject> checkedObjects() const;

    // ---- History queue
    // Counts a loaded history; false, nothing changed, when the request was
    // superseded or no instrument is chosen. The checked brokers the source
    // directory knows are made first, checked and coloured.
    bool countHistory(std::int64_t requestID, const LoadedHistory& history);

    // ---- "AggressorQueue"
    // Counts one live trade and marks the views for the next refresh.
    void countLiveTrade(const AggressorTrade& trade);
    // The trade a level 3 message describes, the instrument's last trade
    // filling in what it lacks; no type counts as a buy.
    static AggressorTrade liveTrade(const Quote& quote, const Level3QuoteMessage& message);

    // One trade; the caller holds the lock. Inline: a history load runs it a
    // million times.
    void processTrade(std::int16_t buyer, std::int16_t seller, std::int64_t time, TradeOperation type,
                      double price, double size) REQUIRES(lockObject) {
        if (!symbol_ || !counts(type)) {
            return;
        }
        const double value = price * size;
        volumeSum += value;
        if (!containCurrentDayData && startOfSession < time) {
            switchDay();
        }
        const bool charted = (containCurrentDayData ? startOfSession : prevDay) < time;
        if (buyer != -1) {
            AggressorObject& object = objectFor(buyer);
            object.buyerQty += size;
            object.buyerPriceToSizeSum += value;
            if (charted) {
                addChartPoint(buyer, time, buyer == seller ? 0 : size);
            }
        }
        if (seller != -1) {
            AggressorObject& object = objectFor(seller);
            object.sellerQty += size;
            object.sellerPriceToSizeSum += value;
            if (charted && seller != buyer) {
                addChartPoint(seller, time, -size);
            }
        }
    }

private:
    bool counts(TradeOperation type) const REQUIRES(lockObject) {
        switch (type) {
        case TradeOperation::buy:
        case TradeOperation::sell: return allowStandard;
        case TradeOperation::auction: return allowAuction;
        case TradeOperation::crossTrade: return allowCrosstrade;
        case TradeOperation::RLP: return allowRLP;
        case TradeOperation::null: return false;
        }
        return false;
    }
    AggressorObject& objectFor(std::int16_t id) REQUIRES(lockObject) {
        const auto found = aggressorObjects.find(id);
        return found != aggressorObjects.end() ? *found->second : newObject(id);
    }
    // A broker seen first in this load, named from the source directory.
    AggressorObject& newObject(std::int16_t id) REQUIRES(lockObject);
    // The first trade of the current trading day: the chart starts again.
    void switchDay() REQUIRES(lockObject);
    void addChartPoint(std::int16_t lineID, std::int64_t time, double delta) REQUIRES(lockObject);

    const AggressorSources sources_;
    std::shared_ptr<const SymbolInfo> symbol_ GUARDED_BY(lockObject);
    // The quote route of the symbol's route; 0 without one.
    std::int32_t quoteRouteID_ GUARDED_BY(lockObject) = 0;
    const std::unique_ptr<SimpleQtyTimeStore> chart_ PT_GUARDED_BY(lockObject);
    mutable Mutex symbolIDMutex_;
    std::optional<SymbolID> symbolID_ GUARDED_BY(symbolIDMutex_);
};

} // namespace quantelo
