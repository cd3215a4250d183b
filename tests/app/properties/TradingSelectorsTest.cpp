/*
 * Exercises the account and instrument selector rows against a small session cache. The fixture
 * fills the cache and a test points a row's lookups at it; copyValue then takes a value over and
 * runs the row's callback if the cache knows the value, and otherwise leaves the row as it was.
 * The other tests check raw enum values and the row type of selectors decoded from stored JSON.
 */
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "properties/model/PropertyType.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// The session's cache holds one account and one instrument for the test.
class TradingSelectorsTest : public ::testing::Test {
protected:
    // Known means present under its key: the instrument is stored with a null value and still
    // counts as known in the copy test. The symbol dictionary is built first and then set as a
    // whole, while the account goes into the dictionary already in the cache.
    void SetUp() override {
        auto account = std::make_shared<Account>();
        account->accountID = kKnownAccount;
        cache_->accountsDictionary.setValue(account, kKnownAccount);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(nullptr, knownSymbol);
        cache_->symbolsDictionary.set(symbols);
    }
    void TearDown() override {
        cache_->accountsDictionary.removeAll();
        cache_->symbolsDictionary.set(nullptr);
    }

    static constexpr std::int64_t kKnownAccount = 1001;
    const SymbolID knownSymbol{5, 1, false, 50};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
};

// Tests vary the value and the callback. A row that serves as copy source gets neither callback
// nor lookups, since the target's lookups decide.
SelectAccountDynProperty accountRow(std::optional<std::int64_t> value,
                                    std::function<void(std::int64_t)> closure = {}) {
    return SelectAccountDynProperty(value, "panel.newOrderEntry.accountLabel", "", "",
                                    EPropertyGroupID::general, EPropertySubGroupID::view,
                                    PropertyType::account, AccountLookupSubType::all, std::move(closure));
}

SelectSymbolDynProperty symbolRow(std::optional<SymbolID> value,
                                  std::function<void(const std::optional<SymbolID>&)> closure = {}) {
    return SelectSymbolDynProperty(value, "panel.newOrderEntry.instrumentLabel", "", "",
                                   EPropertyGroupID::general, EPropertySubGroupID::view, PropertyType::symbol,
                                   std::move(closure));
}

// 0 and 33 are the ends of the range. The numbers next to them give nullopt instead of an enum
// value without a name.
TEST(PropertyTypeTest, RawValuesOutsideTheRowsNameNoCase) {
    EXPECT_EQ(EnumTraits<PropertyType>::fromRaw(0), PropertyType::withoutType);
    EXPECT_EQ(EnumTraits<PropertyType>::fromRaw(33), PropertyType::al_button);
    EXPECT_EQ(EnumTraits<PropertyType>::fromRaw(34), std::nullopt);
    EXPECT_EQ(EnumTraits<PropertyType>::fromRaw(-1), std::nullopt);
}

TEST_F(TradingSelectorsTest, AnAccountIsCopiedOnlyWhenTheSessionKnowsIt) {
    struct Case {
        const char* name;
        std::int64_t source;
        std::int64_t expected;
        std::vector<std::int64_t> told;
    };
    const Case cases[] = {
        {"a known account", kKnownAccount, kKnownAccount, {kKnownAccount}},
        {"an unknown account", 77, 5, {}},
        {"no account", -1, 5, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> told;
        // 5 is not in the cache either, yet it survives a refused copy: the check is on the
        // incoming account, not on the one already in the row. The lookups have to be set before
        // copyValue, which needs them for that check.
        SelectAccountDynProperty target = accountRow(5, [&told](std::int64_t id) { told.push_back(id); });
        target.lookups = SessionLookups::over(cache_);
        target.copyValue(accountRow(c.source));
        EXPECT_EQ(target.value(), c.expected) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
}

TEST_F(TradingSelectorsTest, AKnownInstrumentReachesAPropertyWithoutEditor) {
    const SymbolID previous(1, 2, false, 3);
    struct Case {
        const char* name;
        std::optional<SymbolID> source;
        std::optional<SymbolID> expected;
        int calls;
    };
    const Case cases[] = {
        {"a known instrument", knownSymbol, knownSymbol, 1},
        {"an unknown instrument", SymbolID(9, 9, false, 9), previous, 0},
        {"no instrument", std::nullopt, previous, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<SymbolID>> told;
        SelectSymbolDynProperty target =
            symbolRow(previous, [&told](const std::optional<SymbolID>& id) { told.push_back(id); });
        target.lookups = SessionLookups::over(cache_);
        // Set before the copy to show that it does not hold back a known instrument or its
        // callback.
        target.copyingRightNow = true;
        target.copyValue(symbolRow(c.source));
        EXPECT_EQ(target.value(), c.expected) << c.name;
        // ASSERT ends the test on a wrong count, so front() below is not called on an empty
        // vector.
        ASSERT_EQ(static_cast<int>(told.size()), c.calls) << c.name;
        if (c.calls > 0) {
            EXPECT_EQ(told.front(), c.expected) << c.name;
        }
    }
}

// A stored selector is read back as the form row it always is.
TEST_F(TradingSelectorsTest, ReadSelectorsKnowTheirRow) {
    // The JSON names no row type, so account and symbol have to come from the decoding class
    // itself. The symbol entry further down has no value at all and must still decode.
    const nlohmann::json stored = {
        {"key", "general.settings.trading.Account"}, {"groupID", 0}, {"value", 1001}};
    auto account = std::dynamic_pointer_cast<PropertyTypeOwner>(SelectAccountDynProperty::decode(stored));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->propertyType, PropertyType::account);
    auto symbol = std::dynamic_pointer_cast<PropertyTypeOwner>(
        SelectSymbolDynProperty::decode({{"key", "general.settings.trading.Symbol"}, {"groupID", 0}}));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->propertyType, PropertyType::symbol);
}

} // namespace
} // namespace quantelo
