/*
 * Drives a PositionBox over a DataCache and checks the four places where its work shows: the
 * cached records, the posted notices, the event log and the messages sent to an account's API. A
 * test feeds position messages through apply(), which runs them on the trade queue, and reads the
 * result through stored(), notices() and sent(). Notices are read after the manual main queue is
 * drained, and reading them empties their log, while sent messages and event log lines pile up
 * until a test clears or skips them. Close, reverse, exercise and modify calls are made directly
 * on the store with copies of the stored positions. The last test leaves the fixture aside and
 * checks how makeSessionStores wires the store.
 */
#include "stores/PositionBox.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/GroupsHolder.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "messages/MarginGroups.h"
#include "messages/MarketOperationMessages.h"
#include "messages/PlanMessages.h"
#include "platform/NotificationCenter.h"
#include "session/Scheduler.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/connection/SessionNotification.h"
#include "session/requests/ServerRequests.h"
#include "stores/AccountValuationSource.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "stores/PositionValuationSource.h"
#include "stores/RiskPlanBox.h"
#include "support/ManualMainQueue.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"
#include "trading/Position.h"
#include "trading/PositionBalance.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::runOnTradeQueue;
using PositionNames = std::vector<std::string>;

// Two accounts exist so that a test can tell which account's connection a request went out on.
constexpr std::int32_t kLongAccount = 21;
constexpr std::int32_t kOtherAccount = 22;
// The leading 7 is the same number as the fixture's routeID and the instruments' tradeRouteIDs.
const SymbolID kAcme(7, 1001);
const SymbolID kBet(7, 1002);

// Records what the store writes into the event log, one line per entry.
class PositionEventLog final : public IEventLogBox {
public:
    // These entries are dropped, so an expectation on lines says nothing about them.
    void addEvent(const SessionEvent&, bool) override {}
    void addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>&) override {}
    void handleBusinessReject(const std::shared_ptr<const RejectMessage>&) override {}
    void addErrorEvent(const std::string& text) override { lines.push_back("error " + text); }
    void addOrderRequestEvent(const Order& order, OrderAction action) override {
        lines.push_back("order " + std::to_string(static_cast<int>(action)) + " " +
                        std::to_string(order.orderID));
    }
    // The first number is the action's enum value, the second the position id. In the tests below
    // closing position 3 gives "request 1 3", reversing position 1 "request 2 1", exercising it
    // "request 3 1", cancelling the exercise "request 4 1" and changing its product type "request
    // 5 1".
    void addPositionRequestEvent(const Position& position, PositionAction action) override {
        lines.push_back("request " + std::to_string(static_cast<int>(action)) + " " +
                        std::to_string(position.positionID));
        // Grows with request lines only. Once an error or answer line is in between, the same
        // index no longer points to the same entry in both lists.
        panels.push_back(position.clientPanelID);
    }
    void addPositionAnswerEvent(const Position& position, PositionAction action) override {
        lines.push_back("answer " + std::to_string(static_cast<int>(action)) + " " +
                        std::to_string(position.positionID));
    }
    std::vector<std::string> lines;
    std::vector<KXPanelId> panels;
};

// Records when the store starts and stops following quotes for a position id. The symbol is not
// recorded, so a wrong one would pass unnoticed here.
class PositionQuoteListeners final : public IOrderQuoteListeners {
public:
    void registerOrder(std::int64_t id, const SymbolID&) override {
        lines.push_back("follow " + std::to_string(id));
    }
    void unregisterOrder(std::int64_t id, const SymbolID&) override {
        lines.push_back("unfollow " + std::to_string(id));
    }
    std::vector<std::string> lines;
};

// The order store's entries of the protective orders go to the same log.
class ProtectiveOrderLog final : public IOrderEventLog {
public:
    // Requests and order entries are ignored; the tests only need to know that the order store
    // reported no error.
    void addOrderRequestEvent(const Order&, int) override {}
    void addOrderEvent(const Order&, const Decimal&) override {}
    void addErrorEvent(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

// The names log_ is built with. The tests compare whole sequences in posting order, so adding a
// name here can lengthen the lists they expect.
const std::vector<std::string> kPositionNotices = {
    StoreNotification::positionAdd(),
    StoreNotification::positionChange(),
    StoreNotification::positionRemove(),
    StoreNotification::positionActionInnerRefuse(),
    StoreNotification::orderActionInnerRefuse(),
    SessionNotification::soundPositionOpened(),
    SessionNotification::soundClosePosition(),
};

// Counts the orders bundled in one request, which shows how many positions it covers. A message
// without an order holder counts as 0, the same as one with an empty holder.
std::size_t orderGroups(const Message& message) {
    const auto* holder = message.holderForType(static_cast<std::int32_t>(GroupType::order));
    return holder ? holder->groups().size() : 0;
}

// Holds a complete store with fakes around it, built anew for each test. The exception is
// test::session(), which the fixture does not own, so the constructor sets its status and trading
// lock every time.
class PositionBoxTest : public ::testing::Test {
protected:
    PositionBoxTest() {
        route_ = std::make_shared<Route>();
        route_->routeID = 7;
        route_->tradeMode = Route::kTradingFlag;
        for (OrderType type :
             {OrderType::market, OrderType::limit, OrderType::stop, OrderType::trailingStop}) {
            route_->validitiesForOrderTypes[type] = {OrderValidity::gtc};
        }
        acme_ = makeSymbol(kAcme, "ACME", KXInstrumentType::equities);
        bet_ = makeSymbol(kBet, "BET", KXInstrumentType::spteadbet);
        for (std::int32_t id : {kLongAccount, kOtherAccount}) {
            auto account = std::make_shared<Account>();
            account->accountID = id;
            account->name = "ACC-" + std::to_string(id);
            account->tradingStatus = AccountTradingStatus::active;
            account->rules.allowTrading = true;
            account->rules.allowSLTP = true;
            account->rules.allowTradingOutOfSession = true;
            account->rules.visibilityInstrumentGroup = {-1};
            account->rules.visibilityRoutes = {-1};
            cache_->accountsDictionary.setValue(account, id);
            // Each account gets a recording API of its own, and sent() looks it up by the same id.
            // An account without an entry here makes sent() throw.
            server_->tradeApis[id] = test::RecordingApi::make("trade " + std::to_string(id));
        }
        requests_ = std::make_shared<ServerRequests>(server_, requestAccountsOf([this] { return cache_; }),
                                                     [](const std::string&) {});
        OrderBox::Dependencies orderDeps;
        orderDeps.trading = test::session().tradingContext();
        orderDeps.notifications = NotificationCenter::defaultCenter();
        orderDeps.setupCache = cache_;
        // The callback reads requests_ when it is called, not when it is stored. It captures this,
        // as the callbacks given to the position store do, so neither store may be used after the
        // fixture is gone.
        orderDeps.server = [this] { return requests_; };
        orderDeps.eventLog = orderLog_;
        orderBox_ = std::make_shared<OrderBox>(std::move(orderDeps));

        PositionBox::Dependencies deps;

        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        deps.trading = test::session().tradingContext();
        deps.server = [this] { return requests_; };
        deps.eventLog = [this]() -> std::shared_ptr<IEventLogBox> { return eventLog_; };
        deps.orderBox = [this] { return orderBox_; };
        deps.quoteListeners = listeners_;
        // Reports about messages the store cannot fully use end up here. Tests count them and do
        // not compare their text.
        deps.reportError = [this](const std::string& line) { errors_.push_back(line); };
        box_ = std::make_shared<PositionBox>(std::move(deps));

        // Checks that go through the trading context depend on this state, so a test that locks
        // trading does not spoil the next one.
        test::session().setSessionStatus(SessionStatus::ready);
        test::session().setIsTradingUnlocked(true);
        // Draining first and clearing second removes whatever the setup posted. In the other
        // order, notices still waiting in the queue would turn up in the test's first notices().
        mainQueue_->drain();
        log_.clear();
    }
    // The body runs before the members are destroyed, so work still queued finds the cache and the
    // stores alive.
    ~PositionBoxTest() override { mainQueue_->drain(); }

    // Builds a tradable instrument and registers its symbol in the cache. A position message
    // carries only the symbol's id, so without the registration the position is kept but gets no
    // balance and no valuation.
    std::shared_ptr<const SymbolInfo> makeSymbol(const SymbolID& id, const std::string& name,
                                                 KXInstrumentType type,
                                                 TradingPositionType positions = TradingPositionType::null) {
        auto instrument = std::make_shared<Instrument>();
        instrument->name = name;
        instrument->type = type;
        instrument->tradingPositionType = positions;
        instrument->exp2 = "USD";
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {7};
        Quote quote;
        // With the open price of 95 that message() sets, a bought position is 5 per unit in
        // profit, which the valuation test relies on.
        quote.setLastPrice(100);
        auto symbol = test::SymbolBuilder()
                          .id(id)
                          .name(name)
                          .instrument(instrument)
                          .route(route_)
                          .tickSize(0.01)
                          .lotSize(Decimal(std::int64_t{1}))
                          .lotSizeValue(1)
                          .quote(quote)
                          .environment(symbolEnvironment_)
                          .shared();
        cache_->symbolsDictionary.get()->setValue(symbol, id);
        return symbol;
    }

    // Makes a position message that describes a main position, since superPositionID is left
    // unset. The defaults are a buy of kAcme on kLongAccount, and tests change the single fields
    // they are about before passing it to apply().
    static std::shared_ptr<PositionMessage> message(std::int64_t id, double amount,
                                                    MarketOperationType side = MarketOperationType::buy,
                                                    std::int32_t account = kLongAccount,
                                                    const SymbolID& symbol = kAcme) {
        auto m = std::make_shared<PositionMessage>();
        m->positionID = id;
        m->symbolId = symbol;
        m->accountId = account;
        m->operationType = side;
        m->amount = amount;
        m->openPrice = 95;
        // The date grows with the id, so position 2 counts as later than position 1 unless a test
        // sets the dates itself.
        m->createdDate = 1'700'000'000'000 + id;
        return m;
    }

    // The store takes position messages on the trade queue. With live set to false the message is
    // handled as part of the initial transfer, which leaves out the opening sound.
    void apply(const std::shared_ptr<PositionMessage>& m, bool live = true) {
        runOnTradeQueue([&] { box_->applyPositionMessage(m, live); });
    }

    // Returns what was posted since the previous call. The drain must come before the read,
    // because notices still in the main queue are not in the log yet, and the clear keeps them out
    // of the next call.
    PositionNames notices() {
        mainQueue_->drain();
        auto names = log_.names();
        log_.clear();
        return names;
    }

    // Returns a copy, so a test can edit it without touching the cached record. The result is
    // dereferenced unchecked, so the id must be in the cache.
    Position stored(std::int64_t id) const { return *PositionBox::storedPosition(*cache_, id); }

    // Returns everything sent for the account since the test began. A second request is therefore
    // found at index 1, not 0.
    std::vector<std::shared_ptr<Message>> sent(std::int32_t account) const {
        return server_->tradeApis.at(account)->sentMessages();
    }

    // Declared first, so it exists before the stores are built and is destroyed after them.
    test::ScopedManualMainQueue mainQueue_;
    test::NotificationLog log_{kPositionNotices};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<Route> route_;
    // The risk plans the symbols are traded under.
    const std::shared_ptr<SymbolEnvironment> symbolEnvironment_ = std::make_shared<SymbolEnvironment>();
    std::shared_ptr<const SymbolInfo> acme_;
    std::shared_ptr<const SymbolInfo> bet_;
    std::shared_ptr<test::FakeServer> server_ = std::make_shared<test::FakeServer>();
    std::shared_ptr<ServerRequests> requests_;
    std::shared_ptr<ProtectiveOrderLog> orderLog_ = std::make_shared<ProtectiveOrderLog>();
    std::shared_ptr<OrderBox> orderBox_;
    std::shared_ptr<PositionEventLog> eventLog_ = std::make_shared<PositionEventLog>();
    std::shared_ptr<PositionQuoteListeners> listeners_ = std::make_shared<PositionQuoteListeners>();
    std::vector<std::string> errors_;
    // Declared last, so it is destroyed first, while the members its callbacks reach through this
    // still exist.
    std::shared_ptr<PositionBox> box_;
};

TEST_F(PositionBoxTest, OpenChangeAndCloseByAmountZero) {
    // An id the store does not know yet is added: the add notice comes first, then the sound, then
    // the change.
    apply(message(1, 5));
    EXPECT_EQ(notices(),
              (PositionNames{StoreNotification::positionAdd(), SessionNotification::soundPositionOpened(),
                             StoreNotification::positionChange()}));
    EXPECT_EQ(stored(1).price().doubleValue(), 95);
    // The first main position creates a balance; the check after the close expects it to be gone
    // again.
    ASSERT_EQ(cache_->positionsBalanceDictionary.get().size(), 1u);

    // The same id with a new amount updates the record, so there is neither a second add nor a
    // sound.
    apply(message(1, 6));
    EXPECT_EQ(notices(), (PositionNames{StoreNotification::positionChange()}));
    EXPECT_EQ(stored(1).amount().doubleValue(), 6);

    // An amount of 0 is how a close arrives as an ordinary position message. The sound and the
    // change come before the remove notice, and the record leaves both position dictionaries.
    apply(message(1, 0));
    EXPECT_EQ(notices(),
              (PositionNames{SessionNotification::soundClosePosition(), StoreNotification::positionChange(),
                             StoreNotification::positionRemove()}));
    EXPECT_TRUE(cache_->allPositionDictionary.isEmpty());
    EXPECT_TRUE(cache_->positionsDictionary.isEmpty());
    EXPECT_TRUE(cache_->positionsBalanceDictionary.get().empty())
        << "the last position takes its balance along";
    // Three messages arrived for position 1, yet it is followed once: the change of amount does
    // not register it again, and the close unregisters it.
    EXPECT_EQ(listeners_->lines, (PositionNames{"follow 1", "unfollow 1"}));

    // The transfer's positions arrive without the opening sound.
    apply(message(2, 1), false);
    EXPECT_EQ(notices(),
              (PositionNames{StoreNotification::positionAdd(), StoreNotification::positionChange()}));
    // A close of an unknown id still sounds and tells of a change.
    runOnTradeQueue([&] { box_->removePosition(99); });
    EXPECT_EQ(notices(), (PositionNames{SessionNotification::soundClosePosition(),
                                        StoreNotification::positionChange()}));
}

TEST_F(PositionBoxTest, SubPositionsUnderAPlaceholderAndMainPositions) {
    auto sub = message(11, 2);
    // Position 10 has not arrived yet. The store has to keep 11 under a parent it knows only by
    // id.
    sub->superPositionID = 10;
    apply(sub);
    EXPECT_EQ(notices(),
              (PositionNames{StoreNotification::positionAdd(), SessionNotification::soundPositionOpened(),
                             StoreNotification::positionChange()}));
    // positionsDictionary holds main positions only; a sub-position is reached through
    // allPositionDictionary and its parent's subPositions.
    EXPECT_FALSE(cache_->positionsDictionary.containsKey(11));
    ASSERT_TRUE(cache_->positionsDictionary.containsKey(10)) << "placeholder";
    EXPECT_EQ(stored(10).subPositions.count(11), 1u);
    // The placeholder takes its account from the sub-position, the only source there is before its
    // own message comes.
    EXPECT_EQ(stored(10).accountID, kLongAccount);

    auto super = message(10, 4);
    // A super position id of -1 means none. The stored record ends up with an empty optional, not
    // with -1.
    super->superPositionID = -1;
    apply(super);
    EXPECT_EQ(notices(), (PositionNames{StoreNotification::positionChange()})) << "no second add";
    EXPECT_EQ(stored(10).amount().doubleValue(), 4);
    EXPECT_EQ(stored(10).subPositions.count(11), 1u) << "the filled-in placeholder keeps its sub-position";
    EXPECT_FALSE(stored(10).superPositionID.has_value());

    auto own = message(12, 1);
    // A position naming itself as its super position is a main position, not its own child.
    own->superPositionID = 12;
    apply(own);
    EXPECT_TRUE(cache_->positionsDictionary.containsKey(12));

    // Closing a sub-position must also take it out of its parent, or the parent would go on
    // listing an id that no longer exists.
    runOnTradeQueue([&] { box_->positionClosed(11); });
    EXPECT_TRUE(stored(10).subPositions.empty());
}

TEST_F(PositionBoxTest, SuperPositionsThatLoopBackStayMainPositions) {
    // A main position is both listed in positionsDictionary and free of a super position id.
    // Checking only one of the two would miss a half-done release.
    const auto isMain = [this](std::int64_t id) {
        return cache_->positionsDictionary.containsKey(id) && !stored(id).superPositionID;
    };
    // Two positions that name each other.
    auto a = message(1, 2);
    // This puts 1 under a placeholder for 2. The next message fills in 2 and names 1 as its
    // parent, which would close the loop 1, 2, 1.
    a->superPositionID = 2;
    apply(a);
    auto b = message(2, 3);
    b->superPositionID = 1;
    apply(b);
    EXPECT_TRUE(isMain(1));
    EXPECT_TRUE(isMain(2));
    EXPECT_TRUE(stored(1).subPositions.empty());
    EXPECT_TRUE(stored(2).subPositions.empty());
    // Only the parent link is given up; the amount of the message that closed the loop is still
    // taken over.
    EXPECT_EQ(stored(2).amount().doubleValue(), 3);
    // The loop is reported once, not once for each position in it.
    EXPECT_EQ(errors_.size(), 1u);

    // A longer chain: 3 under 4 under 5, then 5 under 3.
    errors_.clear();
    // Position 3 goes under a placeholder for 4, then 4 is filled in and goes under a placeholder
    // for 5. No loop exists yet; the message for 5 naming 3 closes it, and all three become main
    // positions.
    for (const auto& [id, super] : std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 4}, {4, 5}}) {
        auto m = message(id, 1);
        m->superPositionID = super;
        apply(m);
    }
    auto closing = message(5, 1);
    closing->superPositionID = 3;
    apply(closing);
    for (const std::int64_t id : {3, 4, 5}) {
        EXPECT_TRUE(isMain(id)) << id;
    }
    EXPECT_EQ(errors_.size(), 1u);

    // A position that names itself is a main one, without a report.
    errors_.clear();
    auto own = message(6, 1);
    own->superPositionID = 6;
    apply(own);
    EXPECT_TRUE(cache_->positionsDictionary.containsKey(6));
    EXPECT_TRUE(errors_.empty());
    // Positions 1 to 6 are all still stored: breaking a loop drops no record.
    EXPECT_EQ(cache_->allPositionDictionary.count(), 6u);
}

TEST_F(PositionBoxTest, APositionIsInOneBalanceAtATime) {
    // Lists the product type of each balance that holds position 1. One entry is the normal case,
    // two would mean it is counted twice, and an empty list means it is in none.
    const auto balanceIDs = [this] {
        std::vector<ProductType> types;
        for (const auto& [id, balance] : cache_->positionsBalanceDictionary.get()) {
            if (balance->positions.count(1) != 0) {
                types.push_back(id.productType());
            }
        }
        return types;
    };
    apply(message(1, 5));
    EXPECT_EQ(balanceIDs(), (std::vector<ProductType>{ProductType::general}));
    // Same id and amount, only the product type differs. As the type is part of the balance's key,
    // the position has to move from one balance to another.
    auto switched = message(1, 5);
    switched->productType = ProductType::intraday;
    apply(switched);
    EXPECT_EQ(balanceIDs(), (std::vector<ProductType>{ProductType::intraday}))
        << "the old balance lets it go";
    auto moved = message(1, 5);
    // Naming a super position turns a main position into a sub-position, so it must leave the
    // balance it was in.
    moved->superPositionID = 2;
    apply(moved);
    EXPECT_TRUE(balanceIDs().empty()) << "a sub-position is in no balance";
}

TEST_F(PositionBoxTest, UnknownAccountOrInstrumentIsKeptButNotValued) {
    // Neither account 77 nor the symbol with 5555 is registered in the cache. Each message causes
    // one report, and the position is stored all the same.
    apply(message(1, 5, MarketOperationType::buy, 77));
    apply(message(2, 5, MarketOperationType::buy, kLongAccount, SymbolID(7, 5555)));
    EXPECT_EQ(cache_->allPositionDictionary.count(), 2u);
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_TRUE(cache_->positionsBalanceDictionary.get().empty());
    // The valuation source passes over both positions, as it has no account or no symbol to value
    // them with.
    const PositionValuationSource source(cache_, box_);
    EXPECT_TRUE(runOnTradeQueue([&] { return source.positions(); }).empty());
}

TEST_F(PositionBoxTest, AMessageWithoutPositionIdOrInstrumentIsDropped) {
    // The decoder reads a missing id as 0.
    auto noID = message(0, 5);
    auto noInstrument = message(2, 5);
    noInstrument->symbolId.reset();
    for (const auto& m : {noID, noInstrument}) {
        // Cleared for each message, so the count of 1 holds for each kind of drop and not for
        // their sum.
        errors_.clear();
        apply(m);
        EXPECT_EQ(errors_.size(), 1u) << m->positionID;
    }
    EXPECT_TRUE(cache_->allPositionDictionary.isEmpty());
    EXPECT_TRUE(cache_->positionsBalanceDictionary.get().empty());
    EXPECT_TRUE(notices().empty());
}

TEST_F(PositionBoxTest, NetAmountAndLatestPosition) {
    auto first = message(1, 5);
    first->createdDate = 1'700'000'000'000;
    auto later = message(2, 3, MarketOperationType::sell);
    later->createdDate = 1'700'000'300'000;
    apply(first);
    apply(later);
    // A position of the other account in the same instrument. It must not enter the sums for
    // kLongAccount, but it does count in positionsForSymbol, which spans accounts and so finds
    // three.
    apply(message(3, 9, MarketOperationType::buy, kOtherAccount));

    EXPECT_EQ(box_->netPositionAmount(kLongAccount, acme_.get())->doubleValue(), 2) << "long 5, short 3";
    // Gives the amount of the latest position without a sign: 3 for the short one, not -3.
    EXPECT_EQ(box_->positionsForInstrument(kLongAccount, acme_.get())->doubleValue(), 3) << "the 10:05 one";
    // The answer is empty, not zero, both when the account holds nothing in the instrument and
    // when no instrument is given.
    EXPECT_FALSE(box_->netPositionAmount(kLongAccount, bet_.get()));
    EXPECT_FALSE(box_->netPositionAmount(kLongAccount, nullptr));
    EXPECT_EQ(box_->positionsForSymbol(kAcme).size(), 3u);

    // Equal long and short leave nothing; an unknown quantity leaves NaN.
    apply(message(4, 2, MarketOperationType::buy, kOtherAccount, kBet));
    apply(message(5, 2, MarketOperationType::sell, kOtherAccount, kBet));
    // Long 2 and short 2 net to 0, which is also answered as empty. A caller cannot tell it from
    // having no position.
    EXPECT_FALSE(box_->netPositionAmount(kOtherAccount, bet_.get()));
    auto unknown = message(6, 1, MarketOperationType::buy, kOtherAccount, kBet);
    unknown->amount = std::nan("");
    apply(unknown);
    EXPECT_TRUE(box_->netPositionAmount(kOtherAccount, bet_.get())->isNaN());
}

// An instrument of one position per account: each account finds its own,
// whichever account's position comes first.
TEST_F(PositionBoxTest, OnePositionInstrumentIsFoundForEachAccount) {
    const SymbolID kOne(7, 1003);
    const auto one = makeSymbol(kOne, "ONE", KXInstrumentType::equities, TradingPositionType::onePosition);
    apply(message(1, 5, MarketOperationType::buy, kLongAccount, kOne));
    apply(message(2, 4, MarketOperationType::sell, kOtherAccount, kOne));
    // Turns an empty answer into 0, which differs from the amounts 5 and 4 used here, so a missing
    // position cannot pass for a found one.
    const auto amount = [&](std::int64_t account) {
        const auto found = box_->positionsForInstrument(account, one.get());
        return found ? found->doubleValue() : 0.0;
    };
    EXPECT_EQ(amount(kLongAccount), 5);
    EXPECT_EQ(amount(kOtherAccount), 4) << "the second account's own position";
    EXPECT_EQ(amount(77), 0) << "an account without one";
}

TEST_F(PositionBoxTest, ClosingAListRefusedOnesStayAndAccountsSplit) {
    apply(message(1, 1));
    apply(message(2, 1));
    apply(message(3, 1, MarketOperationType::buy, kOtherAccount));
    Position refused = stored(2);
    // Set on a copy that is passed to the store, while the cached record stays as it was. The
    // refusal therefore shows that the store checks the positions it is given.
    refused.optionExerciseStatus = OptionExerciseStatus::pendingExercise;

    box_->closePositions({stored(1), refused, stored(3)}, {});
    // The log follows the order of the list, and the refusal of 2 does not stop 3 from being
    // closed. The expected text comes from the same validator, so the test does not depend on its
    // wording.
    EXPECT_EQ(eventLog_->lines,
              (PositionNames{
                  "request 1 1",
                  "error " + *Validator::checkClosePosition(*test::session().tradingContext(), refused, true),
                  "request 1 3"}));
    ASSERT_EQ(sent(kLongAccount).size(), 1u);
    ASSERT_EQ(sent(kOtherAccount).size(), 1u) << "one request per account, on its own connection";
    EXPECT_EQ(orderGroups(*sent(kLongAccount)[0]), 1u);

    eventLog_->lines.clear();
    apply(message(4, 1));
    // Positions 1 and 4 share an account, so they travel as two order groups in one message. It is
    // the account's second message because the first close is still in the record.
    box_->closePositions({stored(1), refused, stored(4)}, {});
    ASSERT_EQ(sent(kLongAccount).size(), 2u);
    EXPECT_EQ(orderGroups(*sent(kLongAccount)[1]), 2u) << "one request with the two allowed";
    EXPECT_EQ(eventLog_->lines.size(), 3u);
}

// Every position listed hears what became of it: a refused one at once, the
// others with their account's request's own answer.
TEST_F(PositionBoxTest, ClosingAndReversingAnswerEachPositionByItsRequest) {
    apply(message(1, 1));
    apply(message(2, 1));
    apply(message(3, 1, MarketOperationType::buy, kOtherAccount));
    Position refused = stored(2);
    refused.optionExerciseStatus = OptionExerciseStatus::pendingExercise;
    std::vector<std::pair<std::int64_t, TradeAnswer::Kind>> heard;
    const auto note = [&heard](std::int64_t id, const TradeAnswer& answer) {
        heard.emplace_back(id, answer.kind);
    };
    box_->closePositions({stored(1), refused, stored(3)}, {}, note);
    using Heard = std::vector<std::pair<std::int64_t, TradeAnswer::Kind>>;
    // Nothing has been answered by the server yet, so only the position refused locally has been
    // heard.
    EXPECT_EQ(heard, (Heard{{2, TradeAnswer::Kind::refused}}));
    // Takes out the handlers waiting for a reply, so a later call returns only those of newer
    // requests.
    auto longHandlers = server_->tradeApis.at(kLongAccount)->takeHandlers();
    auto otherHandlers = server_->tradeApis.at(kOtherAccount)->takeHandlers();
    ASSERT_EQ(longHandlers.size(), 1u);
    ASSERT_EQ(otherHandlers.size(), 1u);
    // The second account is answered first. Position 3 is therefore heard before 1, which shows
    // that an answer depends on its own account's request alone.
    otherHandlers[0](ApiReply{nullptr, ApiRequestError::timedOut});
    longHandlers[0](
        ApiReply{std::make_shared<Message>(static_cast<std::int16_t>(MessageID::openOrder)), std::nullopt});
    EXPECT_EQ(heard, (Heard{{2, TradeAnswer::Kind::refused},
                            {3, TradeAnswer::Kind::timedOut},
                            {1, TradeAnswer::Kind::accepted}}));

    heard.clear();
    box_->reversePositions({stored(1)}, {}, note);
    longHandlers = server_->tradeApis.at(kLongAccount)->takeHandlers();
    ASSERT_EQ(longHandlers.size(), 1u);
    // A reply can arrive without a transport error and still be a refusal: the type of the message
    // decides.
    auto reject = std::make_shared<Message>(static_cast<std::int16_t>(MessageID::businessReject));
    longHandlers[0](ApiReply{reject, std::nullopt});
    EXPECT_EQ(heard, (Heard{{1, TradeAnswer::Kind::refused}}));
}

// The exercise is checked before it leaves: a refusal is logged, answered and
// sends nothing.
TEST_F(PositionBoxTest, AnExerciseTheLibraryRefusesIsNotSent) {
    apply(message(1, 1));
    // Locked trading is what makes the validator refuse the exercise.
    test::session().setIsTradingUnlocked(false);
    Position position = stored(1);
    std::vector<TradeAnswer> heard;
    box_->exercisePosition(position, [&heard](const TradeAnswer& answer) { heard.push_back(answer); });
    // Asked while trading is still locked and with the same position, so it gives the text the
    // store must have logged and answered.
    const auto refusal = Validator::checkExercisePosition(*test::session().tradingContext(), position, true);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(sent(kLongAccount).empty());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, TradeAnswer::Kind::refused);
    EXPECT_EQ(heard[0].text, *refusal);
    EXPECT_EQ(eventLog_->lines, (PositionNames{"error " + *refusal}));
    // The session is not part of the fixture, so the lock is lifted again here; the constructor
    // would also lift it for the next test.
    test::session().setIsTradingUnlocked(true);
}

TEST_F(PositionBoxTest, ReverseAndFilteredActions) {
    apply(message(1, 2));
    apply(message(2, 2, MarketOperationType::sell));
    apply(message(3, 2, MarketOperationType::buy, kLongAccount, kBet));

    // reversePosition returns the refusal, and an empty result means the request was sent. The
    // event log's last line is checked only after the second call.
    EXPECT_TRUE(box_->reversePosition(stored(3))) << "a spread bet is not reversed";
    EXPECT_TRUE(sent(kLongAccount).empty());
    EXPECT_FALSE(box_->reversePosition(stored(1)));
    ASSERT_EQ(sent(kLongAccount).size(), 1u);
    EXPECT_EQ(sent(kLongAccount)[0]->type(), static_cast<std::int16_t>(MessageID::newOrder));
    EXPECT_EQ(eventLog_->lines.back(), "request 2 1");

    // The panel goes on the copies that are closed, not on the stored records.
    eventLog_->lines.clear();
    eventLog_->panels.clear();
    box_->closeLongPositions(KXPanelId::desktop_Positions_CM);
    // Positions 1 and 3 are bought, 2 is sold and left out. The spread bet that could not be
    // reversed can still be closed.
    EXPECT_EQ(eventLog_->lines, (PositionNames{"request 1 1", "request 1 3"}));
    EXPECT_EQ(eventLog_->panels,
              (std::vector<KXPanelId>{KXPanelId::desktop_Positions_CM, KXPanelId::desktop_Positions_CM}));
    for (std::int64_t id : {1, 2, 3}) {
        EXPECT_NE(stored(id).clientPanelID, KXPanelId::desktop_Positions_CM) << id;
    }
}

TEST_F(PositionBoxTest, ExerciseOrCancelExercise) {
    apply(message(1, 1));
    Position pending = stored(1);
    pending.optionExerciseStatus = OptionExerciseStatus::pendingExercise;
    // One method serves both directions and chooses by the exercise status of the position passed
    // in. The pending copy turns the second call into a cancellation.
    box_->exercisePosition(stored(1));
    box_->exercisePosition(pending);
    const auto messages = sent(kLongAccount);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->getValue<std::int32_t>(FieldID::status), 0) << "exercise: cancel flag clear";
    EXPECT_EQ(messages[1]->getValue<std::int32_t>(FieldID::status), 1) << "pending: cancel flag set";
    EXPECT_EQ(eventLog_->lines, (PositionNames{"request 3 1", "request 4 1"}));
}

TEST_F(PositionBoxTest, ProtectiveOrderTable) {
    // These helpers set the price type together with the price, since the two fields describe one
    // protective order.
    const auto stop = [](double price) {
        return [price](Position& p) {
            p.slPriceType = PriceType::price;
            p.stopLossPrice = Decimal::fromDouble(price);
        };
    };
    const auto noStop = [](Position& p) {
        p.stopLossPrice.reset();
        p.slPriceType = PriceType::null;
    };
    const auto limit = [](double price) {
        return [price](Position& p) {
            p.tpPriceType = PriceType::price;
            p.takeProfitPrice = Decimal::fromDouble(price);
        };
    };
    // A trailing stop is given by its offset, and no stop price is set.
    const auto trailing = [](Position& p) {
        p.slPriceType = PriceType::trailingOffset;
        p.slTrailingOffset = Decimal(std::int64_t{20});
    };
    const auto none = [](Position&) {};
    const auto cancel = static_cast<std::int16_t>(MessageID::cancelOrder);
    const auto place = static_cast<std::int16_t>(MessageID::newOrder);
    const auto replace = static_cast<std::int16_t>(MessageID::replaceOrder);
    // One row: the state of the stored position, the edit made to a copy of it, and the message
    // types modifyPosition must send, in order.
    struct Case {
        const char* name;
        std::function<void(Position&)> before;
        std::function<void(Position&)> after;
        std::vector<std::int16_t> sent;
    };
    const std::vector<Case> cases = {
        {"stop removed", stop(90), noStop, {cancel}},
        {"stop added", none, stop(90), {place}},
        {"stop moved", stop(90), stop(91), {replace}},
        {"stop unchanged", stop(90), stop(90), {}},
        {"trailing stop kept, limit moved",
         [&](Position& p) {
             // The stop is the same before and after and only the limit moves from 120 to 125, yet
             // two replacements are expected: with a trailing stop present, both orders go out
             // again.
             trailing(p);
             limit(120)(p);
         },
         [&](Position& p) {
             trailing(p);
             limit(125)(p);
         },
         {replace, replace}},
        {"limit added", none, limit(120), {place}},
    };
    // Each case gets its own position, and the order ids are derived from it: position 101 has
    // orders 1010 and 1011, position 102 has 1020 and 1021. No case can meet the orders of
    // another.
    std::int64_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        apply(message(id, 1));
        // The stored record with its working orders, as the order store ties them.
        auto base = std::make_shared<Position>(stored(id));
        base->stopLossOrderID = id * 10;
        base->takeProfitOrderID = id * 10 + 1;
        c.before(*base);
        // Must follow the ids and prices set above, because the stop and limit orders are built
        // from those fields.
        base->rebuildSlTpOrders();
        for (const auto& order : {base->stopLossOrder(), base->takeProfitOrder()}) {
            // A case without a stop or a limit has no order on that side, so there is nothing to
            // register.
            if (order) {
                // The order is copied and marked accepted, so the order store finds a working
                // order that can be replaced or cancelled.
                Order working = *order;
                working.status = OrderStatus::accepted;
                working.account = cache_->accountWithID(kLongAccount);
                cache_->ordersDictionary.setValue(std::make_shared<const Order>(working), working.orderID);
            }
        }
        runOnTradeQueue([&] { PositionBox::publish(*cache_, base); });
        // The result is thrown away: this removes the notices of adding the position, which would
        // otherwise mix with those of modifyPosition.
        notices();
        // Messages of earlier cases are still in the record, so only those from this index on
        // belong to the current one.
        const std::size_t before = sent(kLongAccount).size();

        Position edited = stored(id);
        // Only the fields change here; the copy keeps the order objects of the stored record, and
        // modifyPosition has to find the difference from the fields.
        c.after(edited);
        box_->modifyPosition(edited);
        std::vector<std::int16_t> types;
        for (std::size_t i = before; i < sent(kLongAccount).size(); ++i) {
            types.push_back(sent(kLongAccount)[i]->type());
        }
        EXPECT_EQ(types, c.sent);
        // An edit that leads to no message is told as an inner refusal. When something is sent, no
        // notice is posted at this point.
        EXPECT_EQ(notices(), c.sent.empty() ? PositionNames{StoreNotification::positionActionInnerRefuse()}
                                            : PositionNames{});
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(orderLog_->errors.empty()) << orderLog_->errors.front();
    }
}

TEST_F(PositionBoxTest, ProductTypeChangeGoesOut) {
    apply(message(1, 1));
    Position edited = stored(1);
    // The position has no stop or limit, so the product type is the only difference and leads to a
    // modifyPosition message instead of order messages.
    edited.productType = ProductType::intraday;
    edited.rebuildSlTpOrders();
    box_->modifyPosition(edited);
    const auto messages = sent(kLongAccount);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->type(), static_cast<std::int16_t>(MessageID::modifyPosition));
    EXPECT_EQ(eventLog_->lines, (PositionNames{"request 5 1"}));
}

TEST_F(PositionBoxTest, ExecutorClosesThroughTheStore) {
    apply(message(1, 1, MarketOperationType::buy, kOtherAccount));
    MarketOperationExecutor executor;
    MarketOperationExecutor::Targets targets;
    // The executor gets callbacks, not the objects, and asks for the store when it acts.
    targets.positionBox = [this]() -> std::shared_ptr<IPositionActions> { return box_; };
    targets.server = [this] { return requests_; };
    executor.setTargets(std::move(targets));
    executor.closePosition(stored(1));
    // The position belongs to kOtherAccount, so the close must go out there and leave the first
    // account's connection untouched.
    EXPECT_TRUE(sent(kLongAccount).empty());
    ASSERT_EQ(sent(kOtherAccount).size(), 1u);
    EXPECT_EQ(sent(kOtherAccount)[0]->type(), static_cast<std::int16_t>(MessageID::newOrder));
    EXPECT_EQ(eventLog_->lines, (PositionNames{"request 1 1"}));
}

TEST_F(PositionBoxTest, ValuationPassWritesPositionsAndTheirAssetAccount) {
    // A USD account under a plan with a global default entry.
    auto usd = std::make_shared<AssetType>("USD");
    usd->assetID = 2;
    cache_->assetTypeByNameDictionary.setValue(usd, "USD");
    // Cached accounts are shared as const, so the account is copied, completed and put back under
    // the same id.
    auto account = std::make_shared<Account>(**cache_->accountsDictionary.valueForKey(kLongAccount));
    account->riskPlanID = 5;
    account->rules.serverCurrency = "USD";
    auto asset = std::make_shared<AssetAccount>();
    asset->assetID = 2;
    asset->assetType = usd;
    // The asset account is keyed by its assetID, and the same object serves as the current asset;
    // the figures are read back under key 2 below.
    account->assetAccounts[2] = asset;
    account->currentAsset = asset;
    cache_->accountsDictionary.setValue(std::shared_ptr<const Account>(account), kLongAccount);
    auto plans = std::make_shared<RiskPlanBox>(cache_);
    // The symbols made by the constructor share this environment, so the plans reach them without
    // being built again.
    symbolEnvironment_->setRiskPlans(RiskPlanBox::sourceOver(plans));
    RiskPlanMessage plan;
    // Must equal the account's riskPlanID, or the account would have no plan to be valued under.
    plan.riskPlanID = 5;
    RiskPlanEntryGroup entry;
    entry.productType = 0;
    plan.riskPlanEntries = {entry};
    runOnTradeQueue([&] { plans->applyRiskPlanMessage(plan); });

    apply(message(1, 2));
    OrderBox::Dependencies orderDeps;
    orderDeps.trading = test::session().tradingContext();
    orderDeps.notifications = NotificationCenter::defaultCenter();
    orderDeps.setupCache = cache_;
    const auto accounts =
        std::make_shared<AccountValuationSource>(cache_, std::make_shared<OrderBox>(std::move(orderDeps)));
    const auto positions = std::make_shared<PositionValuationSource>(cache_, box_);
    const auto scheduler = Scheduler::create(
        [accounts, positions] {
            return ValuationSources{accounts, positions, {}, {}};
        },
        test::storeTradeQueue(), [] {});
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
    // The account figures are checked only after this flush, which publishes what the pass has
    // calculated.
    accounts->flush();

    const Position valued = stored(1);
    EXPECT_EQ(valued.currentPrice, 100);
    EXPECT_FALSE(std::isnan(valued.grossPnL));
    // Two units bought at 95 with a last price of 100 gain 5 each. The test asks only for a
    // positive result, not for the exact figure.
    EXPECT_GT(valued.grossPnL, 0) << "bought at 95, last 100";
    // Read from the cache again, since the local account is the record from before the pass.
    const auto published = *cache_->accountsDictionary.valueForKey(kLongAccount);
    const auto& figures = *published->assetAccounts.at(2);
    EXPECT_EQ(figures.positions, 1);
    EXPECT_GT(figures.positionValue, 0);
    // Only one position was applied, so there is a single balance and the first entry is the right
    // one.
    const auto balance = cache_->positionsBalanceDictionary.get().begin()->second;
    // The sum has a single term, so exact equality of the floating-point values can be expected.
    EXPECT_EQ(balance->grossPl, valued.grossPnL) << "the balance sums the valued record";
}

// Uses its own session and cache, because the wiring done by makeSessionStores is the subject and
// the fixture wires the store by hand.
TEST(PositionStoreWiring, StoreSetInstallsThePositionStoreEverywhere) {
    Session session;
    const auto cache = std::make_shared<DataCache>();
    const auto executor = std::make_shared<MarketOperationExecutor>();
    const SessionStores stores = makeSessionStores(session, cache, executor);
    ASSERT_TRUE(stores.positionBox);
    EXPECT_TRUE(stores.valuation.positions);
    const auto targets = executor->targets();
    ASSERT_TRUE(targets.positionBox);
    // The cast brings both sides to the same interface, so the comparison shows that they are one
    // object and not just two working stores.
    EXPECT_EQ(targets.positionBox().get(), dynamic_cast<IPositionActions*>(stores.positionBox.get()))
        << "the executor's position actions reach the set's store";
}

} // namespace
} // namespace quantelo
