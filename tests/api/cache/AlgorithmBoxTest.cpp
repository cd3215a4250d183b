#include "cache/AlgorithmBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

struct Listener : IAlgorithmListener {};

TEST(AlgorithmBoxTest, WithoutAConnectionNothingIsSent) {
    AlgorithmBox box;
    box.setAlgorithmIDs({1, 2});
    box.subscribeAllAlgorithms(); // no sender: must not fail
    auto listener = std::make_shared<Listener>();
    box.addListener(1, listener);
    box.unsubscribeAllAlgorithms();
    EXPECT_EQ(box.listenerCount(1), 0u);
}

TEST(AlgorithmBoxTest, RequestsForEveryKnownAlgorithmAndListenersDroppedOnUnsubscribe) {
    AlgorithmBox box;
    box.setAlgorithmIDs({4, 8, 15});
    std::vector<AlgorithmSubscriptionRequest> sent;
    box.setRequestSender([&](const AlgorithmSubscriptionRequest& r) { sent.push_back(r); });
    auto a = std::make_shared<Listener>();
    auto b = std::make_shared<Listener>();
    box.addListener(4, a);
    box.addListener(4, b);
    box.addListener(8, a);
    EXPECT_EQ(box.listenerCount(4), 2u);

    box.subscribeAllAlgorithms();
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(sent[i].subscribe);
        EXPECT_EQ(sent[i].algorithmID, (std::vector<int>{4, 8, 15}[i]));
    }
    EXPECT_EQ(box.listenerCount(4), 2u);

    sent.clear();
    box.unsubscribeAllAlgorithms();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_FALSE(sent[0].subscribe);
    EXPECT_EQ(box.listenerCount(4), 0u);
    EXPECT_EQ(box.listenerCount(8), 0u);
    EXPECT_EQ(AlgorithmSubscriptionRequest::kMessageType, 453);
}

} // namespace
} // namespace quantelo
