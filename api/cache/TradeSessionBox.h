#pragma once

#include "platform/QueueChecker.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

class NotificationCenter;

class DataCache;
struct HolidaysGroup;
class SymbolInfo;
class TradeInstrumentMessage;
class TradeSessionMessage;
class TradeSessionStatusMessage;
class TradeSessionSwitchMessage;
struct TradeSession;
struct TradeSessionHoliday;
struct TradeSessionPeriod;
struct TradeSessionPeriodGroup;

// The trading-session store: turns the server's trading-session messages into
// the sessions, statuses and per-symbol session state of the cache it was made
// with. It keeps nothing of its own. Sessions and statuses are built as new
// records from the published ones and published whole; a symbol whose status
// or exchange session name changes is published again as a changed copy.
//
// Notifications, all on the main queue: "SESSION_UPDATE" (with the session)
// and "SOUND_SESSION_UPDATE" for updates of a known session, the latter only
// when the current period enters a main period; "SESSION_STATUS_UPDATE" (with
// the status) when asked to notify; "TRADE_INSTRUMENT_UPDATE" (with the
// tradable id as a Decimal) always; "TRADE_SESSION_SWITCH" (with the session id
// as a Decimal) when the session has symbols.
//
// Runs on "trade_queue" like every store.
class TradeSessionBox {
public:
    // Its notifications go to `notifications` (none: it posts nothing).
    explicit TradeSessionBox(std::shared_ptr<DataCache> cache,
                             std::shared_ptr<NotificationCenter> notifications = nullptr);

    void applyTradeSession(const TradeSessionMessage& message);
    // `notify` is the session's finishLoading: nothing is posted during the transfer.
    void applyTradeSessionStatus(const TradeSessionStatusMessage& message, bool notify);
    void applyTradeInstrument(const TradeInstrumentMessage& message);
    void applyTradeSessionSwitch(const TradeSessionSwitchMessage& message);

    static std::shared_ptr<const TradeSessionPeriod>
    makeTradeSessionPeriod(const TradeSessionPeriodGroup& group);
    // Publishes the symbols in the cache's symbol indexes with a new session
    // status (copies that keep their live-quote slots).
    static void republishSessionStatus(DataCache& cache,
                                       const std::vector<std::shared_ptr<const SymbolInfo>>& symbols,
                                       std::int64_t tradeSessionStatusID);
    static std::shared_ptr<TradeSessionHoliday> makeTradeSessionHoliday(const HolidaysGroup& group);
    // Sets the start and end markers of the trading day and of the main session
    // from the periods, in order; an empty list changes nothing.
    static void updateMarkerPeriods(TradeSession& session);
    static void updateMarkerPeriods(TradeSessionHoliday& holiday);

private:
    const std::shared_ptr<DataCache> cache_;
    const std::shared_ptr<NotificationCenter> notifications_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
