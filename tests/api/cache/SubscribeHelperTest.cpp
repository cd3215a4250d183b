#include "cache/SubscribeHelper.h"

#include "cache/AlgorithmBox.h"
#include "session/Session.h"
#include "support/TestSession.h"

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

TEST(SubscribeHelperTest, WishTurnsIntoSubscribeAndUnsubscribeRequests) {
    AlgorithmBox box;
    box.setAlgorithmIDs({7, 9});
    std::vector<int> sent;
    box.setRequestSender([&](const AlgorithmSubscriptionRequest& r) {
        sent.push_back(r.subscribe ? r.algorithmID : -r.algorithmID);
    });
    SubscribeHelper helper(box);

    const Step steps[] = {
        {std::nullopt, {}, false},    // nothing while not wanted: nothing sent
        {false, {}, false},           // already not wanted
        {true, {7, 9}, true},         // wanted: subscribe all
        {true, {}, true},             // twice true subscribes once
        {std::nullopt, {7, 9}, true}, // nothing while wanted: subscribe again
        {false, {-7, -9}, false},     // not wanted: unsubscribe all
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
}

TEST(SubscribeHelperTest, TheSessionsHelperUsesItsAlgorithmBox) {
    auto& box = test::session().algorithmBox();
    box.setAlgorithmIDs({3});
    std::vector<int> sent;
    box.setRequestSender(
        [&](const AlgorithmSubscriptionRequest& r) { sent.push_back(r.subscribe ? 1 : -1); });
    test::session().subscribeHelper().updateDiscover(true);
    test::session().subscribeHelper().updateDiscover(false);
    box.setRequestSender(nullptr);
    EXPECT_EQ(sent, (std::vector<int>{1, -1}));
}

} // namespace
} // namespace quantelo
