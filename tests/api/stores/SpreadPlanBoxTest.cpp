/*
 * Checks how the spread plan store picks a level for an instrument and how plan messages change
 * what it holds. Plans go in on the trade queue and are kept in the cache by plan ID; a lookup
 * tries the instrument's own level, then its group and the parents above it, then the level of
 * group 0. The group tree is set up before each test and includes a cycle, which the walk must
 * survive. Accounts select a plan by ID, directly at the store or through a source that may
 * outlive it.
 */
#include "stores/SpreadPlanBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "messages/CommissionGroups.h"
#include "messages/InstrumentMessages.h"
#include "messages/PlanMessages.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// Without an instrument ID the level is meant for the whole group, and group 0 makes it the plan's
// default.
SpreadLevelGroup spreadGroup(double spread, std::int64_t groupID,
                             std::optional<std::int32_t> instrumentID = {}) {
    SpreadLevelGroup group;
    group.spread = spread;
    group.instrumentTypeId = groupID;
    group.instrumentId = instrumentID;
    return group;
}

Instrument spreadInstrument(std::int32_t instrumentID, std::int64_t groupID) {
    Instrument instrument;
    instrument.instrumentID = instrumentID;
    instrument.instrumentGroupID = groupID;
    return instrument;
}

// The tests share the default plan ID 4, so a lookup without an explicit ID reads what handle last
// stored.
class SpreadPlanBoxTest : public ::testing::Test {
protected:
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<SpreadPlanBox> box_ = std::make_shared<SpreadPlanBox>(cache_);

    void SetUp() override {
        // 5 below 3; 8 and 9 point at each other.
        for (const auto& link :
             std::vector<std::pair<std::int64_t, std::int64_t>>{{3, -1}, {5, 3}, {6, -1}, {8, 9}, {9, 8}}) {
            auto group = std::make_shared<InstrumentGroupMessage>();
            group->groupID = link.first;
            group->superID = link.second;
            cache_->instrumentGroupDicitonary.modify([&](auto& groups) { groups[link.first] = group; });
        }
    }

    // nullopt and an empty vector are different input: the first carries no list and leaves the
    // plan alone, the second replaces it with a plan without levels.
    void handle(std::optional<std::vector<SpreadLevelGroup>> levels, std::int64_t planID = 4) {
        SpreadPlanMessage message;
        message.planID = planID;
        message.spreadLevels = std::move(levels);
        test::runOnTradeQueue([&] { box_->handleSpreadPlan(message); });
    }

    // The spread of the level found; NaN for none.
    double spreadOf(std::int32_t instrumentID, std::int64_t groupID, std::int64_t planID = 4) const {
        const auto level = box_->spreadLevel(spreadInstrument(instrumentID, groupID), planID);
        // NaN compares unequal to everything, so an EXPECT_EQ on the result fails by itself when
        // no level was found.
        return level ? level->spread : std::numeric_limits<double>::quiet_NaN();
    }
};

TEST_F(SpreadPlanBoxTest, TheMostSpecificLevelWins) {
    // Instrument 7 gets two levels, 1 and then 9, and the later one counts. The group 3 level of 2
    // also serves group 5 below it, and 4 is what remains when the walk finds nothing.
    handle(std::vector{spreadGroup(1, 3, 7), spreadGroup(9, 3, 7), spreadGroup(2, 3), spreadGroup(4, 0)});
    struct Case {
        const char* name;
        std::int32_t instrumentID;
        std::int64_t groupID;
        double spread;
    };
    for (const Case& c :
         {Case{"own level, the later one", 7, 6, 9}, Case{"its group", 11, 3, 2},
          Case{"the parent group", 12, 5, 2}, Case{"an unrelated group", 13, 6, 4},
          Case{"a group cycle ends at the default", 14, 8, 4}, Case{"an unknown group", 15, 77, 4}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spreadOf(c.instrumentID, c.groupID), c.spread);
    }
    EXPECT_TRUE(std::isnan(spreadOf(7, 3, 99)));
}

TEST_F(SpreadPlanBoxTest, AMessageReplacesThePlanUnlessItHasNoLevelList) {
    handle(std::vector{spreadGroup(1, 3, 7), spreadGroup(4, 0)});
    handle(std::vector{spreadGroup(2, 3)});
    EXPECT_EQ(spreadOf(7, 3), 2);
    // The default level of the first message is gone with the replacement, so an instrument in
    // group 6 finds nothing, where merging would have given 4.
    EXPECT_TRUE(std::isnan(spreadOf(8, 6)));

    handle(std::nullopt);
    EXPECT_EQ(spreadOf(7, 3), 2);

    handle(std::vector<SpreadLevelGroup>{});
    // The plan is still present under its ID after the empty list, which tells an emptied plan
    // from a removed one.
    ASSERT_EQ(cache_->spreadPlanDictionary.get().count(4), 1u);
    EXPECT_TRUE(std::isnan(spreadOf(7, 3)));
}

TEST_F(SpreadPlanBoxTest, TheSourceOverItAnswersThroughTheAccountsPlan) {
    const auto source = SpreadPlanBox::sourceOver(box_);
    handle(std::vector{spreadGroup(1, 3)}, 4);
    // Plans 4 and 5 cover the same group with spreads 1 and 6, so reading 6 for the account proves
    // that its own plan was used.
    handle(std::vector{spreadGroup(6, 3)}, 5);
    auto account = std::make_shared<Account>();
    account->accountID = 1001;
    account->spreadPlanID = 5;
    cache_->accountsDictionary.setValue(account, 1001);

    const Instrument instrument = spreadInstrument(7, 3);
    ASSERT_NE(source->spreadLevel(instrument, 1001), nullptr);
    EXPECT_EQ(source->spreadLevel(instrument, 1001)->askShift(), 0.0);
    EXPECT_EQ(box_->spreadLevelForAccount(instrument, 1001)->spread, 6);
    // An account ID of -1 and one that the cache does not hold both lead to no plan, and so to no
    // level.
    EXPECT_EQ(source->spreadLevel(instrument, -1), nullptr);
    EXPECT_EQ(source->spreadLevel(instrument, 2002), nullptr);

    box_.reset();
    EXPECT_EQ(source->spreadLevel(instrument, 1001), nullptr) << "the store has gone";
}

TEST_F(SpreadPlanBoxTest, APlanIDAnswersThatPlansLevelAndAnUnknownOneNone) {
    handle(std::vector{spreadGroup(6, 3)}, 5);

    const Instrument instrument = spreadInstrument(7, 3);
    const auto level = box_->spreadLevel(instrument, 5);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->spread, 6);
    EXPECT_EQ(box_->spreadLevel(instrument, 4), nullptr);
    EXPECT_EQ(box_->spreadLevel(instrument, -1), nullptr) << "no plan";
}

} // namespace
} // namespace quantelo
