// A logon whose initial transfer is large (10,000 accounts and 10,000 working
// orders) against the simulated platform: the session gets ready within the
// logon's time and every item of the transfer is in the swapped-in cache.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "sim/BulkTransfer.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "stores/MarketOperationExecutor.h"
#include "support/ManualMainQueue.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Sanitizer builds run ten to twenty times slower: they take the same road
// with a tenth of the items, which is enough for what they look for (races,
// memory faults); the full size shows the time is linear.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int kTransferScale = 10;
#else
constexpr int kTransferScale = 1;
#endif
constexpr int kAccounts = 10'000 / kTransferScale;
constexpr int kOrders = 10'000 / kTransferScale;

// The demo scenario with `accounts` more accounts of the user and `orders`
// working orders spread over them, all before the end of the transfer.
sim::Scenario largeScenario(int accounts, int orders) {
    return test::scenario("demo.json", [&](nlohmann::ordered_json& json) {
        sim::BulkTransfer bulk;
        bulk.accounts = accounts;
        bulk.orders = orders;
        sim::appendBulkTransfer(json["transfer"], bulk);
    });
}

class LargeTransferTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        // The full store set, with the real account and order stores.
        executor_ = composeSession(test::session());
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    std::shared_ptr<MarketOperationExecutor> executor_;
};

TEST_F(LargeTransferTest, TenThousandAccountsAndOrdersAreAllInTheCacheWhenTheSessionIsReady) {
    startSimulator(largeScenario(kAccounts, kOrders));
    auto& session = test::session();
    UserParams user;
    user.login = "demo";
    user.password = "demo";
    user.appInstallID = "large-transfer";
    session.connect(user, ServerInfo(sim_->address(sim::SimRole::entryPoint), sim_->isSecure()), "demo");
    // Well inside the connection check's 14 seconds, with room for the
    // sanitizer builds: the transfer is applied in time linear in its items.
    ASSERT_TRUE(waitFor([&] { return session.sessionStatus() == SessionStatus::ready; }, 10s))
        << "status " << static_cast<int>(session.sessionStatus());
    // The store's work after the transfer (the 300 ms valuation over every
    // account) leaves the trade queue free: an item put on it behind the
    // transfer runs. How soon is the machine's (bench/ holds the transfer's
    // figure).
    auto ran = std::make_shared<std::atomic<bool>>(false);
    test::session().queues().tradeQueue().async([ran] { ran->store(true); });
    EXPECT_TRUE(waitFor([&] { return ran->load(); }, 2s)) << "the trade queue stays busy";

    const auto cache = session.dataCache();
    int accounts = 0;
    for (int i = 0; i < kAccounts; ++i) {
        accounts += cache->accountsDictionary.containsKey(20'000 + i) ? 1 : 0;
    }
    int orders = 0;
    for (int i = 0; i < kOrders; ++i) {
        orders += cache->ordersDictionary.containsKey(100'000 + i) ? 1 : 0;
    }
    EXPECT_EQ(accounts, kAccounts);
    EXPECT_EQ(orders, kOrders);
    // The demo scenario's own account and order came through as well.
    EXPECT_TRUE(cache->accountsDictionary.containsKey(1001));
    EXPECT_TRUE(cache->ordersDictionary.containsKey(5001));
}

} // namespace
} // namespace quantelo
