// The trade node's opening cross rates: an account's money and an
// instrument's currency read from a transfer, with the quote node's rates.

#include "sim/AccountCrossRates.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <optional>

namespace quantelo::sim {
namespace {

// USD (1) and EUR (2); 1001 multi-asset in both, 1002 in EUR only; EUR/USD
// (1001, lots of 100,000) and USD/JPY (1003) in their second currencies, a
// future (a point worth 12.5 / 0.25) whose contract 2001 is an expiration,
// and a DAX (4002) in EUR.
constexpr const char* kCrossRatesScenario = R"({
    "transfer": [
        {"type": "assetType", "fields": {"id": 1, "name": "USD"}},
        {"type": "assetType", "fields": {"id": 2, "name": "EUR"}},
        {"type": "instrument", "fields": {"instrumentId": 101, "tradableInstrumentId": 1001, "nameExp2": "USD",
                                                  "type": 1, "lotSize": 100000, "quotingType": 1}},
        {"type": "instrument", "fields": {"instrumentId": 103, "tradableInstrumentId": 1003, "nameExp2": "JPY"}},
        {"type": "instrument", "fields": {"instrumentId": 201, "nameExp2": "USD", "type": 3, "lotSize": 1,
                                          "tickCost": 12.5, "pointSize": 0.25, "quotingType": 0},
         "groups": [{"type": "expiration", "fields": {"tradableInstrumentId": 2001}}]},
        {"type": "instrument", "fields": {"instrumentId": 402, "tradableInstrumentId": 4002, "nameExp2": "EUR"}},
        {"type": "accountStatus", "fields": {"accountId": 1001, "accountType": 1},
         "groups": [{"type": "assetAccount", "fields": {"assetId": 1, "balance": 1000.0}},
                    {"type": "assetAccount", "fields": {"assetId": 2, "balance": 200.0}}]},
        {"type": "accountStatus", "fields": {"accountId": 1002, "accountType": 0},
         "groups": [{"type": "assetAccount", "fields": {"assetId": 2}}]}
    ],
    "quotes": {"crossRates": [{"assetId": 2, "assetID2": 1, "price": 1.25}]}
})";

TEST(AccountCrossRatesTest, AnInstrumentsMoneyIsConvertedIntoTheAccountsAtTheTransfersRates) {
    const Scenario scenario = parseScenario(kCrossRatesScenario, "cross-rates.json");
    const AccountCrossRates rates(scenario.transfer, scenario.quotes.crossRates);
    struct Case {
        const char* what;
        int32_t account;
        int64_t tradable;
        std::optional<double> rate;
    };
    for (const Case& c : {
             Case{"multi-asset, its own asset", 1001, 1001, 1.0},
             Case{"multi-asset, an expiration's tradable", 1001, 2001, 1.0},
             Case{"multi-asset, the euro instrument in its euro asset", 1001, 4002, 1.0},
             Case{"multi-asset, no asset of the currency and no rate", 1001, 1003, std::nullopt},
             Case{"euro account, a dollar instrument: the inverse rate", 1002, 1001, 1 / 1.25},
             Case{"euro account, a euro instrument", 1002, 4002, 1.0},
             Case{"an unknown instrument", 1002, 9999, std::nullopt},
             Case{"an unknown account", 4711, 1001, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        const std::optional<double> rate = rates.rate(c.account, c.tradable);
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_DOUBLE_EQ(*rate, *c.rate);
        }
    }
}

// Where a fill's money is booked and what a price move is worth.
TEST(AccountCrossRatesTest, AFillsMoneyGoesToTheAssetAccountOfItsCurrencyAtThePointCost) {
    const Scenario scenario = parseScenario(kCrossRatesScenario, "cross-rates.json");
    const AccountCrossRates rates(scenario.transfer, scenario.quotes.crossRates);
    struct Case {
        const char* what;
        int32_t account;
        int64_t tradable;
        std::optional<int64_t> asset;
        std::optional<double> balance;
    };
    for (const Case& c : {
             Case{"multi-asset, the dollar asset", 1001, 1001, 1, 1000.0},
             Case{"multi-asset, the euro asset", 1001, 4002, 2, 200.0},
             Case{"multi-asset, no asset of the currency: the first", 1001, 1003, 1, 1000.0},
             Case{"euro account, a dollar instrument", 1002, 1001, 2, std::nullopt},
             Case{"an unknown account", 4711, 1001, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        const auto asset = rates.moneyAsset(c.account, c.tradable);
        EXPECT_EQ(asset, c.asset);
        EXPECT_EQ(rates.balance(c.account, asset.value_or(0)), c.balance);
    }
    EXPECT_DOUBLE_EQ(rates.pointCost(1001), 100000) << "a lot of the currency pair";
    EXPECT_DOUBLE_EQ(rates.pointCost(2001), 50) << "the future's tick cost over its tick size";
    EXPECT_DOUBLE_EQ(rates.pointCost(9999), 1) << "an unknown instrument";
}

} // namespace
} // namespace quantelo::sim
