// Fee plans and price alerts end to end against the simulated platform: the
// transfer's plans answer the demo instrument's fee table, its alerts are in
// the cache once it ends, and an alert created through the alert store
// reaches the trade node, comes back created, fires once when the node's
// price crosses its level, and is stopped and deleted.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "stores/AlortBox.h"
#include "stores/CommissionBox.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <set>

namespace quantelo {
namespace {

// Route and instrument id always go together: they form the SymbolID of the alerts made here and
// address the quotes set on the simulator, so a quote change reaches exactly those alerts.
constexpr std::int32_t kAlortRoute = 1;
constexpr std::int64_t kAlortEurUsd = 1001;

// Runs a whole session against the simulator, and keeps hold of the two stores the session itself
// builds. The tests drive these stores directly and judge the outcome by the shared data cache and
// by the logged notifications.
class AlortRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            // The tests count executions, so a price may not wander by itself across an alert's
            // level. Without this period in the scenario the quotes are left to the tests' own
            // setQuote calls.
            json["quotes"].erase("randomWalkMilliseconds");
        }));
        auto executor = std::make_shared<MarketOperationExecutor>();
        SessionParts parts;
        // The session calls this factory when it needs its stores, so the test gets the very
        // objects the session uses rather than a second set. The pointers are published atomically
        // and the tests load them the same way, which keeps them valid to read whichever thread
        // ran the factory. A store of another type casts to null, and the tests assert on that
        // before using it.
        parts.stores = [this, executor](const std::shared_ptr<DataCache>& setupCache) {
            auto stores = makeSessionStores(test::session(), setupCache, executor);
            std::atomic_store(&alortBox_, std::dynamic_pointer_cast<AlortBox>(stores.alortBox));
            std::atomic_store(&commissionBox_,
                              std::dynamic_pointer_cast<CommissionBox>(stores.commissionBox));
            return stores;
        };
        composeSession(test::session(), std::move(parts));
    }

    // The queue is drained after the base has shut down, so that blocks queued during the shutdown
    // still run while the log and the stores of this fixture exist.
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Looks the alert up in a copy of the dictionary as it is at this moment. Null means the id is
    // not there, which the tests use as the sign of a deleted alert. The returned pointer keeps
    // its model alive even if the alert leaves the cache afterwards.
    static std::shared_ptr<const AlortModel> alort(std::int64_t id) {
        const auto alorts = test::session().dataCache()->alortsDictionary.get();
        const auto found = alorts.find(id);
        return found == alorts.end() ? nullptr : found->second;
    }

    // The executions reported of one alert.
    int executedCount(std::int64_t id) const {
        // Counts log entries and not the cached state, so it also works for an alert that has
        // already been removed. The callers drain main_ first, because the log only holds what has
        // been delivered. The pointer form of any_cast gives null for an object of another type
        // instead of throwing.
        int count = 0;
        for (const auto& entry : log_.named(StoreNotification::alortChange())) {
            const auto* model = std::any_cast<std::shared_ptr<const AlortModel>>(&entry.object);
            if (model && *model && (*model)->alortID == id && (*model)->event == AlortEvent::executed) {
                ++count;
            }
        }
        return count;
    }

    std::shared_ptr<AlortBox> alortBox_;
    std::shared_ptr<CommissionBox> commissionBox_;
    // Built with the fixture, before SetUp runs, so it is already listening when the log-on brings
    // in the first alerts.
    test::NotificationLog log_{
        {StoreNotification::alortAdd(), StoreNotification::alortChange(), StoreNotification::alortRemove()}};
};

TEST_F(AlortRoadSimulatorTest, TransferPlansAndAlerts) {
    // A fatal assertion inside logOn only leaves logOn itself. This wrapper ends the test as well,
    // so nothing below runs without a session.
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alort-road-test"));
    const auto plans = std::atomic_load(&commissionBox_);
    ASSERT_TRUE(plans);
    // EUR/USD (instrument 101 of the forex group 1) on the accounts' plan 1.
    const auto modules = plans->commissionModules(1, 101, 1);
    // The sizes are asserted fatally before the elements are read, since indexing a shorter vector
    // would be undefined.
    ASSERT_EQ(modules.size(), 1u);
    ASSERT_EQ(modules[0].intervals.size(), 2u);
    EXPECT_EQ(modules[0].intervals[0].allPrice, 2.5);
    EXPECT_EQ(modules[0].intervals[1].from, 100);
    EXPECT_EQ(modules[0].intervals[1].allPrice, 2);
    const auto rebates = plans->rebateEntries(1, 101, 1);
    ASSERT_EQ(rebates.size(), 2u);
    EXPECT_EQ(rebates[0].type, AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE);
    EXPECT_EQ(plans->custodialGroup(1, 201, 2)->fee, 1.0);
    EXPECT_TRUE(plans->crossRateMarkupEntry(1, 1));
    EXPECT_EQ(test::session().dataCache()->fundingRateMarkupPlanDictionary.get().count(1), 1u);
    // The transfer's two alerts.
    ASSERT_TRUE(alort(501));
    // The alert is asserted to exist before this line, because alort gives null for an unknown id.
    // The pair covers both states, 501 running and 502 stopped, and the command test further down
    // starts from exactly these states.
    EXPECT_EQ(alort(501)->message, "EUR/USD last above 1.0846");
    EXPECT_EQ(alort(501)->status, AlortStatus::activate);
    ASSERT_TRUE(alort(502));
    EXPECT_EQ(alort(502)->status, AlortStatus::deactivate);
}

TEST_F(AlortRoadSimulatorTest, CreateFireStopDelete) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alort-road-test"));
    const auto box = std::atomic_load(&alortBox_);
    ASSERT_TRUE(box);
    // The bid of 1.0850 lies below the alert's 1.09, so the condition is not met when the alert is
    // created and the later 1.0950 is a real crossing.
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0850, 1.0852);

    AlortModel model;
    model.symbolID = SymbolID(kAlortRoute, kAlortEurUsd);
    model.type = AlortType::bid;
    model.condition = AlortCondition::more;
    model.value = Decimal::fromDouble(1.09);
    model.message = "EUR above 1.09";
    // Stopped once it fired: it stays to be commanded.
    model.afterEx = AlortAfterEx::stop;
    // The handler gets an empty error when the request went out. The flag is checked right after
    // createAlort without any wait, so the handler has to run before that call returns.
    std::atomic<bool> left{false};
    box->createAlort(model, [&left](const std::shared_ptr<Message>&,
                                    const std::optional<RequestError>& error) { left = !error; });
    EXPECT_TRUE(left);

    std::int64_t id = -1;
    // The model was sent without an id, so the new alert is found by its event, created. The
    // message check after the wait confirms that this was not one of the alerts the transfer
    // brought.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& [key, stored] : test::session().dataCache()->alortsDictionary.get()) {
            if (stored->event == AlortEvent::created) {
                id = key;
            }
        }
        return id != -1;
    }));
    EXPECT_EQ(alort(id)->message, "EUR above 1.09");

    // The price crosses the level twice: one execution.
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0950, 1.0952);
    ASSERT_TRUE(waitFor([&] { return alort(id)->event == AlortEvent::executed; }));
    // Both bids are still above 1.09, so an alert that kept running after its first execution
    // could fire again here and push the count below past 1.
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0960, 1.0962);
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0970, 1.0972);
    // The stop goes out after both quotes, and the count is taken only once its answer is in the
    // cache. That leaves a second execution time to show up before the test claims there was none.
    box->commandAlort(id, AlortCommand::stop);
    ASSERT_TRUE(waitFor([&] { return alort(id)->event == AlortEvent::modified; }));
    EXPECT_EQ(alort(id)->status, AlortStatus::deactivate);
    main_->drain();
    EXPECT_EQ(executedCount(id), 1);

    box->commandAlort(id, AlortCommand::delete_);
    ASSERT_TRUE(waitFor([&] { return !alort(id); }));
    main_->drain();
    EXPECT_FALSE(log_.named(StoreNotification::alortRemove()).empty());
}

// What the terminal sends comes back; a removed alert is gone once it fired,
// an expired one reports so and stops; the transfer's alerts take commands.
TEST_F(AlortRoadSimulatorTest, EchoRemoveExpireAndTransferCommands) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alort-road-test"));
    const auto box = std::atomic_load(&alortBox_);
    ASSERT_TRUE(box);
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0850, 1.0852);
    // The id the store published the alert of this message under.
    const auto created = [&](const std::string& message) {
        std::int64_t id = -1;
        // EXPECT and not ASSERT, because gtest's fatal macros need a function that returns void
        // and this lambda returns the id. A timeout gives -1, which the callers assert against.
        EXPECT_TRUE(waitFor([&] {
            main_->drain();
            // The log is searched by message rather than the cache by event. An alert that has
            // moved on from created, as the long expired one may have, is still found this way.
            for (const auto& entry : log_.named(StoreNotification::alortAdd())) {
                const auto* model = std::any_cast<std::shared_ptr<const AlortModel>>(&entry.object);
                if (model && *model && (*model)->message == message) {
                    id = (*model)->alortID;
                }
            }
            return id != -1;
        }));
        return id;
    };

    AlortModel removed;
    removed.symbolID = SymbolID(kAlortRoute, kAlortEurUsd);
    removed.type = AlortType::last;
    removed.condition = AlortCondition::more;
    removed.value = Decimal::fromDouble(1.09);
    removed.importance = AlortImportance::high;
    removed.notifyTypes = AlortNotifyType(1);
    removed.afterEx = AlortAfterEx::remove;
    removed.action = AlortAction::notify;
    removed.date = 4'102'444'800'000;
    removed.message = "Removed once fired";
    box->createAlort(removed);
    const std::int64_t removedID = created("Removed once fired");
    ASSERT_NE(removedID, -1);
    // These fields come from the cached model and not from the local one, so a field lost on the
    // way to the node or back shows up as a difference here.
    const auto echoed = alort(removedID);
    EXPECT_EQ(echoed->importance, AlortImportance::high);
    EXPECT_EQ(echoed->notifyTypes.rawValue(), 1U);
    EXPECT_EQ(echoed->date, 4'102'444'800'000);
    EXPECT_EQ(echoed->afterEx, AlortAfterEx::remove);
    EXPECT_EQ(echoed->action, AlortAction::notify);

    // The copy differs in three fields. Its level of 2.0 is out of reach of the quotes used here,
    // so it can only end by its date. It also inherits afterEx remove and is still expected to
    // stay in the cache, stopped: the removal belongs to firing, not to expiry.
    AlortModel expiring = removed;
    expiring.value = Decimal::fromDouble(2.0);
    expiring.date = 1'000;
    expiring.message = "Long expired";
    box->createAlort(expiring);
    const std::int64_t expiringID = created("Long expired");
    ASSERT_NE(expiringID, -1);

    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0950, 1.0952);
    ASSERT_TRUE(waitFor([&] {
        // Each alert is tested for null before its event is read, since the cache may change
        // between two polls.
        return !alort(removedID) && alort(expiringID) && alort(expiringID)->event == AlortEvent::expired;
    }));
    main_->drain();
    // The alert is gone from the cache by now, so its single execution can only be proved from the
    // log.
    EXPECT_EQ(executedCount(removedID), 1);
    // The transfer's active last alert fired on the same move, and stopped.
    EXPECT_EQ(executedCount(501), 1);
    EXPECT_EQ(alort(501)->status, AlortStatus::deactivate);
    EXPECT_EQ(alort(expiringID)->status, AlortStatus::deactivate);

    // The stopped alert of the transfer: start, stop, delete.
    box->commandAlort(502, AlortCommand::start);
    // Every command waits for the status of the one before. Alert 502 begins deactivated, so a
    // stop sent without waiting for the start could pass its check on the old status.
    ASSERT_TRUE(waitFor([&] { return alort(502) && alort(502)->status == AlortStatus::activate; }));
    box->commandAlort(502, AlortCommand::stop);
    ASSERT_TRUE(waitFor([&] { return alort(502) && alort(502)->status == AlortStatus::deactivate; }));
    box->commandAlort(502, AlortCommand::delete_);
    ASSERT_TRUE(waitFor([&] { return !alort(502); }));
}

// A notify-and-place alert hands its order to the trade node's order engine
// once when it fires, however far the price then moves.
TEST_F(AlortRoadSimulatorTest, NotifyAndPlacePlacesItsOrderOnce) {
    // A separate log for orders, set up before the log-on, so it may also hold orders that came
    // with the session. The price filter below tells the alert's order from those.
    test::NotificationLog orders{{StoreNotification::orderAdd(), StoreNotification::orderChange()}};
    // The distinct orders at the alert's price (1.0) the store reported.
    const auto placed = [&orders] {
        // One order can be reported as added and then as changed several times. Collecting ids in
        // a set counts it once, so an add and two changes of the same id give 1.
        std::set<std::int64_t> ids;
        for (const auto& name : {StoreNotification::orderAdd(), StoreNotification::orderChange()}) {
            for (const auto& entry : orders.named(name)) {
                const auto* order = std::any_cast<std::shared_ptr<const Order>>(&entry.object);
                if (order && *order && (*order)->price() == Decimal::fromDouble(1.0)) {
                    ids.insert((*order)->orderID);
                }
            }
        }
        return ids.size();
    };
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alort-road-test"));
    const auto box = std::atomic_load(&alortBox_);
    ASSERT_TRUE(box);
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0850, 1.0852);

    Order order;
    order.symbolID = SymbolID(kAlortRoute, kAlortEurUsd);
    order.accountID = 1001;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::gtc;
    order.setAmount(Decimal::fromDouble(1));
    // A buy limit at 1.0 is far below every quote set here, from 1.0850 up, so it is expected to
    // rest instead of filling. The unusual price is also the mark by which placed recognises it.
    order.setPrice(Decimal::fromDouble(1.0));
    order.isOpen = true;
    AlortModel alert;
    alert.symbolID = SymbolID(kAlortRoute, kAlortEurUsd);
    alert.type = AlortType::bid;
    alert.condition = AlortCondition::more;
    alert.value = Decimal::fromDouble(1.09);
    alert.afterEx = AlortAfterEx::stop;
    alert.action = AlortAction::notifyWithPO;
    alert.orderParametrs = order;
    alert.message = "Buy the dip";
    // Holds 0 while no answer is in, 1 for success and 2 for an error. The handler writes the text
    // before this flag, so a test that sees a nonzero value can read the finished text.
    std::atomic<int> answered{0};
    std::string failure;
    box->createAlort(alert, [&](const std::shared_ptr<Message>&, const std::optional<RequestError>& error) {
        failure = error ? error->text : std::string();
        answered = error ? 2 : 1;
    });
    ASSERT_TRUE(waitFor([&] { return answered.load() != 0; }));
    ASSERT_EQ(answered.load(), 1) << failure;
    // The order only travels inside the alert at this point. Creating the alert must not place it.
    EXPECT_EQ(placed(), 0u);

    std::int64_t id = -1;
    ASSERT_TRUE(waitFor([&] {
        main_->drain();
        for (const auto& entry : log_.named(StoreNotification::alortAdd())) {
            const auto* model = std::any_cast<std::shared_ptr<const AlortModel>>(&entry.object);
            if (model && *model && (*model)->message == "Buy the dip") {
                id = (*model)->alortID;
            }
        }
        return id != -1;
    }));
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0950, 1.0952);
    // The execution is awaited before the order, so a failure tells whether the alert did not fire
    // or fired without placing anything. Draining inside the poll is what lets the log grow while
    // waiting.
    ASSERT_TRUE(waitFor([&] {
        main_->drain();
        return executedCount(id) == 1;
    })) << "alert "
        << id;
    ASSERT_TRUE(waitFor([&] {
        main_->drain();
        return placed() == 1;
    })) << orders.named(StoreNotification::orderAdd()).size()
        << " added";
    // Both bids stay above 1.09 with the alert already executed, so another order at 1.0 would
    // raise the distinct count to 2.
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0960, 1.0962);
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0970, 1.0972);
    main_->drain();
    EXPECT_EQ(placed(), 1u);
}

} // namespace
} // namespace quantelo
