// The risk-plan and spread-plan stores end to end against the simulated
// platform: the demo transfer's plans reach the symbols' risk entries and the
// quotes' spread levels through the accounts that name them.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/SymbolEnvironment.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/SpreadLevel.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class PlanStoresSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        composeSession(test::session());
        SimulatorFixture::logOn("demo", "plan-stores-test");
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    static std::shared_ptr<const SymbolInfo> planSymbol(std::int64_t tradableID) {
        return test::session().dataCache()->symbolWithID(SymbolID(1, tradableID));
    }
};

TEST_F(PlanStoresSimulatorTest, TheTransfersPlansReachTheSymbolsAndQuotes) {
    const auto eurUsd = planSymbol(1001);
    ASSERT_NE(eurUsd, nullptr);
    // Each demo account has its own plan: lots of at most 100 and 50.
    for (const auto& [accountID, maxLot] : {std::pair{1001, "100"}, std::pair{1002, "50"}}) {
        const auto entries = eurUsd->riskPlanEntries(accountID);
        ASSERT_EQ(entries.count(0), 1u) << accountID;
        EXPECT_EQ(entries.at(0)->maxLotBDForSymbol(*eurUsd).stringValue(), maxLot);
    }

    // The spread plan: the instrument's level, its group's, the default.
    const auto spreadFor = [&](const std::shared_ptr<const SymbolInfo>& symbol) {
        EXPECT_NE(symbol, nullptr);
        const auto level =
            std::dynamic_pointer_cast<const SpreadLevel>(symbol ? symbol->spreadLevel(1001) : nullptr);
        return level ? level->spread : -1.0;
    };
    EXPECT_EQ(spreadFor(eurUsd), 0.5);
    EXPECT_EQ(spreadFor(planSymbol(1002)), 2.0);
    const auto futures = test::session().dataCache()->instrumentsDictionary.get().at(201);
    const auto futuresLevel = std::dynamic_pointer_cast<const SpreadLevel>(
        test::session().symbolEnvironment()->spreadLevels()->spreadLevel(*futures, 1001));
    ASSERT_NE(futuresLevel, nullptr);
    EXPECT_EQ(futuresLevel->spread, 1.0);
}

} // namespace
} // namespace quantelo
