#include "cache/SubscribeHelper.h"

#include "cache/AlgorithmBox.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/ScannerMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quantelo {
namespace {

struct Step {
    std::optional<bool> initiated;
    std::vector<int> expectedRequests; // +id subscribe, -id unsubscribe
    bool flagAfter;
};

// A scanner store offering the algorithms, its requests written to `sent`.
std::shared_ptr<AlgorithmBox> helperScannerStore(const std::vector<std::int64_t>& ids,
                                                 std::vector<int>& sent) {
    AlgorithmBox::Dependencies deps;
    deps.context = StoreContext::standalone(std::make_shared<DataCache>(), test::storeTradeQueue(),
                                            NotificationCenter::defaultCenter());
    deps.sendRequest = [&sent](std::int64_t id, SubscriptionAction action) {
        sent.push_back(static_cast<int>(action == SubscriptionAction::subscribe ? id : -id));
    };
    auto box = std::make_shared<AlgorithmBox>(std::move(deps));
    test::runOnTradeQueue([&] {
        for (const std::int64_t id : ids) {
            AlgorithmAvailableMessage message;
            message.algorithmId = id;
            box->applyAlgorithmAvailable(message);
        }
    });
    return box;
}

TEST(SubscribeHelperTest, WishTurnsIntoSubscribeAndUnsubscribeRequestsOfTheCurrentStore) {
    std::vector<int> sent;
    auto box = helperScannerStore({7}, sent);
    SubscribeHelper helper([&] { return box; });

    const Step steps[] = {
        {std::nullopt, {}, false}, // nothing while not wanted: nothing sent
        {false, {}, false},        // already not wanted
        {true, {7}, true},         // wanted: subscribe all
        {true, {}, true},          // twice true subscribes once
        {std::nullopt, {7}, true}, // nothing while wanted: subscribe again
        {false, {-7}, false},      // not wanted: unsubscribe all
        {false, {}, false},
    };
    int index = 0;
    for (const auto& step : steps) {
        sent.clear();
        helper.updateDiscover(step.initiated);
        EXPECT_EQ(sent, step.expectedRequests) << "step " << index;
        EXPECT_EQ(helper.discoverInitiated(), step.flagAfter) << "step " << index;
        ++index;
    }

    // A new store (a data reset) takes the requests from then on; without
    // one only the wish changes.
    box = helperScannerStore({9}, sent);
    sent.clear();
    helper.updateDiscover(true);
    EXPECT_EQ(sent, (std::vector<int>{9}));
    box = nullptr;
    helper.updateDiscover(false);
    EXPECT_FALSE(helper.discoverInitiated());
}

TEST(SubscribeHelperTest, EveryDataResetMakesANewScannerStore) {
    auto& session = test::session();
    const auto before = session.algorithmBox();
    ASSERT_NE(before, nullptr);
    session.queues().tradeQueue().sync([&] { session.resetSessionData(); });
    const auto after = session.algorithmBox();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
}

} // namespace
} // namespace quantelo
