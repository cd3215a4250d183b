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

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

namespace quantelo {
namespace {

constexpr std::int32_t kAlortRoute = 1;
constexpr std::int64_t kAlortEurUsd = 1001;

class AlortRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["quotes"].erase("randomWalkMilliseconds");
        }));
        auto executor = std::make_shared<MarketOperationExecutor>();
        SessionParts parts;
        parts.stores = [this, executor](const std::shared_ptr<DataCache>& setupCache) {
            auto stores = makeSessionStores(SessionShared(), setupCache, executor);
            std::atomic_store(&alortBox_, std::dynamic_pointer_cast<AlortBox>(stores.alortBox));
            std::atomic_store(&commissionBox_,
                              std::dynamic_pointer_cast<CommissionBox>(stores.commissionBox));
            return stores;
        };
        composeSession(SessionShared(), std::move(parts));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        SessionShared().setStoresFactory({});
        SessionShared().setEventLogBox(nullptr);
        SessionShared().queues().tradeQueue().sync([] { SessionShared().resetSessionData(); });
        main_->drain();
    }

    static std::shared_ptr<const AlortModel> alort(std::int64_t id) {
        const auto alorts = SessionShared().dataCache()->alortsDictionary.get();
        const auto found = alorts.find(id);
        return found == alorts.end() ? nullptr : found->second;
    }

    int executedCount() const {
        int count = 0;
        for (const auto& entry : log_.named(StoreNotification::alortChange())) {
            const auto* model = std::any_cast<std::shared_ptr<const AlortModel>>(&entry.object);
            if (model && *model && (*model)->event == AlortEvent::executed) {
                ++count;
            }
        }
        return count;
    }

    std::shared_ptr<AlortBox> alortBox_;
    std::shared_ptr<CommissionBox> commissionBox_;
    test::NotificationLog log_{
        {StoreNotification::alortAdd(), StoreNotification::alortChange(), StoreNotification::alortRemove()}};
};

TEST_F(AlortRoadSimulatorTest, TransferPlansAndAlerts) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alort-road-test"));
    const auto plans = std::atomic_load(&commissionBox_);
    ASSERT_TRUE(plans);
    // EUR/USD (instrument 101 of the forex group 1) on the accounts' plan 1.
    const auto modules = plans->commissionModules(1, 101, 1);
    ASSERT_EQ(modules.size(), 1u);
    ASSERT_EQ(modules[0].intervals.size(), 2u);
    EXPECT_EQ(modules[0].intervals[0].allPrice, 5);
    EXPECT_EQ(modules[0].intervals[1].from, 100);
    EXPECT_EQ(modules[0].intervals[1].allPrice, 3);
    const auto rebates = plans->rebateEntries(1, 101, 1);
    ASSERT_EQ(rebates.size(), 2u);
    EXPECT_EQ(rebates[0].type, AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE);
    EXPECT_EQ(plans->custodialGroup(1, 201, 2)->fee, 1.0);
    EXPECT_TRUE(plans->crossRateMarkupEntry(1, 1));
    EXPECT_EQ(SessionShared().dataCache()->fundingRateMarkupPlanDictionary.get().count(1), 1u);
    // The transfer's two alerts.
    ASSERT_TRUE(alort(501));
    EXPECT_EQ(alort(501)->message, "EUR/USD above 1.2000");
    EXPECT_TRUE(alort(502));
}

TEST_F(AlortRoadSimulatorTest, CreateFireStopDelete) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alort-road-test"));
    const auto box = std::atomic_load(&alortBox_);
    ASSERT_TRUE(box);
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0850, 1.0852);

    AlortModel model;
    model.symbolID = SymbolID(kAlortRoute, kAlortEurUsd);
    model.type = AlortType::bid;
    model.condition = AlortCondition::more;
    model.value = Decimal::fromDouble(1.09);
    model.message = "EUR above 1.09";
    std::atomic<bool> left{false};
    box->createAlort(model, [&left](const std::shared_ptr<Message>&,
                                    const std::optional<RequestError>& error) { left = !error; });
    EXPECT_TRUE(left);

    std::int64_t id = -1;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& [key, stored] : SessionShared().dataCache()->alortsDictionary.get()) {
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
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0960, 1.0962);
    sim_->setQuote(kAlortRoute, kAlortEurUsd, 1.0970, 1.0972);
    box->commandAlort(id, AlortCommand::stop);
    ASSERT_TRUE(waitFor([&] { return alort(id)->event == AlortEvent::modified; }));
    EXPECT_EQ(alort(id)->status, AlortStatus::deactivate);
    main_->drain();
    EXPECT_EQ(executedCount(), 1);

    box->commandAlort(id, AlortCommand::delete_);
    ASSERT_TRUE(waitFor([&] { return !alort(id); }));
    main_->drain();
    EXPECT_FALSE(log_.named(StoreNotification::alortRemove()).empty());
}

} // namespace
} // namespace quantelo
