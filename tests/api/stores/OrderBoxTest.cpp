/*
 * Drives an OrderBox with order messages, trade messages and user requests, and checks what it
 * leaves in the cache, which notifications it posts, what it logs and what it sends. Messages go
 * in through runOnTradeQueue, because the box insists on one queue; notifications come out on a
 * manual main queue that is drained before they are read. Requests pass the box's own checks, then
 * travel through ServerRequests to a recording trade API whose stored handlers let a test play the
 * server's reply. Box, helpers and assertions share one DataCache, so a test can replace an
 * account, symbol or order between two calls.
 */
#include "stores/OrderBox.h"

#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/MarketOperationMessages.h"
#include "messages/RuleMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "session/requests/ServerRequests.h"
#include "support/ManualMainQueue.h"
#include "support/RatedTradingContext.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

constexpr std::int32_t kOrderAccountID = 21;
// The first number equals the fixture's route id 7 and the second is the tradable id; a lookup has
// to match both.
const SymbolID kSymbolID(7, 1001);

// Writes each call as one line of text, so a test can check kinds, order ids and their sequence
// with one list comparison.
class RecordingOrderEventLog final : public IOrderEventLog {
public:
    // The kinds seen in these tests are 0 for placing, 1 for replacing or executing at market and
    // 2 for cancelling. A panel is stored for request events alone, so panels and lines run in
    // step only while no order or error line is added.
    void addOrderRequestEvent(const Order& order, int kind) override {
        lines.push_back("request " + std::to_string(kind) + " " + std::to_string(order.orderID));
        panels.push_back(order.clientPanelID);
    }
    void addOrderEvent(const Order& order, const Decimal& previousAmount) override {
        lines.push_back("order " + std::to_string(order.orderID) + " " +
                        std::to_string(static_cast<int>(order.status)) + " was " +
                        std::to_string(previousAmount.doubleValue()));
    }
    void addErrorEvent(const std::string& text) override { lines.push_back("error " + text); }
    std::vector<std::string> lines;
    std::vector<KXPanelId> panels;
};

// Keeps the sequence of the calls, without the symbol, and does not pair them: an unregister with
// no register before it is recorded too, which the tests of refused and filled first messages rely
// on.
class RecordingQuoteListeners final : public IOrderQuoteListeners {
public:
    void registerOrder(std::int64_t orderID, const SymbolID&) override {
        lines.push_back("register " + std::to_string(orderID));
    }
    void unregisterOrder(std::int64_t orderID, const SymbolID&) override {
        lines.push_back("unregister " + std::to_string(orderID));
    }
    std::vector<std::string> lines;
};

// The names log_ is created with. Tests compare notices() with complete lists, so a name added
// here can lengthen the expected lists of tests that have nothing to do with it.
const std::vector<std::string> kOrderNotices = {
    StoreNotification::orderAdd(),       StoreNotification::orderChange(),
    StoreNotification::orderFilled(),    StoreNotification::orderRemoved(),
    StoreNotification::orderActivated(), StoreNotification::soundOrder(),
    StoreNotification::positionChange(), StoreNotification::orderActionInnerRefuse()};

// Base of the order and trade tests. It owns the cache, the recorders and the fake server but no
// box: a test makes its own with makeBox(), and several boxes may share one fixture.
class OrderBoxTest : public ::testing::Test {
protected:
    OrderBoxTest() {
        auto instrument = std::make_shared<Instrument>();
        instrument->name = "ACME";
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {7};
        auto route = std::make_shared<Route>();
        route->routeID = 7;
        route->tradeMode = Route::kTradingFlag;
        route->validitiesForOrderTypes[OrderType::market] = {OrderValidity::day};
        route->validitiesForOrderTypes[OrderType::limit] = {OrderValidity::day};
        Quote quote;
        quote.setLastPrice(100);
        symbol_ = test::SymbolBuilder()
                      .id(kSymbolID)
                      .name("ACME")
                      .instrument(instrument)
                      .route(route)
                      .tickSize(0.01)
                      .quote(quote)
                      .shared();
        cache_->symbolsDictionary.get()->setValue(symbol_, kSymbolID);

        auto account = std::make_shared<Account>();
        account->accountID = kOrderAccountID;
        account->name = "ACC-21";
        account->tradingStatus = AccountTradingStatus::active;
        account->rules.allowTrading = true;
        account->rules.allowSLTP = true;
        account->rules.allowTradingOutOfSession = true;
        account->rules.visibilityInstrumentGroup = {-1};
        account->rules.visibilityRoutes = {-1};
        account_ = account;
        cache_->accountsDictionary.setValue(account_, kOrderAccountID);

        server_->tradeApis[kOrderAccountID] = test::RecordingApi::make("trade");
        requests_ = std::make_shared<ServerRequests>(server_, requestAccountsOf([this] { return cache_; }),
                                                     [](const std::string&) {});

        test::session().setSessionStatus(SessionStatus::ready);
        test::session().setIsTradingUnlocked(true);
        // Drain first, then clear: whatever the set-up queued is delivered into the log and wiped,
        // so that a test's first notices() shows its own notifications alone.
        mainQueue_->drain();
        log_.clear();
    }
    // Runs before the members are destroyed, so queued blocks still find them alive.
    ~OrderBoxTest() override { mainQueue_->drain(); }

    // The server function captures the fixture, so a box must not outlive the test. Without a
    // server the dependency stays an empty function, which stands for being offline.
    OrderBox makeBox(bool withServer = true) {
        OrderBox::Dependencies deps;
        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        deps.trading = test::session().tradingContext();
        if (withServer) {
            deps.server = [this] { return requests_; };
        }
        deps.eventLog = eventLog_;
        deps.quoteListeners = listeners_;
        return OrderBox(std::move(deps));
    }

    // A buy of 2 at 99.5. The one status argument fills both status and executionType; tests then
    // change the fields they are about.
    static std::shared_ptr<OrderMessage> message(std::int64_t id, std::optional<OrderStatus> status,
                                                 OrderType type = OrderType::limit) {
        auto m = std::make_shared<OrderMessage>();
        m->orderId = id;
        m->symbolId = kSymbolID;
        m->accountId = kOrderAccountID;
        m->orderType = type;
        m->operationType = MarketOperationType::buy;
        m->amount = 2;
        m->price = 99.5;
        m->status = status;
        m->executionType = status;
        return m;
    }

    // Delivers what is queued before reading and empties the log after, so each call returns the
    // notices since the previous one. A test may also call it just to discard them.
    std::vector<std::string> notices() {
        mainQueue_->drain();
        auto names = log_.names();
        log_.clear();
        return names;
    }

    // An order the cache holds, as a working orders row shows it.
    Order cachedOrder(std::int64_t id, OrderStatus status, OrderType type = OrderType::limit) const {
        // The cache gets its own copy. Changing the returned order does not touch the cached one,
        // so a test that alters it must store it again; a second call with the same id replaces
        // the entry.
        Order order = uncachedOrder(id, status, type);
        cache_->ordersDictionary.setValue(std::make_shared<const Order>(order), id);
        return order;
    }
    Order uncachedOrder(std::int64_t id, OrderStatus status, OrderType type = OrderType::limit) const {
        Order order;
        order.setSymbol(symbol_);
        order.account = account_;
        order.accountID = kOrderAccountID;
        order.orderID = id;
        order.orderType = type;
        order.status = status;
        order.operationType = MarketOperationType::buy;
        return order;
    }

    // Counts from the start of the test, and taking the handlers does not reset it; a test with
    // several cases has to take differences.
    std::size_t sentCount() const { return server_->tradeApis.at(kOrderAccountID)->sentTypes().size(); }

    // First member, hence destroyed last, after the log, the cache and the server objects that
    // queued blocks may refer to.
    test::ScopedManualMainQueue mainQueue_;
    test::NotificationLog log_{kOrderNotices};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    std::shared_ptr<test::FakeServer> server_ = std::make_shared<test::FakeServer>();
    std::shared_ptr<ServerRequests> requests_;
    std::shared_ptr<RecordingOrderEventLog> eventLog_ = std::make_shared<RecordingOrderEventLog>();
    std::shared_ptr<RecordingQuoteListeners> listeners_ = std::make_shared<RecordingQuoteListeners>();
};

using Names = std::vector<std::string>;

TEST_F(OrderBoxTest, LiveLifecycleFromNewToFilled) {
    OrderBox box = makeBox();
    runOnTradeQueue([&] { box.applyOrderMessage(message(5, OrderStatus::new_), true); });
    // A first report sounds and announces the order before the general change notice; the later
    // accepted report gives the change notice alone.
    EXPECT_EQ(notices(), (Names{StoreNotification::soundOrder(), StoreNotification::orderAdd(),
                                StoreNotification::orderChange()}));
    ASSERT_TRUE(cache_->ordersDictionary.containsKey(5));
    EXPECT_EQ(listeners_->lines, (Names{"register 5"}));

    auto accepted = message(5, OrderStatus::accepted);
    // Differs from the 2 of the first message so that the log can prove which quantity it
    // received: the fill report carries 2 again, yet its line must read "was 3".
    accepted->amount = 3;
    runOnTradeQueue([&] { box.applyOrderMessage(accepted, true); });
    EXPECT_EQ(notices(), (Names{StoreNotification::orderChange()}));
    EXPECT_EQ((*cache_->ordersDictionary.valueForKey(5))->status, OrderStatus::accepted);

    auto filled = message(5, OrderStatus::filled);
    runOnTradeQueue([&] { box.applyOrderMessage(filled, true); });
    EXPECT_EQ(notices(), (Names{StoreNotification::orderFilled(), StoreNotification::orderChange()}));
    EXPECT_FALSE(cache_->ordersDictionary.containsKey(5));
    EXPECT_EQ(listeners_->lines, (Names{"register 5", "unregister 5"}));
    // The event log hears each report with the quantity before it.
    EXPECT_EQ(eventLog_->lines,
              (Names{"order 5 10 was 0.000000", "order 5 11 was 2.000000", "order 5 31 was 3.000000"}));
}

// Each message takes the account and symbol the cache holds at that moment:
// a record replaced, a symbols dictionary replaced whole, an account or
// symbol removed between two messages of a burst.
TEST_F(OrderBoxTest, EachMessageTakesTheAccountAndSymbolCachedNow) {
    OrderBox box = makeBox();
    // Applies one accepted report and returns the order as cached afterwards, or nullptr if the
    // message was dropped. Each use is another message, so even the plain comparisons below
    // exercise an update.
    const auto applied = [&](std::int64_t id) {
        runOnTradeQueue([&] { box.applyOrderMessage(message(id, OrderStatus::accepted), false); });
        const auto order = cache_->ordersDictionary.valueForKey(id);
        return order ? *order : nullptr;
    };
    ASSERT_NE(applied(5), nullptr);
    EXPECT_EQ(applied(5)->account, account_);
    EXPECT_EQ(applied(5)->symbol(), symbol_);

    // The copies have new addresses, and the checks compare pointers: an order still holding the
    // earlier record fails even where the contents are equal.
    auto renamed = std::make_shared<Account>(*account_);
    renamed->name = "ACC-21 renamed";
    cache_->accountsDictionary.setValue(renamed, kOrderAccountID);
    auto moved = std::make_shared<SymbolInfo>(*symbol_);
    cache_->symbolsDictionary.get()->setValue(moved, kSymbolID);
    auto order = applied(5);
    EXPECT_EQ(order->account, renamed);
    EXPECT_EQ(order->symbol(), moved);

    // Here the dictionary object itself is exchanged. A box that had kept the old dictionary would
    // still find moved and not again.
    auto rebuilt = std::make_shared<DataCache::SymbolDictionary>();
    auto again = std::make_shared<SymbolInfo>(*symbol_);
    rebuilt->setValue(again, kSymbolID);
    cache_->symbolsDictionary.set(rebuilt);
    EXPECT_EQ(applied(5)->symbol(), again);

    // A new order needs a known symbol and account.
    rebuilt->removeValue(kSymbolID);
    EXPECT_EQ(applied(6), nullptr);
    rebuilt->setValue(again, kSymbolID);
    cache_->accountsDictionary.removeValue(kOrderAccountID);
    EXPECT_EQ(applied(7), nullptr);
    cache_->accountsDictionary.setValue(renamed, kOrderAccountID);
    EXPECT_EQ(applied(7)->account, renamed);
}

// An order whose first report already ends it is not announced as added. It still gives the
// removed or filled notice, and its quotes are unregistered though they were not registered
// before.
TEST_F(OrderBoxTest, FirstMessagesThatEndTheOrder) {
    OrderBox box = makeBox();
    runOnTradeQueue([&] { box.applyOrderMessage(message(6, OrderStatus::refused), true); });
    EXPECT_EQ(notices(), (Names{StoreNotification::orderRemoved(), StoreNotification::orderChange()}));
    EXPECT_FALSE(cache_->ordersDictionary.containsKey(6));
    EXPECT_EQ(listeners_->lines, (Names{"unregister 6"})) << "a refused order stops following quotes";

    listeners_->lines.clear();
    runOnTradeQueue([&] { box.applyOrderMessage(message(7, OrderStatus::filled), true); });
    EXPECT_EQ(notices(), (Names{StoreNotification::orderFilled(), StoreNotification::orderChange()}))
        << "no ORDER_ADD";
    EXPECT_EQ(listeners_->lines, (Names{"unregister 7"}));

    runOnTradeQueue([&] { box.applyOrderMessage(message(8, OrderStatus::new_), true); });
    runOnTradeQueue([&] { box.applyOrderMessage(message(8, OrderStatus::cancelled), true); });
    EXPECT_EQ(notices(), (Names{StoreNotification::soundOrder(), StoreNotification::orderAdd(),
                                StoreNotification::orderChange(), StoreNotification::orderRemoved(),
                                StoreNotification::orderChange()}));
    EXPECT_TRUE(cache_->ordersDictionary.isEmpty());
}

// An order message needs a symbol id, a symbol known under it and a known account; each message
// here lacks one of them. Dropping is silent: no notice, no cache entry, no event line.
TEST_F(OrderBoxTest, MessagesThatCannotBeResolvedAreDropped) {
    OrderBox box = makeBox();
    auto noSymbol = message(1, OrderStatus::new_);
    noSymbol->symbolId.reset();
    auto unknownSymbol = message(2, OrderStatus::new_);
    unknownSymbol->symbolId = SymbolID(7, 999);
    auto unknownAccount = message(3, OrderStatus::new_);
    unknownAccount->accountId = 404;
    for (const auto& m : {noSymbol, unknownSymbol, unknownAccount}) {
        runOnTradeQueue([&] { box.applyOrderMessage(m, true); });
    }
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(cache_->ordersDictionary.isEmpty());
    EXPECT_TRUE(eventLog_->lines.empty());
}

// A report whose price is no number is dropped, as an order first reported
// with it and as a later report of a cached order, which keeps its price.
TEST_F(OrderBoxTest, AReportPricedWithNoNumberIsDropped) {
    OrderBox box = makeBox();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto working = message(9, OrderStatus::new_);
    runOnTradeQueue([&] { box.applyOrderMessage(working, true); });
    // Clears away the traces of order 9's first report, so that anything found below comes from
    // the spoiled messages.
    notices();
    eventLog_->lines.clear();
    struct Case {
        const char* what;
        std::int64_t id;
        std::function<void(OrderMessage&)> spoil;
    };
    // Ids 4, 5 and 6 are new to the cache and test a first report; id 9 is already working and
    // tests an update. Both NaN and infinity count as no number.
    const Case cases[] = {
        {"a new order's price", 4, [&](OrderMessage& m) { m.price = nan; }},
        {"a new order's stop price", 5, [&](OrderMessage& m) { m.stopPrice = inf; }},
        {"a new order's trailing offset", 6, [&](OrderMessage& m) { m.trailingOffset = nan; }},
        {"a working order's price", 9, [&](OrderMessage& m) { m.price = nan; }},
    };
    for (const Case& c : cases) {
        auto m = message(c.id, OrderStatus::new_);
        c.spoil(*m);
        runOnTradeQueue([&] { box.applyOrderMessage(m, true); });
    }
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(eventLog_->lines.empty());
    ASSERT_EQ(cache_->ordersDictionary.allValues().size(), 1u);
    const auto kept = cache_->ordersDictionary.valueForKey(9).value_or(nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_DOUBLE_EQ(kept->price().doubleValue(), 99.5);
}

// The batch is gone through twice: first the orders not marked as closing, then the closing ones.
// Message 1 leads the batch but registers last, and message 3, whose isOpen is unset, goes in the
// first pass.
TEST_F(OrderBoxTest, BufferedOrdersFlushInTwoPassesWithoutSoundOrLog) {
    OrderBox box = makeBox();
    auto closing = message(1, OrderStatus::new_);
    closing->isOpen = false;
    auto opening = message(2, OrderStatus::new_);
    opening->isOpen = true;
    auto unsaid = message(3, OrderStatus::new_);
    runOnTradeQueue([&] { box.flushBufferedOrders({closing, opening, unsaid}); });
    EXPECT_EQ(listeners_->lines, (Names{"register 2", "register 3", "register 1"}));
    // Each order still gives its own pair of add and change notices; soundOrder, which a live
    // first report posts, is absent.
    EXPECT_EQ(notices(), (Names{StoreNotification::orderAdd(), StoreNotification::orderChange(),
                                StoreNotification::orderAdd(), StoreNotification::orderChange(),
                                StoreNotification::orderAdd(), StoreNotification::orderChange()}));
    EXPECT_TRUE(eventLog_->lines.empty());
}

// Covers three rules of an update: isOpen once false stays false, activation is taken over for a
// stop-limit order and not for a limit one, and a stop price of 99 survives a later message that
// carries none.
TEST_F(OrderBoxTest, UpdateKeepsIsOpenFalseAndActivatesOnlyStopLimits) {
    OrderBox box = makeBox();
    auto first = message(1, OrderStatus::new_, OrderType::stopLimit);
    first->isOpen = false;
    first->stopPrice = 99;
    runOnTradeQueue([&] { box.applyOrderMessage(first, false); });
    auto second = message(1, OrderStatus::accepted, OrderType::stopLimit);
    second->isOpen = true;
    second->isActivated = true;
    runOnTradeQueue([&] { box.applyOrderMessage(second, false); });
    // The same report again: the order is already activated, so no second orderActivated may
    // follow.
    runOnTradeQueue([&] { box.applyOrderMessage(second, false); });
    auto stored = *cache_->ordersDictionary.valueForKey(1);
    EXPECT_FALSE(stored->isOpen);
    EXPECT_TRUE(stored->isActivated);
    EXPECT_EQ(stored->price2Double(), 99);
    const auto names = notices();
    EXPECT_EQ(std::count(names.begin(), names.end(), StoreNotification::orderActivated()), 1);

    auto limit = message(2, OrderStatus::new_);
    limit->isActivated = true;
    runOnTradeQueue([&] { box.applyOrderMessage(limit, false); });
    EXPECT_FALSE((*cache_->ordersDictionary.valueForKey(2))->isActivated);
}

// Stop price and offset are worked out from each other with the tick of 0.01. For a buy the stop
// lies below the price: tick 1000 less 12 is tick 988, or 9.88. In the other direction, 10.00 less
// 9.88 is 0.12, or 12 ticks.
TEST_F(OrderBoxTest, StopLossAsOffsetOrPrice) {
    OrderBox box = makeBox();
    auto offset = message(1, OrderStatus::new_);
    offset->price = 10.00; // tick 1000
    offset->slPriceType = PriceType::offset;
    offset->stopLossPrice = 12;
    runOnTradeQueue([&] { box.applyOrderMessage(offset, false); });
    auto stored = *cache_->ordersDictionary.valueForKey(1);
    EXPECT_EQ(stored->slOffset, 12);
    ASSERT_TRUE(stored->slPriceDouble);
    EXPECT_NEAR(*stored->slPriceDouble, 9.88, 1e-9);

    auto price = message(2, OrderStatus::new_);
    price->price = 10.00;
    price->slPriceType = PriceType::price;
    price->stopLossPrice = 9.88;
    runOnTradeQueue([&] { box.applyOrderMessage(price, false); });
    EXPECT_EQ((*cache_->ordersDictionary.valueForKey(2))->slOffset, 12);

    // A later report without stop loss fields removes the stop loss, offset included; a missing
    // stopPrice, in contrast, leaves the stored one.
    auto cleared = message(2, OrderStatus::accepted);
    runOnTradeQueue([&] { box.applyOrderMessage(cleared, false); });
    stored = *cache_->ordersDictionary.valueForKey(2);
    EXPECT_EQ(stored->slPriceType, PriceType::null);
    EXPECT_FALSE(stored->stopLossPrice);
    EXPECT_FALSE(stored->slOffset);
}

// What counts is the cache, not the status of the order passed in. The request is logged before
// the refusal, so the log shows an attempt that did not reach the server.
TEST_F(OrderBoxTest, ReplacingAnUncachedOrderIsRefusedInside) {
    OrderBox box = makeBox();
    box.replaceOrder(uncachedOrder(77, OrderStatus::accepted));
    EXPECT_EQ(eventLog_->lines, (Names{"request 1 77"}));
    EXPECT_EQ(notices(), (Names{StoreNotification::orderActionInnerRefuse()}));
    EXPECT_EQ(sentCount(), 0u);

    box.replaceOrder(cachedOrder(77, OrderStatus::accepted));
    EXPECT_EQ(sentCount(), 1u);
}

// The refusal goes to two places with the same text: the return value and an error line. There is
// no request line, so this check comes before the request is logged.
TEST_F(OrderBoxTest, CancellingAnOrderBeingReplacedIsRefusedAndNothingIsSent) {
    OrderBox box = makeBox();
    const auto refusal = box.cancelOrder(cachedOrder(5, OrderStatus::pendingReplace));
    const std::string expected =
        localizedFormat("alert_operation_not_allowed_for_orderstatus",
                        {LocalizationUtils::orderStatusText(OrderStatus::pendingReplace)});
    EXPECT_EQ(refusal, expected);
    EXPECT_EQ(eventLog_->lines, (Names{"error " + expected}));
    EXPECT_EQ(sentCount(), 0u);

    EXPECT_EQ(box.cancelOrder(cachedOrder(5, OrderStatus::accepted)), std::nullopt);
    EXPECT_EQ(sentCount(), 1u);
}

// A row drawn before its order filled: a cancel, a change to market or a
// cancel in a list of it is refused as no longer working; nothing is sent.
TEST_F(OrderBoxTest, AnOrderNoLongerCachedIsNeitherCancelledNorChanged) {
    OrderBox box = makeBox();
    // Its own status still says accepted, so the refusals below can only come from looking the
    // order up in the cache.
    const Order stale = uncachedOrder(5, OrderStatus::accepted);
    const std::string notWorking = localized("alert.order.notWorking");
    std::vector<TradeAnswer> heard;
    const auto note = [&heard](const TradeAnswer& answer) { heard.push_back(answer); };
    EXPECT_EQ(box.cancelOrder(stale, note), notWorking);
    EXPECT_EQ(box.executeAtMarket(stale, note), notWorking);
    box.cancelOrderList({stale}, {},
                        [&heard](std::int64_t, const TradeAnswer& answer) { heard.push_back(answer); });
    // All three answers have arrived by now: nothing was sent, so there is no reply to wait for.
    ASSERT_EQ(heard.size(), 3u);
    for (const TradeAnswer& answer : heard) {
        EXPECT_EQ(answer.kind, TradeAnswer::Kind::refused);
        EXPECT_EQ(answer.text, notWorking);
    }
    EXPECT_EQ(sentCount(), 0u);
}

// Executing at market is logged with kind 1, like a replace. The caller's order is still a limit
// afterwards, since the box works on a copy.
TEST_F(OrderBoxTest, ExecuteAtMarketSendsAMarketCopy) {
    OrderBox box = makeBox();
    const Order working = cachedOrder(5, OrderStatus::accepted);
    EXPECT_EQ(box.executeAtMarket(working), std::nullopt);
    EXPECT_EQ(eventLog_->lines, (Names{"request 1 5"}));
    EXPECT_EQ(sentCount(), 1u);
    EXPECT_EQ(working.orderType, OrderType::limit);
}

// An order is skipped if one handled earlier in the list is bound to it. With 1 bound to 2, the
// list 1, 2 cancels 1 and skips 2. In the list 2, 1 both are cancelled: nothing before 2 is bound
// to it, and nothing is bound to 1. In the last case 1 is refused, but its link still counts, so 2
// is skipped and the log holds the single error line.
TEST_F(OrderBoxTest, CancelListSkipsOrdersBoundToEarlierOnes) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, std::int64_t>> orders; // id, bound to
        std::vector<std::int64_t> refusedIDs;
        Names expected;
    };
    const std::vector<Case> cases = {
        {"A bound to B, then B", {{1, 2}, {2, -1}}, {}, {"request 2 1"}},
        {"B first, then A bound to B", {{2, -1}, {1, 2}}, {}, {"request 2 2", "request 2 1"}},
        {"a refused order still skips its bound one", {{1, 2}, {2, -1}}, {1}, {"error"}},
    };
    for (const Case& c : cases) {
        eventLog_->lines.clear();
        OrderBox box = makeBox();
        std::vector<Order> orders;
        for (const auto& [id, bound] : c.orders) {
            const bool refused =
                std::find(c.refusedIDs.begin(), c.refusedIDs.end(), id) != c.refusedIDs.end();
            Order order = cachedOrder(id, refused ? OrderStatus::pendingCancel : OrderStatus::accepted);
            // Set after caching, on the list's copy alone: the links are taken from the orders
            // passed in.
            order.boundToOrderID = bound;
            orders.push_back(order);
        }
        box.cancelOrderList(orders);
        Names lines = eventLog_->lines;
        for (auto& line : lines) {
            if (line.rfind("error", 0) == 0) {
                line = "error";
            }
        }
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(OrderBoxTest, FiltersMarkOnlyTheOrdersTheyCancel) {
    OrderBox box = makeBox();
    Order buy = cachedOrder(1, OrderStatus::accepted);
    Order sell = cachedOrder(2, OrderStatus::accepted);
    sell.operationType = MarketOperationType::sell;
    Order stopLimit = cachedOrder(3, OrderStatus::accepted, OrderType::stopLimit);
    stopLimit.operationType = MarketOperationType::sell;
    // The sides were changed after caching, so the orders are stored again for the filters to see
    // them.
    for (const Order& o : {buy, sell, stopLimit}) {
        cache_->ordersDictionary.setValue(std::make_shared<const Order>(o), o.orderID);
    }
    box.cancelBuyOrders(KXPanelId::desktop_OE);
    EXPECT_EQ(eventLog_->lines, (Names{"request 2 1"}));
    EXPECT_EQ(eventLog_->panels, (std::vector<KXPanelId>{KXPanelId::desktop_OE}));
    eventLog_->lines.clear();
    box.cancelStopOrders(KXPanelId::mob_Other);
    EXPECT_TRUE(eventLog_->lines.empty()) << "stop-limit orders are not stop orders";
    box.cancelSellOrders();
    // Sorted because the sequence in which the cache yields its orders is not part of what is
    // tested.
    std::sort(eventLog_->lines.begin(), eventLog_->lines.end());
    EXPECT_EQ(eventLog_->lines, (Names{"request 2 2", "request 2 3"}));
    // The cached orders themselves are never changed by the filters.
    EXPECT_EQ((*cache_->ordersDictionary.valueForKey(2))->clientPanelID, sell.clientPanelID);
}

// From the last price of 100, the buys at 99 and 101 are both 1 away and are returned together;
// the buy at 103 is 3 away. The sell at exactly 100 does not count, since buys were asked for.
TEST_F(OrderBoxTest, OrdersNearestTheLastPrice) {
    for (auto [id, price] : {std::pair{1, 99.0}, {2, 101.0}, {3, 103.0}}) {
        Order order = cachedOrder(id, OrderStatus::accepted);
        order.setPrice(Decimal::fromDouble(price));
        cache_->ordersDictionary.setValue(std::make_shared<const Order>(order), id);
    }
    Order sell = cachedOrder(4, OrderStatus::accepted);
    sell.operationType = MarketOperationType::sell;
    sell.setPrice(Decimal(100));
    cache_->ordersDictionary.setValue(std::make_shared<const Order>(sell), 4);

    auto nearest =
        OrderBox::ordersNearestLastPrice(*cache_, MarketOperationType::buy, symbol_.get(), account_.get());
    std::vector<std::int64_t> ids;
    for (const auto& order : nearest) {
        ids.push_back(order->orderID);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(
        OrderBox::ordersNearestLastPrice(*cache_, MarketOperationType::buy, symbol_.get(), nullptr).empty());
}

// Offline, placing still logs the request, stamps the creation date and keeps the order as
// lastSentOrder; only the sending falls away.
TEST_F(OrderBoxTest, PlacingWithoutServerLogsAndRemembersTheOrder) {
    OrderBox box = makeBox(false);
    Order order = cachedOrder(0, OrderStatus::none);
    box.placeOrder(order);
    EXPECT_EQ(eventLog_->lines, (Names{"request 0 0"}));
    EXPECT_EQ(sentCount(), 0u);
    const auto last = cache_->lastSentOrder.get();
    ASSERT_TRUE(last);
    EXPECT_GT(millisecondsSince1970(last->createdDate), 0);
    // The same order counts as a repeat under id 5 but not under id 0, which the placed order
    // itself carries.
    EXPECT_TRUE(box.isRepeatOfLastSentOrder(5, order));
    EXPECT_FALSE(box.isRepeatOfLastSentOrder(0, order));
}

// A price the server would read as nothing never leaves: a market order
// priced from an infinite or missing side, a limit or a stop-limit without
// its price.
TEST_F(OrderBoxTest, AnOrderWhosePriceIsNoNumberIsRefusedBeforeItLeaves) {
    struct Case {
        const char* what;
        OrderType type;
        double price;
        std::optional<double> price2;
        bool sent;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"market from an infinite ask", OrderType::market, inf, std::nullopt, false},
        {"market from a missing ask", OrderType::market, nan, std::nullopt, false},
        {"limit without its price", OrderType::limit, nan, std::nullopt, false},
        {"stop limit without its stop price", OrderType::stopLimit, 99.0, nan, false},
        {"market at the ask", OrderType::market, 100.01, std::nullopt, true},
        {"stop limit with both prices", OrderType::stopLimit, 99.0, 98.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderBox box = makeBox();
        eventLog_->lines.clear();
        const std::size_t before = sentCount();
        Order order = cachedOrder(0, OrderStatus::none, c.type);
        order.setPrice(Decimal::fromDouble(c.price));
        if (c.price2) {
            order.setPrice2(Decimal::fromDouble(*c.price2));
        }
        std::vector<TradeAnswer> answers;
        box.placeOrder(order, [&answers](const TradeAnswer& answer) { answers.push_back(answer); });
        EXPECT_EQ(sentCount() - before, c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_TRUE(answers.empty()) << "answered when the node answers";
            // A sent order is answered by the server's reply, which this test does not give.
            // Taking the handlers clears them, so none is carried into the next case.
            server_->tradeApis.at(kOrderAccountID)->takeHandlers();
            continue;
        }
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].kind, TradeAnswer::Kind::refused);
        EXPECT_FALSE(answers[0].text.empty());
        // One error line and no request line: a price that is no number is refused before the
        // request is logged.
        ASSERT_EQ(eventLog_->lines.size(), 1u);
        EXPECT_EQ(eventLog_->lines[0], "error " + answers[0].text);
    }
}

// Each request hears its own first answer: the node's report, its reject or
// the reply time-out; a refusal of the library's own check answers at once.
TEST_F(OrderBoxTest, EachRequestAnswersItsSenderOnce) {
    OrderBox box = makeBox();
    auto& api = *server_->tradeApis.at(kOrderAccountID);
    std::vector<std::pair<std::int64_t, TradeAnswer>> heard;
    const auto note = [&heard](std::int64_t id) {
        return [&heard, id](const TradeAnswer& answer) { heard.emplace_back(id, answer); };
    };
    // The same order with id 0 is placed three times and gets three different replies, so an
    // answer can be matched by its request but not by its order id.
    Order order = cachedOrder(0, OrderStatus::none, OrderType::limit);
    order.setPrice(Decimal::fromDouble(99.0));
    box.placeOrder(order, note(1));
    box.placeOrder(order, note(2));
    box.placeOrder(order, note(3));
    auto handlers = api.takeHandlers();
    ASSERT_EQ(handlers.size(), 3u);
    auto reject = std::make_shared<Message>(static_cast<std::int16_t>(MessageID::businessReject));
    setString(*reject, FieldID::comment, "Not enough margin");
    // The handlers stand in the order of sending. An openOrder reply is an acceptance, a
    // businessReject is a refusal whose comment becomes the answer's text, and a null reply with a
    // timedOut error is a time-out.
    handlers[0](
        ApiReply{std::make_shared<Message>(static_cast<std::int16_t>(MessageID::openOrder)), std::nullopt});
    handlers[1](ApiReply{reject, std::nullopt});
    handlers[2](ApiReply{nullptr, ApiRequestError::timedOut});
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].second.kind, TradeAnswer::Kind::accepted);
    EXPECT_EQ(heard[1].second.kind, TradeAnswer::Kind::refused);
    EXPECT_EQ(heard[1].second.text, "Not enough margin");
    EXPECT_EQ(heard[2].second.kind, TradeAnswer::Kind::timedOut);

    // Refused before leaving: an uncached order's replace, a cancel the
    // library's check refuses (the order is being replaced).
    heard.clear();
    box.replaceOrder(uncachedOrder(77, OrderStatus::accepted), note(77));
    box.cancelOrder(cachedOrder(78, OrderStatus::pendingReplace), note(78));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second.kind, TradeAnswer::Kind::refused);
    EXPECT_EQ(heard[1].second.kind, TradeAnswer::Kind::refused);
    EXPECT_TRUE(api.takeHandlers().empty());

    // A list of cancels answers by order id, each with its own request's answer.
    std::vector<std::pair<std::int64_t, TradeAnswer::Kind>> listed;
    box.cancelOrderList(
        {cachedOrder(81, OrderStatus::accepted), cachedOrder(82, OrderStatus::accepted)}, {},
        [&listed](std::int64_t id, const TradeAnswer& answer) { listed.emplace_back(id, answer.kind); });
    handlers = api.takeHandlers();
    ASSERT_EQ(handlers.size(), 2u);
    // Answered in reverse, second request first: the recorded list follows the replies, and each
    // id still goes with its own result.
    handlers[1](ApiReply{reject, std::nullopt});
    handlers[0](
        ApiReply{std::make_shared<Message>(static_cast<std::int16_t>(MessageID::openOrder)), std::nullopt});
    EXPECT_EQ(listed, (std::vector<std::pair<std::int64_t, TradeAnswer::Kind>>{
                          {82, TradeAnswer::Kind::refused}, {81, TradeAnswer::Kind::accepted}}));
}

// Order 2 wins: it was reported 500 ms after order 1, and order 3, though later still, belongs to
// account 99.
TEST_F(OrderBoxTest, LastReportedOrderIsTheLatestTimestampFirstOfEqualOnes) {
    const Date base = dateFromMilliseconds(1'700'000'000'000);
    struct Entry {
        std::int64_t id;
        std::int64_t offsetMillis;
        std::int32_t accountID;
    };
    for (const Entry& e : {Entry{1, 0, kOrderAccountID}, Entry{2, 500, kOrderAccountID}, Entry{3, 900, 99}}) {
        Order order = cachedOrder(e.id, OrderStatus::accepted);
        order.accountID = e.accountID;
        order.timestamp = base + std::chrono::milliseconds(e.offsetMillis);
        // Runs opposite to timestamp: a choice by creation date would give order 1.
        order.createdDate = base - std::chrono::milliseconds(e.offsetMillis);
        cache_->ordersDictionary.setValue(std::make_shared<const Order>(order), e.id);
    }
    const auto last = OrderBox::lastReportedOrder(*cache_, kOrderAccountID, kSymbolID);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->orderID, 2) << "reported last, not created last; other accounts do not count";
    // No symbol id gives no order, and neither does the same tradable id 1001 under route 8.
    EXPECT_FALSE(OrderBox::lastReportedOrder(*cache_, kOrderAccountID, std::nullopt));
    EXPECT_FALSE(OrderBox::lastReportedOrder(*cache_, kOrderAccountID, SymbolID(8, 1001)));
}

// The completion runs when the server's reply is handed in, not when the request is sent.
TEST_F(OrderBoxTest, MarginCheckGoesOnTheAccountsConnectionAndAnswersOnce) {
    OrderBox box = makeBox();
    std::vector<std::shared_ptr<CheckMarginResponse>> answers;
    box.checkMargin(
        cachedOrder(0, OrderStatus::none),
        [&](const std::shared_ptr<CheckMarginResponse>& response) { answers.push_back(response); });
    const auto trade = server_->tradeApis.at(kOrderAccountID);
    EXPECT_EQ(trade->sentTypes(),
              (std::vector<std::int16_t>{static_cast<std::int16_t>(MessageID::checkMarginRequest)}));
    auto handlers = trade->takeHandlers();
    ASSERT_EQ(handlers.size(), 1u);
    handlers[0](ApiReply{std::make_shared<Message>(static_cast<std::int16_t>(MessageID::checkMarginResp)),
                         std::nullopt});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]);

    // Without a server nothing is sent and the completion never runs.
    OrderBox offline = makeBox(false);
    offline.checkMargin(
        cachedOrder(0, OrderStatus::none),
        [&](const std::shared_ptr<CheckMarginResponse>& response) { answers.push_back(response); });
    EXPECT_EQ(trade->sentTypes().size(), 1u);
    EXPECT_TRUE(trade->takeHandlers().empty());
    EXPECT_EQ(answers.size(), 1u);
}

// A buy of EUR/USD spends USD, the second asset, and a sell spends EUR, the first. On a
// multi-asset account buys 1 and 2 therefore count for USD and sell 3 for EUR; order 4 names no
// assets, order 5 is another account's and order 6 has an unlisted symbol. A one-currency account
// gives 4 for both assets: which of them is asked for makes no difference there.
TEST_F(OrderBoxTest, OrdersCountForTheAssetTheySpend) {
    // A currency pair EUR/USD beside the fixture's instrument, which names no assets.
    auto instrument = std::make_shared<Instrument>();
    instrument->name = "EURUSD";
    instrument->exp1 = "EUR";
    instrument->exp2 = "USD";
    const std::shared_ptr<const SymbolInfo> pair =
        test::SymbolBuilder().id(SymbolID(7, 2002)).name("EURUSD").instrument(instrument).shared();
    cache_->symbolsDictionary.get()->setValue(pair, pair->symbolID());
    // Ties the names in exp1 and exp2 to the asset ids that the count is asked for: EUR is 1, USD
    // is 2.
    for (auto [name, id] : {std::pair{"EUR", 1}, {"USD", 2}}) {
        auto asset = std::make_shared<AssetType>(name);
        asset->assetID = id;
        cache_->assetTypeByNameDictionary.setValue(asset, name);
    }

    const auto add = [&](std::int64_t id, const std::shared_ptr<const SymbolInfo>& symbol,
                         MarketOperationType side, std::int64_t accountID = kOrderAccountID) {
        Order order = cachedOrder(id, OrderStatus::accepted);
        order.setSymbol(symbol);
        order.operationType = side;
        order.accountID = accountID;
        cache_->ordersDictionary.setValue(std::make_shared<const Order>(order), id);
    };
    add(1, pair, MarketOperationType::buy);
    add(2, pair, MarketOperationType::buy);
    add(3, pair, MarketOperationType::sell);
    add(4, symbol_, MarketOperationType::buy);  // an instrument without assets
    add(5, pair, MarketOperationType::buy, 99); // another account
    Order unknown = cachedOrder(6, OrderStatus::accepted);
    unknown.symbolID = SymbolID(7, 9999); // not among the symbols
    cache_->ordersDictionary.setValue(std::make_shared<const Order>(unknown), 6);

    OrderBox box = makeBox();
    struct Case {
        std::int64_t assetID;
        AccountType type;
        int expected;
    };
    for (const Case& c : {Case{1, AccountType::singleCCY, 4}, Case{2, AccountType::singleCCY, 4},
                          Case{2, AccountType::multiAsset, 2}, Case{1, AccountType::multiAsset, 1},
                          Case{3, AccountType::multiAsset, 0}}) {
        SCOPED_TRACE(testing::Message() << "asset " << c.assetID << " type " << static_cast<int>(c.type));
        EXPECT_EQ(box.countOrdersForAsset(kOrderAccountID, c.assetID, c.type), c.expected);
    }
    // The counts follow the cache's orders as they change.
    add(7, pair, MarketOperationType::sell);
    cache_->ordersDictionary.removeValue(1);
    // Sells 3 and 7 now spend EUR, and with order 1 gone buy 2 alone spends USD. Order 5 shows up
    // once account 99 is asked for.
    EXPECT_EQ(box.countOrdersForAsset(kOrderAccountID, 1, AccountType::multiAsset), 2);
    EXPECT_EQ(box.countOrdersForAsset(kOrderAccountID, 2, AccountType::multiAsset), 1);
    EXPECT_EQ(box.countOrdersForAsset(99, 2, AccountType::multiAsset), 1);
}

// The offset is added in ticks for a buy and subtracted for a sell or a null side: 100.00 is tick
// 10000, five more give 100.05 and five fewer 99.95. The result lies on a tick, so 100.004 with no
// offset comes out as 100.00. NaN in either input gives NaN.
TEST_F(OrderBoxTest, PricesFromATickOffset) {
    struct Case {
        double price;
        double offset;
        MarketOperationType side;
        double expected; // NaN: not a number
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {100.00, 5, MarketOperationType::buy, 100.05}, {100.00, 5, MarketOperationType::sell, 99.95},
        {100.00, 5, MarketOperationType::null, 99.95}, {100.004, 0, MarketOperationType::buy, 100.00},
        {nan, 5, MarketOperationType::buy, nan},       {100.00, nan, MarketOperationType::sell, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " " << c.offset << " " << static_cast<int>(c.side));
        const Decimal decimal = OrderBox::priceFromTickOffset(
            Decimal::fromDouble(c.price), Decimal::fromDouble(c.offset), c.side, *symbol_);
        const double value = OrderBox::priceValueFromTickOffset(c.side, *symbol_, c.price, c.offset);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(decimal.isNaN());
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(decimal, Decimal::fromDouble(c.expected));
            EXPECT_NEAR(value, c.expected, 1e-9);
        }
    }
}

TEST_F(OrderBoxTest, BlankCreateEventsHoldOneEmptyCreateEntry) {
    const auto events = makeBox().blankCreateEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->eventType, EventType::create);
    EXPECT_TRUE(events[0]->title.empty());
    EXPECT_FALSE(events[0]->informationText);
    EXPECT_GT(millisecondsSince1970(events[0]->date), 0);
}

TEST_F(OrderBoxTest, AMessageAppliedOffTheTradeQueueStops) {
    // Without the checks the call would not abort and EXPECT_DEATH would fail, so the test is
    // skipped.
    if (!QUANTELO_QUEUE_CHECKS) {
        GTEST_SKIP() << "queue checks are compiled out (NDEBUG without QUANTELO_ASSERT_QUEUES)";
    }
    // The store runs queue threads: the child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OrderBox box = makeBox();
    // The statement runs in a child process, so its effects do not reach this one: order 5 gets
    // into the cache through the call below, made on the trade queue.
    EXPECT_DEATH(box.applyOrderMessage(message(5, OrderStatus::new_), true), "must run on queue");
    runOnTradeQueue([&] { box.applyOrderMessage(message(5, OrderStatus::new_), true); });
    EXPECT_TRUE(cache_->ordersDictionary.containsKey(5));
    // Its entries ran on "trade_queue": they stay there.
    EXPECT_DEATH(box.applyOrderMessage(message(6, OrderStatus::new_), true),
                 "must run on queue \"trade_queue\"");
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// A day's trade on the fixture's account and instrument.
std::shared_ptr<TradeMessage> tradeMessage(std::int64_t tradeID) {
    auto m = std::make_shared<TradeMessage>();
    m->tradeId = tradeID;
    m->orderId = 5;
    m->symbolId = kSymbolID;
    m->accountId = kOrderAccountID;
    m->amount = 2;
    // More decimals than a trade price keeps: TradeFromMessage expects nine of them, 1.123456789.
    m->price = 1.123456789012;
    m->isBuy = true;
    m->productType = ProductType::general;
    // Gross 10 and a commission signed as -2 give the net 8 that TradeFromMessage checks.
    m->grossPl = 10;
    m->commission = -2;
    return m;
}

// Adds what trade messages need: an instrument that names its asset, a lot size, an asset balance
// on request, and a box that collects error lines and can be told whether loading has finished.
class OrderBoxTradeTest : public OrderBoxTest {
protected:
    OrderBoxTradeTest() {
        // Its asset is "ACME"; one lot is one unit.
        auto instrument = std::make_shared<Instrument>(*symbol_->instrument());
        instrument->exp1 = "ACME";
        auto symbol = test::SymbolBuilder().id(kSymbolID).name("ACME").instrument(instrument).shared();
        symbol->setLotSize(Decimal::one());
        cache_->symbolsDictionary.get()->setValue(symbol, kSymbolID);
    }
    OrderBox tradeBox(bool finished) {
        OrderBox::Dependencies deps;
        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        deps.trading = test::session().tradingContext();
        // Decides whether a trade may move the traded quantity: with false the trade is stored and
        // announced, but the balance stays as it is.
        deps.finishLoading = [finished] { return finished; };
        deps.reportError = [this](const std::string& text) { errors_.push_back(text); };
        return OrderBox(std::move(deps));
    }
    // Gives the account a balance of the instrument's asset in the mode.
    void giveBalance(AssetTradingMode mode) {
        // Starts from the fixture's account_ on each call, so a quantity moved by an earlier case
        // is not carried over.
        auto account = std::make_shared<Account>(*account_);
        account->assetBalances["ACME"] =
            std::make_shared<AssetBalance>("ACME", account, CalculationMethod::last, mode);
        Account::adoptAssetBalances(account);
        cache_->accountsDictionary.setValue(account, kOrderAccountID);
    }
    // Looks the account up anew each time, so it also sees a record that was replaced.
    // giveBalance() must have run before: at() throws if there is no "ACME" balance.
    double tradedQty() const {
        const auto account = cache_->accountsDictionary.valueForKey(kOrderAccountID).value_or(nullptr);
        return account->assetBalances.at("ACME")->todayTradedQty;
    }
    // Counts the addTrade notices since the last call and resets the log, so calling it also
    // serves to discard earlier ones.
    std::size_t addTradeCount() {
        mainQueue_->drain();
        const auto names = trades_.names();
        trades_.clear();
        return names.size();
    }

    std::vector<std::string> errors_;
    test::NotificationLog trades_{{StoreNotification::addTrade()}};
};

TEST_F(OrderBoxTradeTest, TradeFromMessage) {
    auto box = tradeBox(false);
    auto noRoute = tradeMessage(1);
    runOnTradeQueue([&] { box.applyTradeMessage(noRoute); });
    const auto trade = cache_->tradesDictionary.valueForKey(1).value_or(nullptr);
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->netPnL, 8.0);
    EXPECT_EQ(trade->price(), Decimal::fromString("1.123456789"));
    EXPECT_EQ(trade->exchange, "-") << "route 7 is not in the routes dictionary";
    EXPECT_EQ(trade->account, account_);
    EXPECT_EQ(addTradeCount(), 1u);
    EXPECT_TRUE(errors_.empty());
}

// Unknown and absent ids are treated alike: the trade is not stored, no notice goes out and one
// error line is written.
TEST_F(OrderBoxTradeTest, UnresolvableTradesAreDroppedWithOneReportLine) {
    auto box = tradeBox(true);
    auto unknownInstrument = tradeMessage(1);
    unknownInstrument->symbolId = SymbolID(7, 9999);
    auto unknownAccount = tradeMessage(2);
    unknownAccount->accountId = 404;
    auto noSymbol = tradeMessage(3);
    noSymbol->symbolId.reset();
    auto noAccount = tradeMessage(4);
    noAccount->accountId.reset();
    for (const auto& m : {unknownInstrument, unknownAccount, noSymbol, noAccount}) {
        errors_.clear();
        runOnTradeQueue([&] { box.applyTradeMessage(m); });
        EXPECT_EQ(errors_.size(), 1u) << m->tradeId;
        EXPECT_FALSE(cache_->tradesDictionary.valueForKey(m->tradeId).has_value()) << m->tradeId;
    }
    EXPECT_EQ(addTradeCount(), 0u);
}

// A buy adds its 2 units and a sell takes 2 away, if the balance's mode covers the trade's product
// type: general covers a general trade but not a delivery one, while all covers delivery. A trade
// without product type or side moves nothing, nor does one that arrives before loading has
// finished. In each case the trade itself is stored and announced.
TEST_F(OrderBoxTradeTest, TradedQuantityMovesOnceOnAMatchingMode) {
    struct Case {
        const char* name;
        AssetTradingMode mode;
        std::optional<ProductType> productType;
        std::optional<bool> isBuy;
        bool finished;
        double expected;
    };
    const std::vector<Case> cases = {
        {"buy general", AssetTradingMode::general, ProductType::general, true, true, 2},
        {"sell into all", AssetTradingMode::all, ProductType::delivery, false, true, -2},
        {"delivery against general", AssetTradingMode::general, ProductType::delivery, true, true, 0},
        {"no product type", AssetTradingMode::all, std::nullopt, true, true, 0},
        {"no side", AssetTradingMode::general, ProductType::general, std::nullopt, true, 0},
        {"buffered in the transfer", AssetTradingMode::general, ProductType::general, true, false, 0},
    };
    for (const Case& c : cases) {
        // A trade id already cached would count as a repeat and give neither notice nor move, so
        // the entry is taken out before each case.
        cache_->tradesDictionary.removeValue(1);
        giveBalance(c.mode);
        auto box = tradeBox(c.finished);
        auto m = tradeMessage(1);
        m->productType = c.productType;
        m->isBuy = c.isBuy;
        runOnTradeQueue([&] { box.applyTradeMessage(m); });
        EXPECT_EQ(tradedQty(), c.expected) << c.name;
        EXPECT_EQ(addTradeCount(), 1u) << c.name;
        EXPECT_TRUE(cache_->tradesDictionary.valueForKey(1).has_value()) << c.name;
    }

    // A repeated trade id replaces the trade, without a second notice or move.
    cache_->tradesDictionary.removeValue(1);
    giveBalance(AssetTradingMode::general);
    auto box = tradeBox(true);
    auto first = tradeMessage(1);
    auto again = tradeMessage(1);
    again->price = 2;
    // A second move would make the quantity 4, and a lost replacement would leave the first price,
    // so the checks below tell the two apart.
    runOnTradeQueue([&] {
        box.applyTradeMessage(first);
        box.applyTradeMessage(again);
    });
    EXPECT_EQ(tradedQty(), 2);
    EXPECT_EQ(addTradeCount(), 1u);
    EXPECT_EQ(cache_->tradesDictionary.valueForKey(1).value_or(nullptr)->price(), Decimal(2));
}

TEST_F(OrderBoxTradeTest, ATradeWithoutAQuantityOrLotSizeIsKeptButMovesNothing) {
    giveBalance(AssetTradingMode::general);
    auto box = tradeBox(true);
    runOnTradeQueue([&] { box.applyTradeMessage(tradeMessage(1)); });
    ASSERT_EQ(tradedQty(), 2);
    addTradeCount();

    auto noAmount = tradeMessage(2);
    // A missing amount turned into NaN would spoil the total for good, as NaN plus a number stays
    // NaN. The trade is kept and announced, and an error line is written for it.
    noAmount->amount.reset();
    runOnTradeQueue([&] { box.applyTradeMessage(noAmount); });
    EXPECT_EQ(tradedQty(), 2) << "not NaN";
    EXPECT_TRUE(cache_->tradesDictionary.valueForKey(2).has_value());
    EXPECT_EQ(addTradeCount(), 1u);
    EXPECT_EQ(errors_.size(), 1u);

    auto symbol = std::make_shared<SymbolInfo>(**cache_->symbolsDictionary.get()->valueForKey(kSymbolID));
    symbol->setLotSize(Decimal::notANumber());
    cache_->symbolsDictionary.get()->setValue(symbol, kSymbolID);
    runOnTradeQueue([&] { box.applyTradeMessage(tradeMessage(3)); });
    EXPECT_EQ(tradedQty(), 2) << "a lot size that is not a number";
    EXPECT_TRUE(cache_->tradesDictionary.valueForKey(3).has_value());
    EXPECT_EQ(addTradeCount(), 1u);
    EXPECT_EQ(errors_.size(), 2u);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// A trade's exposure is its volume (price x quantity x the lot) in the money
// of the asset account it trades on: a one-currency account's current asset,
// a multi-asset account's asset of the instrument's currency. Without that
// asset account the message's own figure stays.
TEST_F(OrderBoxTradeTest, ATradesExposureIsItsVolumeInTheAccountsAsset) {
    // Registers an asset type by name, so that a currency name such as USD leads to its id, and
    // returns an asset account for it. Each case decides whether the account holds the dollar one.
    const auto assetType = [this](std::int64_t id, const char* name) {
        auto type = std::make_shared<AssetType>();
        type->assetID = id;
        type->name = name;
        cache_->assetTypeByNameDictionary.setValue(type, name);
        auto holding = std::make_shared<AssetAccount>();
        holding->assetID = id;
        holding->assetType = type;
        return std::shared_ptr<const AssetAccount>(holding);
    };
    const auto dollars = assetType(1, "USD");
    const auto euros = assetType(2, "EUR");
    struct Case {
        const char* name;
        AccountType type;
        bool holdsDollars;
        double usdInEur;
        const char* lot;
        double volume;
        double exposure;
    };
    // Volume is 50 x 2 x the lot: 100, or 1000 with ten units a lot. The one-currency account
    // keeps euros, so 100 dollars become 80 at 0.8 and 125 at 1.25. The multi-asset account with a
    // dollar holding needs no conversion and shows 100. Without that holding the 7 of the message
    // remains.
    const Case cases[] = {
        {"one currency, EUR at 0.8 a USD", AccountType::singleCCY, true, 0.8, "1", 100, 80},
        {"one currency, EUR at 1.25 a USD", AccountType::singleCCY, true, 1.25, "1", 100, 125},
        {"one currency, ten units a lot", AccountType::singleCCY, true, 0.8, "10", 1000, 800},
        {"multi-asset, its USD", AccountType::multiAsset, true, 0.8, "1", 100, 100},
        {"multi-asset without USD", AccountType::multiAsset, false, 0.8, "1", 100, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto instrument = std::make_shared<Instrument>(*symbol_->instrument());
        instrument->exp1 = "ACME";
        instrument->exp2 = "USD";
        auto symbol = test::SymbolBuilder().id(kSymbolID).name("ACME").instrument(instrument).shared();
        symbol->setLotSize(Decimal::fromString(c.lot));
        cache_->symbolsDictionary.get()->setValue(symbol, kSymbolID);
        auto account = std::make_shared<Account>(*account_);
        account->accountType = c.type;
        account->currentAsset = euros;
        account->assetAccounts = {{2, euros}};
        if (c.holdsDollars) {
            account->assetAccounts[1] = dollars;
        }
        cache_->accountsDictionary.setValue(account, kOrderAccountID);
        auto rates = std::make_shared<test::RatedTradingContext>(test::session().tradingContext());
        rates->setRate("USD", "EUR", c.usdInEur);
        OrderBox::Dependencies deps;
        deps.setupCache = cache_;
        deps.trading = rates;
        OrderBox box(std::move(deps));

        // Makes the message a first report of trade 1 again, rather than a repeat of the previous
        // case.
        cache_->tradesDictionary.removeValue(1);
        auto m = tradeMessage(1);
        m->price = 50;
        m->amount = 2;
        // A figure that none of the calculations yields, so it shows clearly when the message's
        // own value was kept.
        m->exposure = 7;
        runOnTradeQueue([&] { box.applyTradeMessage(m); });
        const auto trade = cache_->tradesDictionary.valueForKey(1).value_or(nullptr);
        ASSERT_TRUE(trade);
        EXPECT_EQ(trade->tradeVolume, Decimal::fromDouble(c.volume));
        EXPECT_DOUBLE_EQ(trade->exposure, c.exposure);
    }
}

} // namespace
} // namespace quantelo
