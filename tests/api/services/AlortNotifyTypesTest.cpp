// The notify types of price alerts that the user's main account allows.

#include "services/AlortNotifyTypes.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// Only the email and push rules vary. They decide whether types 4 and 8 are offered, while 1 and 2
// do not depend on them.
std::shared_ptr<DataCache> cacheWithMainAccount(bool email, bool push) {
    auto cache = std::make_shared<DataCache>();
    auto account = std::make_shared<Account>();
    account->accountID = 1;
    account->rules.allowAlortsEmail = email;
    account->rules.allowAlortsPush = push;
    cache->setMainUsersAccount(account);
    return cache;
}

TEST(AlortNotifyTypes, TheMainAccountsRulesLimitTheChoice) {
    namespace N = AlortNotifyTypes;
    const auto forbidding = cacheWithMainAccount(false, false);
    const auto pushOnly = cacheWithMainAccount(false, true);
    // No main account is set here, so no rules apply and all four types are offered, the same as
    // with no cache at all.
    const auto empty = std::make_shared<DataCache>();
    struct Case {
        const char* name;
        const DataCache* cache;
        std::vector<std::int64_t> cases;
        std::int64_t mask15;
        std::int64_t mask31;
    };
    // A mask keeps only the bits of the offered types. With push only, 15 loses the 4 and becomes
    // 1 + 2 + 8 = 11. Mask 31 gives the same results as 15, because 16 is not a type.
    for (const auto& c : {Case{"forbidden", forbidding.get(), {1, 2}, 3, 3},
                          Case{"push only", pushOnly.get(), {1, 2, 8}, 11, 11},
                          Case{"before login", empty.get(), {1, 2, 4, 8}, 15, 15},
                          Case{"no cache", nullptr, {1, 2, 4, 8}, 15, 15}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(N::allCases(c.cache), c.cases);
        EXPECT_EQ(N::typesFromMask(15, c.cache), c.mask15);
        EXPECT_EQ(N::typesFromMask(31, c.cache), c.mask31);
        EXPECT_EQ(N::typesFromMask(0, c.cache), 0);
    }
    // Positions into [1, 2, 8]: position 3 is past the end.
    EXPECT_EQ(N::maskFromIndices({0, 3}, pushOnly.get()), 1);
    // Positions 1 and 2 hold the types 2 and 8, which add up to 10.
    EXPECT_EQ(N::maskFromIndices({1, 2}, pushOnly.get()), 10);
    // The 4 in mask 15 is not offered here and is skipped, so the result has three positions. With
    // all four types offered, 6 is 2 + 4, at positions 1 and 2.
    EXPECT_EQ(N::indicesFromMask(15, pushOnly.get()), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(N::indicesFromMask(6, empty.get()), (std::vector<std::size_t>{1, 2}));
}

TEST(AlortNotifyTypes, OnlySingleTypesHaveAName) {
    namespace N = AlortNotifyTypes;
    EXPECT_EQ(N::localizedName(8), localized("alort.notify.push"));
    EXPECT_EQ(N::description(AlortNotifyType::popup), localized("alort.notify.popup"));
    // 3 combines the types 1 and 2, so it has no single name. 16 and 0 are no types at all and
    // give an empty text too.
    EXPECT_EQ(N::description(AlortNotifyType(3)), "");
    EXPECT_EQ(N::localizedName(16), "");
    EXPECT_EQ(N::localizedName(0), "");
}

} // namespace
} // namespace quantelo
