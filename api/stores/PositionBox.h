#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/numbers/Decimal.h"
#include "platform/QueueChecker.h"
#include "protocol/KXPanelId.h"
#include "protocol/SymbolID.h"
#include "session/stores/SessionStores.h"
#include "stores/MarketOperationExecutor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class NotificationCenter;

class DataCache;
class TradingContext;
class IOrderQuoteListeners;
class OrderBox;
class Position;
class PositionMessage;
class ServerRequests;
class SymbolInfo;

// The store of open positions. Position messages become Position records in
// the cache the store was made with (the setup cache of a logon): every
// position in allPositionDictionary, the main ones also in
// positionsDictionary, sub-positions under their super position. Main
// positions feed the net balance of their tradable and product type.
//
// Every change is a copy of the record published whole: a record handed out
// never changes. The order store republishes a position when it ties a
// stop-loss or take-profit order to it; both stores start from the record
// published at that moment, so neither overwrites the other's newer one.
//
// The store is also the entry of the position actions: close (one, a list, a
// filtered set), reverse, protective orders, product type and exercise. A
// refused action is written to the event log as an error; every request is
// written to the event log before it is sent.
//
// Notifications (object: the position as shared_ptr<const Position>, or
// nothing): "POSITION_ADD", "SOUND_POSITION_OPENED", "POSITION_CHANGE",
// "SOUND_CLOSE_POSITION", "POSITION_REMOVE", "POSITION_ACTION_INNER_REFUSE".
//
// Threads: messages and balances on "trade_queue", the only writer; actions
// and look-ups on any thread (they read published records).
class PositionBox final : public IPositionBox, public IPositionActions {
public:
    struct Dependencies {
        // The centre its notifications go to (the session's); none: it posts nothing.
        std::shared_ptr<NotificationCenter> notifications;
        // The cache the messages are applied to.
        std::shared_ptr<DataCache> setupCache;
        // What the trading checks read of the session; none: the context of
        // no session (not connected).
        std::shared_ptr<const TradingContext> trading;
        // The cache the application reads; the setup cache when not given.
        std::function<std::shared_ptr<DataCache>()> dataCache;
        // The request senders; nullptr (or no source) sends nothing.
        std::function<std::shared_ptr<ServerRequests>()> server;
        std::function<std::shared_ptr<IEventLogBox>()> eventLog;
        // Where protective orders go.
        std::function<std::shared_ptr<OrderBox>()> orderBox;
        // Each position follows the quotes of its instrument, and of the
        // underlier of an option, while it is open (registered by position id).
        std::shared_ptr<IOrderQuoteListeners> quoteListeners;
        std::shared_ptr<IOrderQuoteListeners> underlierQuoteListeners;
        // The session's error report: one line per message that cannot be
        // placed or valued.
        std::function<void(const std::string&)> reportError;
    };

    explicit PositionBox(Dependencies dependencies);
    ~PositionBox() override;
    PositionBox(const PositionBox&) = delete;
    PositionBox& operator=(const PositionBox&) = delete;

    // --- Messages (on "trade_queue") ---

    // Applies one position message; `live` is false for the transfer's
    // positions (no opening sound, no exercise event). Amount 0 closes.
    void applyPositionMessage(const std::shared_ptr<const PositionMessage>& message, bool live) override;
    // The server closed the position: positionClosed().
    void removePosition(std::int64_t positionID) override;
    void positionClosed(std::int64_t positionID);
    // Recomputes every net balance over the positions published now.
    void recalculateBalances();

    // --- Actions (IPositionActions; any thread) ---

    // The answer handlers of the actions run once per request with its
    // first answer (TradeAnswer); a refusal of the library's own check
    // answers at once, on the caller's thread.
    std::optional<std::string> closePosition(const Position& position) override;
    // The positions passing the filter (all without one) leave in one
    // request per account; refused ones are logged and skipped. Each
    // position sent or refused gets its answer by its position id: those of
    // one account's request share that request's answer.
    void closePositions(const std::vector<Position>& positions,
                        const std::function<bool(const Position&)>& filter,
                        TradeAnswersHandler answers = {}) override;
    // The answer is the first refusal among the requests the change takes,
    // else the acceptance (or time-out) once all of them have answered; a
    // change that asks for nothing, or of a position no longer cached, is
    // refused.
    void modifyPosition(const Position& edited, TradeAnswerHandler answer = {}) override;
    // Refused and logged when the library's exercise check refuses.
    void exercisePosition(const Position& position, TradeAnswerHandler answer = {}) override;

    // The main positions of the setup cache passing the predicate; with a
    // panel, the copies that go out carry it.
    void closePositionsWhere(const std::function<bool(const Position&)>& predicate,
                             std::optional<KXPanelId> panel = std::nullopt, TradeAnswersHandler answers = {});
    void reversePositionsWhere(const std::function<bool(const Position&)>& predicate,
                               std::optional<KXPanelId> panel = std::nullopt);
    void closeProfitablePositions(std::optional<KXPanelId> panel = std::nullopt);
    void closeLosingPositions(std::optional<KXPanelId> panel = std::nullopt);
    void closeShortPositions(std::optional<KXPanelId> panel = std::nullopt);
    void closeLongPositions(std::optional<KXPanelId> panel = std::nullopt);
    void closePositionsForSymbol(const SymbolID& symbolID, std::optional<KXPanelId> panel = std::nullopt);
    void closePositionsForAccount(std::int64_t accountID, std::optional<KXPanelId> panel = std::nullopt);
    void reversePositionsForSymbol(const SymbolID& symbolID, std::optional<KXPanelId> panel = std::nullopt);
    void reversePositionsForAccount(std::int64_t accountID, std::optional<KXPanelId> panel = std::nullopt);
    // Of the listed positions, those of the side or result, stamped with the
    // panel.
    void closeLongPositionsFrom(const std::vector<Position>& positions, KXPanelId panel);
    void closeShortPositionsFrom(const std::vector<Position>& positions, KXPanelId panel);
    void closeLosingPositionsFrom(const std::vector<Position>& positions, KXPanelId panel);
    void closeProfitablePositionsFrom(const std::vector<Position>& positions, KXPanelId panel);

    // Reverses the position when it may be closed and reversed; answers the
    // refusal text, none when sent.
    std::optional<std::string> reversePosition(const Position& position, TradeAnswerHandler answer = {});
    void reversePositions(const std::vector<Position>& positions,
                          const std::function<bool(const Position&)>& filter = {},
                          TradeAnswersHandler answers = {});
    // Cancels, places or replaces the stop-loss and take-profit orders the
    // edited copy asks for; "POSITION_ACTION_INNER_REFUSE" when nothing
    // changes. Answers the number of requests sent, each of which answers
    // through `answer`.
    int applyProtectiveOrders(const Position& edited, const Position& stored,
                              const TradeAnswerHandler& answer = {});
    bool canModifyPosition(const Position& position, bool logRefusal);

    // --- Look-ups of the depth panels (any thread; the session's cache) ---

    // The net quantity of the account's main positions in the symbol's
    // tradable on its route: buys count positive, sells negative. None
    // without a symbol or when the net is 0; NaN when a quantity is unknown.
    std::optional<Decimal> netPositionAmount(std::int64_t accountID, const SymbolInfo* symbol) const;
    // The quantity of the account's latest main position in the symbol (for
    // a one-position instrument: of the account's first position in it).
    std::optional<Decimal> positionsForInstrument(std::int64_t accountID, const SymbolInfo* symbol) const;
    // The main positions in the tradable on the route, by position id.
    std::vector<std::shared_ptr<const Position>> positionsForSymbol(const SymbolID& symbolID) const;

    // The record published now: the main one, else the sub-position.
    static std::shared_ptr<const Position> storedPosition(const DataCache& cache, std::int64_t positionID);
    // Publishes the record in allPositionDictionary, a main one also in
    // positionsDictionary, and a sub-position also in its super position's
    // list. On "trade_queue".
    static void publish(DataCache& cache, const std::shared_ptr<const Position>& position);
    // The positions from `superID` up its chain of super positions when that
    // chain leads back to `positionID` (a loop were it its super position);
    // empty otherwise.
    static std::vector<std::int64_t> superChainBackTo(const DataCache& cache, std::int64_t positionID,
                                                      std::int64_t superID);

private:
    // The product type change of the edited position.
    void sendProductType(const Position& edited, const TradeAnswerHandler& answer);
    struct Row;
    struct Rows;

    std::shared_ptr<DataCache> dataCache() const;
    std::shared_ptr<ServerRequests> server() const;
    std::shared_ptr<IEventLogBox> eventLog() const;
    void logError(const std::string& text) const;
    void report(const std::string& line) const;
    std::vector<Position> mainPositionsOfSetupCache() const;
    void follow(const Position& position, const SymbolInfo* symbol) const;
    void unfollow(const Position& position) const;
    void addToBalance(const std::shared_ptr<const Position>& position) const;
    void removeFromBalance(const Position& position) const;
    // The compact rows of the cache's main positions, remade when they changed.
    std::shared_ptr<const Rows> rowsOf(const std::shared_ptr<DataCache>& cache) const;

    Dependencies deps_;
    mutable Mutex rowsMutex_;
    mutable std::shared_ptr<const Rows> rows_ GUARDED_BY(rowsMutex_);
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
