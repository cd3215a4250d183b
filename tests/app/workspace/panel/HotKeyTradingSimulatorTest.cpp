// End to end over the demo platform: Shift+Control+O in a panel asks, and
// Yes cancels every working order once; a held key adds nothing; with the
// confirmation off the orders go at once.

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/keys/KeyPress.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/HotKeyManager.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "trading/Order.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include "../PanelTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace quantelo {
namespace {

// The account and the instrument share the number 1001, but they go into separate fields of an
// order and are not interchangeable.
constexpr std::int64_t kHotKeyAccount = 1001;
constexpr std::int32_t kHotKeyRoute = 1;
constexpr std::int64_t kHotKeyEurUsd = 1001;

// Answers Yes when the test says so.
class LaterHotKeyPresenter : public ConfirmationPresenter {
public:
    std::shared_ptr<Alert> showConfirmation(const std::string&, const std::string&,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()>, bool, QWidget*) override {
        ++questions;
        // A later question overwrites the stored callback, so this holds the answer to the latest
        // one.
        yes = std::move(onConfirm);
        return nullptr;
    }
    int questions = 0;
    std::function<void()> yes;
};

class HotKeyTradingSimulatorTest : public test::SimulatorFixture {
protected:
    // The application object comes first, then the simulator with its scenario, and the session is
    // composed last.
    void SetUp() override {
        test::testApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario(
            "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kHotKeyAccount); }));
        SessionParts parts;
        // The executor is captured as a shared pointer, so the session's stores and the panel's
        // order commands work through the same object.
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }

    // The panel goes first, while the session and simulator it was opened against are still up;
    // the main queue is drained last.
    void TearDown() override {
        panel_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Runs the Qt event loop's pending work before each look at the condition. Without that,
    // anything posted to this thread would stay undelivered and the wait could run out its ten
    // seconds.
    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    // The fixture keeps the panel, and a second call replaces it, which ends the reference
    // returned earlier. The lookups ask for the session's cache through a function rather than
    // holding one cache.
    test::ProbePanel& openPanel(std::shared_ptr<ConfirmationPresenter> confirmations) {
        PanelContext context;
        context.lookups = SessionLookups([] { return test::session().dataCache(); });
        context.notifications = NotificationCenter::defaultCenter();
        context.orders = PanelOrderCommands::overExecutor(executor_, context.lookups);
        context.settings = settings_;
        context.hotKeys = hotKeys_;
        context.confirmations = std::move(confirmations);
        panel_ = std::make_unique<test::ProbePanel>(context);
        panel_->selectedAccountID = kHotKeyAccount;
        return *panel_;
    }

    // The tests count on this limit sell staying open at its price: an order that filled would
    // never raise the open count they wait for.
    void placeWorkingSell() {
        Order order;
        order.symbolID = SymbolID(kHotKeyRoute, kHotKeyEurUsd);
        order.accountID = kHotKeyAccount;
        order.operationType = MarketOperationType::sell;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(1));
        order.setPrice(Decimal::fromString("1.5000"));
        executor_->placeOrder(order);
    }

    // Counts from the client's cache, not from the simulator, so a change shows up once the reply
    // has been processed. Null entries are skipped.
    static std::size_t openOrders() {
        std::size_t count = 0;
        for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
            count += order && order->isOpen ? 1 : 0;
        }
        return count;
    }

    // The cancels the trade node received, by order id.
    std::map<std::int64_t, int> cancels() const {
        std::map<std::int64_t, int> out;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role == sim::SimRole::tradeNode &&
                received.message->type() == static_cast<int16_t>(rawValue(MessageID::cancelOrder))) {
                // A cancel without an order id is counted under 0 instead of being lost, so two of
                // them would make eachOnce fail.
                ++out[getInt64(*received.message, FieldID::orderId).value_or(0)];
            }
        }
        return out;
    }
    // True for an empty map too, so a caller has to establish separately that the expected cancels
    // arrived.
    static bool eachOnce(const std::map<std::int64_t, int>& counts) {
        for (const auto& [id, count] : counts) {
            if (count != 1) {
                return false;
            }
        }
        return true;
    }
    std::vector<std::int64_t> openIDs() const {
        std::vector<std::int64_t> ids;
        for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
            if (order && order->isOpen) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // Hands the key to the manager as if typed in the open panel; the result says whether the
    // manager took it.
    bool press(bool repeat = false) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_O, Qt::ShiftModifier | Qt::ControlModifier, 0, 0, 0,
                              QString(), repeat);
        return hotKeys_->handleKeyDown(KeyPress::fromEvent(event), panel_.get());
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
    std::shared_ptr<HotKeyManager> hotKeys_ = std::make_shared<HotKeyManager>();
    std::unique_ptr<test::ProbePanel> panel_;
};

TEST_F(HotKeyTradingSimulatorTest, CancelAllAsksAndCancelsEachWorkingOrderOnce) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "hot-key-trading-test"));
    test::session().setIsTradingUnlocked(true);
    LaterHotKeyPresenter presenter;
    // The presenter lives on the test's stack, so the shared pointer gets a deleter that does
    // nothing.
    openPanel(std::shared_ptr<ConfirmationPresenter>(&presenter, [](ConfirmationPresenter*) {}));
    // The scenario can bring open orders of its own, so the two new ones are measured against this
    // count: with 3 open before, the wait is for 5.
    const std::size_t before = openOrders();
    placeWorkingSell();
    placeWorkingSell();
    ASSERT_TRUE(waitFor([&] { return openOrders() == before + 2; }));
    // Includes the scenario's orders, since cancel all is expected to reach those as well.
    const std::vector<std::int64_t> working = openIDs();

    settings_->confirmOrderCancelation = true;
    EXPECT_TRUE(press());
    EXPECT_TRUE(press()) << "a second press while asked is dropped";
    EXPECT_FALSE(press(true)) << "a held key";
    EXPECT_EQ(presenter.questions, 1);
    EXPECT_EQ(receivedCount(MessageID::cancelOrder), 0u) << "nothing before Yes";
    presenter.yes();
    // Yes a second time must send no second batch; the check that each id was cancelled once would
    // show a 2 otherwise.
    presenter.yes();
    // Cancels reach the simulator asynchronously, so the wait is for each noted id to appear and
    // the counts are judged afterwards.
    ASSERT_TRUE(waitFor([&] {
        const auto sent = cancels();
        return std::all_of(working.begin(), working.end(),
                           [&](std::int64_t id) { return sent.contains(id); });
    }));
    // At most, not equal: the scenario's orders are being cancelled too, so the count may drop
    // straight past the starting number.
    ASSERT_TRUE(waitFor([&] { return openOrders() <= before; }));
    EXPECT_TRUE(eachOnce(cancels())) << "one cancel per order";
    EXPECT_FALSE(press(true)) << "auto-repeat adds none";
    // Baseline for the second half, because the simulator's record of received messages keeps
    // growing through the test.
    const std::size_t afterYes = receivedCount(MessageID::cancelOrder);
    // The scenario's own working orders were cancelled with the rest.
    ASSERT_TRUE(waitFor([&] { return openOrders() == 0; }));

    // With the confirmation off the cancels go at once, once per press.
    placeWorkingSell();
    // The previous wait brought the count to 0, so exactly 1 means the new order is in.
    ASSERT_TRUE(waitFor([&] { return openOrders() == 1; }));
    const std::vector<std::int64_t> next = openIDs();
    settings_->confirmOrderCancelation = false;
    EXPECT_TRUE(press());
    ASSERT_TRUE(waitFor([&] {
        const auto sent = cancels();
        return std::all_of(next.begin(), next.end(), [&](std::int64_t id) { return sent.contains(id); });
    }));
    ASSERT_TRUE(waitFor([&] { return openOrders() == 0; }));
    EXPECT_EQ(presenter.questions, 1);
    // Messages from the first half are still counted, so the new cancel shows as growth over the
    // baseline.
    EXPECT_GT(receivedCount(MessageID::cancelOrder), afterYes);
    for (const std::int64_t id : next) {
        // The cancel counts cover the whole test. An id that was already in the first batch would
        // carry its earlier cancel, so such ids are left out of the exact check.
        if (std::find(working.begin(), working.end(), id) == working.end()) {
            // An id that was never cancelled reads as 0 here, because indexing the returned map
            // inserts a zero, and the check then fails as it should.
            EXPECT_EQ(cancels()[id], 1) << "the new order, once";
        }
    }
}

} // namespace
} // namespace quantelo
