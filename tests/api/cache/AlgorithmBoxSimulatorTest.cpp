// The scanner store end to end against the simulated platform: the demo
// transfer announces its scanners, a subscription travels to the quote node
// as one request, the scripted result comes back through the codec, the
// decoders and the session to the subscriber, filtered by the user's
// market-data rights, and the subscriber's leaving ends the subscription.

#include "session/Session.h"

#include "cache/AlgorithmBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/Mutex.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A scanner panel that keeps the last full list of each sub-type and what was
// just received.
class SimulatedScannerPanel final : public AlgorithmDelegate {
public:
    void algorithmInfosAdded(const Infos& infos, AlgorithmSubType subType) override {
        MutexLock lock(mutex_);
        if (subType == AlgorithmSubType::gainers) {
            addedGainers_ += infos.size();
        }
    }
    void algorithmInfosChanged(const Infos& infos, AlgorithmSubType subType) override {
        MutexLock lock(mutex_);
        (subType == AlgorithmSubType::gainers ? gainers_ : losers_) = infos;
        ++changes_;
    }
    void heatmapChanged(const std::shared_ptr<const HeatmapInfo>&) override {}

    Infos gainers() const {
        MutexLock lock(mutex_);
        return gainers_;
    }
    Infos losers() const {
        MutexLock lock(mutex_);
        return losers_;
    }
    std::size_t addedGainers() const {
        MutexLock lock(mutex_);
        return addedGainers_;
    }
    int changes() const {
        MutexLock lock(mutex_);
        return changes_;
    }

private:
    mutable Mutex mutex_;
    Infos gainers_ GUARDED_BY(mutex_);
    Infos losers_ GUARDED_BY(mutex_);
    std::size_t addedGainers_ GUARDED_BY(mutex_) = 0;
    int changes_ GUARDED_BY(mutex_) = 0;
};

// The demo platform with a subscribed product that grants real-time data of
// EUR/USD and AAPL (not of GBP/USD); each scanner answers once.
sim::Scenario scannerScenario() {
    return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        json["quotes"].erase("randomWalkMilliseconds");
        test::withoutTimedReplies(json);
        auto& transfer = json["transfer"];
        test::withoutGbpUsdScannerRight(json);
        transfer.push_back(
            {{"type", "productMessage"},
             {"fields", {{"productID", 601}, {"name", "Real time"}, {"productCategory", "MD"}}},
             {"groups",
              {{{"type", "productDefinitionGroup"},
                {"fields", {{"productBasisType", 2}, {"instrumentIDs", {101, 401}}, {"isL3", true}}}}}}});
        transfer.push_back(
            {{"type", "productSubscriptionManagementResponse"},
             {"fields", {{"productID", 601}, {"productRequestStatus", 1}, {"productRequestType", 0}}}});
    });
}

class AlgorithmBoxSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(scannerScenario());
        composeSession(test::session());
        SimulatorFixture::logOn("demo", "scanner-store-test");
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // The scanner requests the quote node received for the algorithm, with
    // the action (0 subscribe, 1 unsubscribe).
    std::size_t scannerRequests(std::int64_t algorithmID, std::int8_t action) const {
        std::size_t count = 0;
        for (const auto& received : sim_->received()) {
            const auto& message = *received.message;
            if (received.role == sim::SimRole::quoteNode &&
                message.type() == static_cast<std::int16_t>(MessageID::algorithmSubscribe) &&
                getInt64(message, FieldID::algorithmID) == algorithmID &&
                getInt8(message, FieldID::subscriptionAction) == action) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(AlgorithmBoxSimulatorTest, ASubscriberOfTheGainersScannerGetsItsResultsAndItsLeavingUnsubscribes) {
    const auto box = test::session().algorithmBox();
    ASSERT_NE(box, nullptr);
    const auto offered = box->availableAlgorithmsOfTypes(
        {AlgorithmType::gainersLosers, AlgorithmType::highLow, AlgorithmType::marketConsensus});
    // The SIMDEMO four (two market consensus) and the real-time and high and
    // low Top movers.
    ASSERT_EQ(offered.size(), 6u);
    EXPECT_TRUE(
        std::any_of(offered.begin(), offered.end(), [](const auto& record) { return record->id == 31; }));

    auto panel = std::make_shared<SimulatedScannerPanel>();
    box->subscribeToAlgorithms({31}, panel);
    ASSERT_TRUE(waitFor([&] { return panel->gainers().size() == 2; }));
    EXPECT_EQ(scannerRequests(31, 0), 1u);
    // All three listed instruments arrived; the rights filter left the two
    // gainers the product grants and dropped the loser.
    EXPECT_EQ(panel->addedGainers(), 2u);
    EXPECT_TRUE(panel->losers().empty());
    const auto gainers = panel->gainers();
    EXPECT_EQ(gainers[0]->instrumentName, "EUR/USD");
    EXPECT_EQ(gainers[0]->lastPrice, 1.0842);
    EXPECT_EQ(gainers[1]->infoSymbolID, SymbolID(1, 4001));
    EXPECT_EQ(gainers[1]->algorithmName, "SIMDEMO gainers and losers");

    // A second subscription of the same panel asks nothing more.
    box->subscribeToAlgorithms({31}, panel);
    box->removeDelegate(panel);
    ASSERT_TRUE(waitFor([&] { return scannerRequests(31, 1) == 1; }));
    EXPECT_EQ(scannerRequests(31, 0), 1u);
    EXPECT_TRUE(box->latestInfos(AlgorithmSubType::gainers).empty());
}

} // namespace
} // namespace quantelo
