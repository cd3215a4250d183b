/*
 * Checks two small readers that have to cope with incomplete input. InstrumentTypeLimits parses a
 * JSON text of limits per instrument type and ends up with an empty array when the text does not
 * have the expected shape. SubscribeResponse answers from its first group, or with fixed defaults
 * when it has none.
 */
#include "instruments/InstrumentTypeLimits.h"
#include "instruments/SubscribeResponse.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(InstrumentTypeLimitsTest, LimitsOfTheFirstMember) {
    const InstrumentTypeLimits limits(R"({"limits":[
        {"instrumentTypeId":1,"amountType":"LOTS","limit":2.5},
        {"amountType":"VALUE","limit":100},
        {"instrumentTypeId":-100,"limit":"many"},
        {"instrumentTypeId":18,"amountType":7,"limit":1}]})");
    ASSERT_EQ(limits.limitsArray.size(), 4u);
    const auto& forex = limits.limitsArray[0];
    EXPECT_EQ(forex.instrumentTypeId, 1);
    EXPECT_EQ(forex.instrumentType, KXInstrumentType::forex);
    EXPECT_EQ(forex.amountType, "LOTS");
    EXPECT_EQ(forex.limit, 2.5);
    EXPECT_FALSE(forex.isForAllTypes());

    // A missing id reads as -1 and gives no type. It must not be taken for -100, the id that
    // stands for all types.
    const auto& noId = limits.limitsArray[1];
    EXPECT_EQ(noId.instrumentTypeId, -1);
    EXPECT_FALSE(noId.instrumentType);

    const auto& all = limits.limitsArray[2];
    EXPECT_TRUE(all.isForAllTypes());
    EXPECT_FALSE(all.instrumentType);
    EXPECT_EQ(all.limit, 0); // a text limit reads as 0

    const auto& unknown = limits.limitsArray[3];
    EXPECT_FALSE(unknown.instrumentType);
    EXPECT_EQ(unknown.amountType, "");
}

// The last JSON case has a good first member, but a second member holding text is enough to lose
// all limits.
TEST(InstrumentTypeLimitsTest, MalformedRulesGiveNoLimits) {
    const char* cases[] = {
        "not json", "[]", "{}", R"({"a":1})", R"({"a":[1]})", R"({"a":[{"limit":1}],"b":"x"})", "",
    };
    for (const char* text : cases)
        EXPECT_TRUE(InstrumentTypeLimits(text).limitsArray.empty()) << text;
}

TEST(InstrumentTypeLimitsTest, SubscribeResponseReadsItsFirstGroup) {
    SubscribeResponse empty;
    EXPECT_EQ(empty.status(), KXSubscriptionStatus::ok);
    EXPECT_EQ(empty.subscriptionType(), KXSubscriptionType::none);
    EXPECT_FALSE(empty.isSnapshotEnabled());
    EXPECT_FALSE(empty.isDelayed());

    SubscribeResponse two;
    // The denied group comes first and the ok group second, so the checks would fail if a later
    // group could override the first.
    two.group.push_back({1, KXSubscriptionStatus::level2Denied, KXSubscriptionType::quoteLevel2, true});
    two.group.push_back({2, KXSubscriptionStatus::ok, KXSubscriptionType::quoteLevel1, false});
    EXPECT_EQ(two.status(), KXSubscriptionStatus::level2Denied);
    EXPECT_EQ(two.subscriptionType(), KXSubscriptionType::quoteLevel2);
    EXPECT_TRUE(two.isSnapshotEnabled());
    // Zero and negative delays both count as live; a delay has to be above zero.
    for (std::int64_t delay : {0, -5}) {
        two.quoteDelay = delay;
        EXPECT_FALSE(two.isDelayed()) << delay;
    }
    two.quoteDelay = 15;
    EXPECT_TRUE(two.isDelayed());
}

} // namespace
} // namespace quantelo
