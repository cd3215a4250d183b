#pragma once

#include "accounts/AssetAccount.h"
#include "foundation/numbers/Decimal.h"
#include "platform/QueueChecker.h"
#include "protocol/AccountEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"
#include "session/stores/SessionStores.h"
#include "stores/TradeAnswer.h"
#include "trading/Trade.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo {

class NotificationCenter;

struct Account;
class CheckMarginResponse;
class DataCache;
class TradingContext;
class EventItem;
class MarketOperationExecutor;
class Order;
class OrderMessage;
class ServerRequests;
class ReportTableMessage;
class SymbolInfo;

// What the order store writes into the event log.
class IOrderEventLog {
public:
    // Request kinds of addOrderRequestEvent.
    static constexpr int kPlace = 0;
    static constexpr int kModify = 1;
    static constexpr int kCancel = 2;

    virtual ~IOrderEventLog() = default;
    // A request about to be sent.
    virtual void addOrderRequestEvent(const Order& order, int kind) = 0;
    // A live report of the order; `previousAmount` is its quantity before the
    // report.
    virtual void addOrderEvent(const Order& order, const Decimal& previousAmount) = 0;
    // A refusal: an entry titled "Error" with the text.
    virtual void addErrorEvent(const std::string& text) = 0;
};

// Working orders follow the quotes of their instrument while they are cached.
class IOrderQuoteListeners {
public:
    virtual ~IOrderQuoteListeners() = default;
    // Level 1 and idbm, then level 3.
    virtual void registerOrder(std::int64_t orderID, const SymbolID& symbolID) = 0;
    virtual void unregisterOrder(std::int64_t orderID, const SymbolID& symbolID) = 0;
};

// The store of orders: applies the server's order messages to the cache's
// working orders and latest operations, posts what changed on the main queue,
// and turns the views' decisions into requests.
//
// Cached orders are published whole: a message updates a copy, which then
// replaces the cached order, so observers on the main queue read records that
// no later message changes.
//
// Notifications (object: the order as shared_ptr<const Order>, or nothing):
// "ORDER_ADD", "ORDER_CHANGE", "ORDER_FILLED", "ORDER_REMOVED",
// "ORDER_ACTIVATED", "SOUND_ORDER", "OPERATION_CHANGE", "POSITION_CHANGE"
// (a shared_ptr<const Position>) and "ORDER_ACTION_INNER_REFUSE".
class OrderBox final : public IOrderBox {
public:
    struct Dependencies {
        // The centre its notifications go to (the session's); none: it posts nothing.
        std::shared_ptr<NotificationCenter> notifications;
        // The cache the messages are applied to (the setup cache of the logon).
        std::shared_ptr<DataCache> setupCache;
        // What the trading checks read of the session; none: the context of
        // no session (not connected).
        std::shared_ptr<const TradingContext> trading;
        // The cache the application reads; the setup cache when not given.
        std::function<std::shared_ptr<DataCache>()> dataCache;
        // The request senders; nullptr (or no source) sends nothing.
        std::function<std::shared_ptr<ServerRequests>()> server;
        std::shared_ptr<IOrderEventLog> eventLog;
        std::shared_ptr<IOrderQuoteListeners> quoteListeners;
        // Whether the initial transfer has been applied; false when not given.
        std::function<bool()> finishLoading;
        // The session\'s error report: one line per dropped message; report rows
        // that cannot be read are counted there.
        std::function<void(const std::string&)> reportError;
    };

    explicit OrderBox(Dependencies dependencies);
    ~OrderBox() override;
    OrderBox(OrderBox&&) noexcept;
    OrderBox& operator=(OrderBox&&) noexcept;

    // --- Order messages (on the trade queue) ---

    void applyOrderMessage(const std::shared_ptr<const OrderMessage>& message, bool live) override;
    void applyOperationUpdate(const std::shared_ptr<const OrderMessage>& message) override;
    // Turns the message into a new Trade, stores it under its trade id
    // (replacing a stored one) and posts "ADD_TRADE" (object: the trade as
    // shared_ptr<const Trade>). Once the transfer has been applied, a buy or
    // sell of a new trade id moves the traded quantity of the account's asset
    // balance when the balance's trading mode matches the product type. A
    // message without symbol id or account, or for an unknown instrument or
    // account, is dropped with one line in the error report.
    void applyTradeMessage(const std::shared_ptr<const TradeMessage>& message) override;

    // Copies the message into the order (Order::update) with the account and
    // symbol it names, and posts "ORDER_ACTIVATED" when it activates the order.
    void updateOrder(Order& order, const OrderMessage& message) const;
    // Ties a closing order to its position as its stop-loss or take-profit
    // order while it works, and unties it once it is done.
    void linkClosingOrderToPosition(const Order& order) const;

    // The number of the account's cached orders on known instruments; on a
    // multi-asset account only those spending the asset (a buy spends the
    // instrument's quote asset, a sell its base asset). Any thread.
    int countOrdersForAsset(std::int64_t accountID, std::int64_t assetID, AccountType accountType) const;

    // Stop-loss and take-profit orders waiting by key. The box keeps them for
    // whoever fills them; it never reads them itself. Any thread; reads are
    // copies.
    using WaitingOrders = std::map<std::int64_t, Order>;
    WaitingOrders SLWaitingOrders() const;
    void setSLWaitingOrders(WaitingOrders orders);
    void modifySLWaitingOrders(const std::function<void(WaitingOrders&)>& change);
    WaitingOrders TPWaitingOrders() const;
    void setTPWaitingOrders(WaitingOrders orders);
    void modifyTPWaitingOrders(const std::function<void(WaitingOrders&)>& change);

    // --- Actions ---

    // Each action below runs its answer handler once with the request's
    // first answer (see TradeAnswer); a refusal of the library's own check
    // answers at once, on the caller's thread.

    // An order whose price would go out as no number (a market order priced
    // from a side without a finite price, a limit or stop without its price)
    // is refused and logged: the server would read it as a price of nothing.
    void placeOrder(Order order, TradeAnswerHandler answer = {});
    // `order` is the modified copy of a working order with its id; a working
    // order that is no longer cached posts "ORDER_ACTION_INNER_REFUSE" (and
    // answers with a refusal).
    void replaceOrder(const Order& order, TradeAnswerHandler answer = {});
    // An order the cache no longer holds (filled, cancelled or refused since
    // its row was drawn) is refused as no longer working: nothing is sent.
    std::optional<std::string> executeAtMarket(const Order& order, TradeAnswerHandler answer = {});
    std::optional<std::string> cancelOrder(const Order& order, TradeAnswerHandler answer = {});
    // The price field the order would send that is no finite number; none
    // when every price it sends is one.
    static std::optional<std::string> nonFinitePriceRefusal(const Order& order);
    using OrderFilter = std::function<bool(Order&)>;
    // Cancels in list order; an order bound to another one (boundToOrderID
    // 1 or more) puts that one into the skipped set, refused or not. The
    // answers come by order id, one for each order not filtered out or
    // skipped.
    void cancelOrderList(const std::vector<Order>& orders, const OrderFilter& filter = {},
                         TradeAnswersHandler answers = {});
    // cancelOrderList over the setup cache's orders.
    void cancelMatchingOrders(const OrderFilter& filter = {}, TradeAnswersHandler answers = {});
    void cancelBuyOrders(std::optional<KXPanelId> panel = std::nullopt);
    void cancelSellOrders(std::optional<KXPanelId> panel = std::nullopt);
    void cancelLimitOrders(std::optional<KXPanelId> panel = std::nullopt);
    void cancelStopOrders(std::optional<KXPanelId> panel = std::nullopt);
    void cancelDayOrders(std::optional<KXPanelId> panel = std::nullopt);
    void cancelGTCOrders(std::optional<KXPanelId> panel = std::nullopt);
    void cancelInstrumentOrders(const SymbolID& symbolID, std::optional<KXPanelId> panel = std::nullopt);
    void executeAtMarketMatching(const OrderFilter& filter = {});
    void executeAtMarketList(const std::vector<Order>& orders, const OrderFilter& filter = {});
    bool canModifyOrder(const Order& order, bool showError);
    bool isRepeatOfLastSentOrder(std::int64_t seconds, const Order& order) const;
    // A list holding one blank entry of type create, dated now.
    std::vector<std::shared_ptr<const EventItem>> blankCreateEvents() const;
    // Asks the server for the margin the order would take, on the trade
    // connection of its account. The completion runs on "trade_queue" with
    // the answer; without a server, a connection or an answer of that type it
    // never runs.
    void checkMargin(const Order& order,
                     std::function<void(const std::shared_ptr<CheckMarginResponse>& response)> completion);

    // The price `offset` ticks away from `price`: above it for a buy, below
    // it for any other side. NaN in gives NaN out.
    static Decimal priceFromTickOffset(const Decimal& price, const Decimal& offset, MarketOperationType side,
                                       const SymbolInfo& symbol);
    static double priceValueFromTickOffset(MarketOperationType side, const SymbolInfo& symbol, double price,
                                           double offset);

    // The cached orders of the side on the symbol's instrument and route and
    // the account that lie nearest to the symbol's last price (all of them
    // when the first has no price).
    static std::vector<std::shared_ptr<const Order>> ordersNearestLastPrice(const DataCache& cache,
                                                                            MarketOperationType side,
                                                                            const SymbolInfo* symbol,
                                                                            const Account* account);

    // --- Report tables (any thread; they only read the setup cache) ---

    // The trades report's rows as trades, last row first, then sorted by time
    // (equal times keep that order). A row of an unknown account or without a
    // readable tradable id is skipped; skipped rows are counted in one line of
    // the error report. An instrument the cache does not know gets a
    // placeholder symbol from the row's columns.
    std::vector<Trade> tradesFromReport(const ReportTableMessage& report) const;
    // The orders-history report's rows as orders, last row first; skipped
    // rows as for trades.
    std::vector<Order> ordersFromReport(const ReportTableMessage& report) const;

    // A symbol for an instrument the terminal does not know: tick size from
    // the decimals of the price text, lot step from those of the quantity text.
    static std::shared_ptr<const SymbolInfo>
    reportSymbolInfo(const std::string& instrumentName, const std::string& priceText,
                     const std::string& quantityText, const std::optional<SymbolID>& symbolID,
                     const std::string& instrumentTypeText, const std::string& exchange,
                     const std::string& strikeText, const std::string& description,
                     const std::string& dayText, const std::string& monthText, const std::string& yearText);
    // "1500.25 EUR" with the currency's symbol (or code) and the number's
    // decimals; any other text with the number locale's decimal separator.
    static std::string reportQuantityText(const std::string& text);
    static ProductType productTypeFromReport(std::string_view text);
    // The order type and whether the order opens a position.
    static std::pair<OrderType, bool> orderTypeFromReport(std::string_view text);
    static OrderStatus orderStatusFromReport(std::string_view text);
    static OrderValidity validityFromReport(std::string_view text);
    static std::string keepCharacters(const std::string& text, const std::string& characters);
    // Stable: equal times keep their order.
    static void sortTradesByCreatedDate(std::vector<Trade>& trades);

    // The order of the account on the symbol's instrument and route reported
    // last (latest timestamp; the first of equal ones); none without a symbol
    // id or a match.
    static std::shared_ptr<const Order> lastReportedOrder(const DataCache& cache, std::int64_t accountID,
                                                          const std::optional<SymbolID>& symbolID);
    // The hot key: cancels lastReportedOrder() of the session's data cache
    // through the executor; its answer by the order's id, when asked.
    void cancelLastOrder(const MarketOperationExecutor& executor, std::int64_t accountID,
                         const std::optional<SymbolID>& symbolID, TradeAnswersHandler answers = {}) const;

private:
    std::shared_ptr<DataCache> dataCache() const;
    std::shared_ptr<ServerRequests> server() const;
    // The completion of a cancel or a change: the server's refusal that the
    // event log keeps quiet about (a reject of a quiet code) is told as an
    // error notice in the reject's words, then the answer goes to the handler.
    std::function<void(const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error)>
    tellingCompletion(TradeAnswerHandler answer) const;
    void cancelWithFilter(std::optional<KXPanelId> panel, std::function<bool(const Order&)> matches);
    std::vector<Order> snapshotOfSetupOrders() const;
    // "no longer working" when the cache holds no order of this id.
    std::optional<std::string> notWorkingRefusal(const Order& order) const;
    void dropTrade(const std::string& reason) const;

    struct WaitingMaps;
    struct OrdersByAccount;
    struct Lookups;

    // The account and the symbol a message names, from the cache (trade
    // queue only). The reference holds until the next call.
    const std::shared_ptr<const Account>& cachedAccount(std::int64_t accountID) const;
    const std::shared_ptr<const SymbolInfo>& cachedSymbol(const std::optional<SymbolID>& symbolID) const;

    // The cached orders of the account, from an index rebuilt whenever the
    // cache's orders have changed since it was made.
    std::vector<std::shared_ptr<const Order>> cachedOrdersOf(std::int64_t accountID) const;

    Dependencies deps_;
    std::unique_ptr<WaitingMaps> waiting_;
    std::unique_ptr<OrdersByAccount> byAccount_;
    std::unique_ptr<Lookups> lookups_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
