// Two application roots in one process, each over the session of its own host
// and logged on to its own simulated platform: the quotes each one's panels
// hear, the trading session its instruments look up and what its order checks
// read (trading lock, accounts) come from its own platform and session, and an
// order placed through one reaches only that one's platform and cache.
#include "ShellTestSupport.h"
#include "support/ManualMainQueue.h"
#include "support/SimulatorFixture.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "cache/StoreNotification.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/numbers/Decimal.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/CommissionConversion.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "protocol/MarketDataEnums.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/SessionHost.h"
#include "trading/Order.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kTwoSessionsAccount = 1001;
const SymbolID kTwoSessionsEurUsd(1, 1001);

// The bids of the level 1 quotes a panel would hear; called on a library queue.
class TwoSessionsBids final : public IQuoteListener {
public:
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType) override {
        std::lock_guard lock(mutex_);
        bids_.push_back(quote->realBid());
    }
    bool heard(double bid) const {
        std::lock_guard lock(mutex_);
        return std::find(bids_.begin(), bids_.end(), bid) != bids_.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<double> bids_;
};

// One side: a platform, the host of a session logged on to it and the
// application's root over that session, with a centre of its own.
struct TwoSessionsSide {
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<SessionHost> host;
    std::unique_ptr<ApplicationRoot> root;
    std::shared_ptr<TwoSessionsBids> bids = std::make_shared<TwoSessionsBids>();
    ObserverRegistration orderNotices;
    int ordersAnnounced = 0;

    Session& session() const { return host->session(); }
    std::size_t received(MessageID type) const {
        const auto all = simulator->received();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [type](const auto& received) {
            return received.message->type() == static_cast<std::int16_t>(type);
        }));
    }
    std::size_t ordersAt(double price) const {
        std::size_t count = 0;
        for (const auto& [id, order] : session().dataCache()->ordersDictionary.elements()) {
            count += order->priceDouble() == price ? 1 : 0;
        }
        return count;
    }
};

class TwoSessionsSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::shellApplication();
        test::trustTestRoot();
        start(first_, 1.0842, "first");
        start(second_, 1.2000, "second");
    }

    void TearDown() override {
        // The second root stands last on the process's hooks: it goes first.
        for (TwoSessionsSide* side : {&second_, &first_}) {
            side->root.reset();
            side->host.reset();
            main_->drain();
            side->simulator->stop();
        }
    }

    // A platform whose EUR/USD bids `bid` and whose forex trading session and
    // its open status carry the name, and a session logged on to it.
    void start(TwoSessionsSide& side, double bid, const std::string& name) {
        side.simulator = std::make_unique<sim::Simulator>(
            test::scenario("demo.json",
                           [bid, name](nlohmann::ordered_json& json) {
                               test::makeDemoTradable(json, kTwoSessionsAccount);
                               for (auto& record : json["transfer"]) {
                                   const bool named = (record["type"] == "tradeSession" ||
                                                       record["type"] == "tradeSessionStatus") &&
                                                      record["fields"]["id"] == 1;
                                   if (named) {
                                       record["fields"]["name"] = name;
                                   }
                               }
                               for (auto& quote : json["quotes"]["instruments"]) {
                                   if (quote["route"] == 1 && quote["tradableId"] == 1001) {
                                       quote["bid"] = bid;
                                       quote["ask"] = bid + 0.0002;
                                   }
                               }
                           }),
            test::simulatorOptions());
        side.host = std::make_unique<SessionHost>();
        side.session().setServerProtocol(ServerProtocol(1, 14));
        // The root's centre is its session's: what each session announces
        // reaches its own root's panels only.
        side.root = std::make_unique<ApplicationRoot>(side.session());
        side.orderNotices = observe(side.root->panelContext().notifications, StoreNotification::orderAdd(),
                                    [&side](const Notification&) { ++side.ordersAnnounced; });
        UserParams user;
        user.login = "demo";
        user.password = "demo";
        user.appInstallID = "two-sessions-test";
        side.session().connect(user, ServerInfo(side.simulator->address(sim::SimRole::entryPoint), true),
                               "demo");
    }

    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s) {
        return main_->drainUntil(condition, timeout);
    }

    static Order limitBuy(double price) {
        Order order;
        order.symbolID = kTwoSessionsEurUsd;
        order.accountID = kTwoSessionsAccount;
        order.operationType = MarketOperationType::buy;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(1));
        order.setPrice(Decimal::fromDouble(price));
        return order;
    }

    test::ScopedManualMainQueue main_;
    TwoSessionsSide first_;
    TwoSessionsSide second_;
};

TEST_F(TwoSessionsSimulatorTest, EachRootSeesOnlyItsOwnPlatformsQuotesAndOrders) {
    ASSERT_TRUE(waitFor([&] {
        return first_.session().sessionStatus() == SessionStatus::ready &&
               second_.session().sessionStatus() == SessionStatus::ready;
    })) << "statuses "
        << static_cast<int>(first_.session().sessionStatus()) << " "
        << static_cast<int>(second_.session().sessionStatus());
    EXPECT_NE(&first_.session().queues().tradeQueue(), &second_.session().queues().tradeQueue());
    EXPECT_NE(first_.root->panelContext().notifications, second_.root->panelContext().notifications);
    EXPECT_EQ(first_.root->panelContext().notifications, first_.session().notifications());

    // Quotes: each root's panels hear their own platform's prices, also
    // after one platform's price moves.
    for (TwoSessionsSide* side : {&first_, &second_}) {
        const auto& quotes = side->root->panelContext().quotes;
        quotes->subscribe(KXSubscriptionType::quoteLevel1, kTwoSessionsEurUsd, side->bids);
        quotes->scheduleSubscriptionUpdate();
    }
    ASSERT_TRUE(waitFor([&] {
        return !first_.simulator->quoteSubscribers(1, 1001, 1).empty() &&
               !second_.simulator->quoteSubscribers(1, 1001, 1).empty();
    }));
    first_.simulator->setQuote(1, 1001, 1.0851, 1.0853);
    second_.simulator->setQuote(1, 1001, 1.2010, 1.2012);
    ASSERT_TRUE(waitFor([&] { return first_.bids->heard(1.0851) && second_.bids->heard(1.2010); }));
    EXPECT_FALSE(first_.bids->heard(1.2000) || first_.bids->heard(1.2010));
    EXPECT_FALSE(second_.bids->heard(1.0842) || second_.bids->heard(1.0851));

    // Look-ups: each root's EUR/USD finds its trading session and status in
    // its own session's caches.
    for (const auto& [side, name] : {std::pair{&first_, "first"}, std::pair{&second_, "second"}}) {
        SCOPED_TRACE(name);
        const auto symbol = side->root->panelContext().lookups.symbol(kTwoSessionsEurUsd);
        ASSERT_TRUE(symbol && symbol->instrument());
        const auto tradeSession = symbol->instrument()->tradeSession();
        ASSERT_TRUE(tradeSession);
        EXPECT_EQ(tradeSession->name, name);
        const auto status = symbol->tradeSessionStatus();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->name, name);
    }

    // Commissions: each root's panels convert with their own session's rates.
    first_.session().quoteBox().setCrossRate("GBP", "JPY", 150.0);
    second_.session().quoteBox().setCrossRate("GBP", "JPY", 200.0);
    ASSERT_TRUE(first_.root->panelContext().trading.commissions &&
                second_.root->panelContext().trading.commissions);
    EXPECT_EQ(first_.root->panelContext().trading.commissions->crossRate("GBP", "JPY"), 150.0);
    EXPECT_EQ(second_.root->panelContext().trading.commissions->crossRate("GBP", "JPY"), 200.0);

    // Order checks: each root's symbol carries its own session's trading
    // context, so a check reads that session's trading lock and accounts
    // (the same account id on both platforms), whichever session came last.
    first_.session().setIsTradingUnlocked(true);
    second_.session().setIsTradingUnlocked(false);
    for (const auto& [side, unlocked] : {std::pair{&first_, true}, std::pair{&second_, false}}) {
        SCOPED_TRACE(unlocked ? "first, unlocked" : "second, locked");
        const auto symbol = side->root->panelContext().lookups.symbol(kTwoSessionsEurUsd);
        ASSERT_TRUE(symbol);
        const auto context = TradingContext::of(symbol.get());
        EXPECT_EQ(context, side->session().tradingContext());
        const auto account = context->account(kTwoSessionsAccount);
        ASSERT_TRUE(account);
        EXPECT_EQ(account, side->session().dataCache()->accountWithID(kTwoSessionsAccount));
        EXPECT_EQ(context->isTradingUnlocked(), unlocked);
        Order order = limitBuy(1.0830);
        order.setSymbol(symbol);
        order.account = account;
        const auto refusal = Validator::checkPlaceOrder(*context, order, account.get(), true);
        EXPECT_EQ(refusal == localizedFormat("alert_closed_for_trading", {account->name}), !unlocked)
            << refusal.value_or("allowed");
    }
    EXPECT_NE(first_.session().dataCache()->accountWithID(kTwoSessionsAccount),
              second_.session().dataCache()->accountWithID(kTwoSessionsAccount));

    // Orders: one placed through the first root's panels reaches the first
    // platform and cache only.
    for (TwoSessionsSide* side : {&first_, &second_}) {
        side->session().setIsTradingUnlocked(true);
    }
    const std::size_t secondSent = second_.received(MessageID::newOrder);
    const int secondAnnounced = second_.ordersAnnounced;
    const int firstAnnounced = first_.ordersAnnounced;
    first_.root->panelContext().orders->placeOrder(limitBuy(1.0830));
    ASSERT_TRUE(waitFor([&] { return first_.ordersAt(1.0830) == 1; })) << "the order never reached the cache";
    EXPECT_EQ(first_.received(MessageID::newOrder), 1u);
    EXPECT_EQ(second_.received(MessageID::newOrder), secondSent);
    EXPECT_EQ(second_.ordersAt(1.0830), 0u);
    // Its announcement reaches the first root's centre, not the second's.
    EXPECT_TRUE(waitFor([&] { return first_.ordersAnnounced > firstAnnounced; }));
    EXPECT_EQ(second_.ordersAnnounced, secondAnnounced);

    for (TwoSessionsSide* side : {&first_, &second_}) {
        side->root->panelContext().quotes->unsubscribe(KXSubscriptionType::quoteLevel1, kTwoSessionsEurUsd,
                                                       side->bids);
    }
}

} // namespace
} // namespace quantelo
