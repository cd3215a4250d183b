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

// The factor turns an amount in the instrument's currency into the money of the account's asset.
// Account 1001 holds dollars and euros, so both currencies find an asset of their own and the
// factor is 1; 1002 holds euros alone, so the dollar pair must be converted. The quotes give just
// euro to dollar at 1.25, so dollars become euros at 1 / 1.25 = 0.8.
TEST(AccountCrossRatesTest, AnInstrumentsMoneyIsConvertedIntoTheAccountsAtTheTransfersRates) {
    const Scenario scenario = parseScenario(kCrossRatesScenario, "cross-rates.json");
    const AccountCrossRates rates(scenario.transfer, scenario.quotes.crossRates);
    struct Case {
        const char* what;
        int32_t account;
        int64_t tradable;
        // Empty stands for "no conversion known", which has to stay distinct from 1.0: a default
        // factor of 1 would take yen for dollars one for one.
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
        // ASSERT ends the test on a mismatch, because the dereference of c.rate below needs both
        // sides to hold a value. An expected empty rate is settled here.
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
        // Kept apart from the asset, since 1002 has a euro asset account whose group carries no
        // balance field: the asset is found and the balance is still empty, not 0.
        std::optional<double> balance;
    };
    for (const Case& c : {
             // The yen pair shows the fallback: account 1001 has no yen asset, so its money goes
             // to the first asset account, the dollars, though the test above expects no rate for
             // the same pair.
             Case{"multi-asset, the dollar asset", 1001, 1001, 1, 1000.0},
             Case{"multi-asset, the euro asset", 1001, 4002, 2, 200.0},
             Case{"multi-asset, no asset of the currency: the first", 1001, 1003, 1, 1000.0},
             Case{"euro account, a dollar instrument", 1002, 1001, 2, std::nullopt},
             Case{"an unknown account", 4711, 1001, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        const auto asset = rates.moneyAsset(c.account, c.tradable);
        EXPECT_EQ(asset, c.asset);
        // With no asset the lookup goes on with id 0, which no asset account here has, so the
        // unknown account must give an empty balance too.
        EXPECT_EQ(rates.balance(c.account, asset.value_or(0)), c.balance);
    }
    EXPECT_DOUBLE_EQ(rates.pointCost(1001), 100000) << "a lot of the currency pair";
    // The tradable 2001 belongs to the expiration group, while tickCost and pointSize stand on the
    // instrument around it, so the lookup has to reach the outer fields: 12.5 / 0.25 = 50.
    EXPECT_DOUBLE_EQ(rates.pointCost(2001), 50) << "the future's tick cost over its tick size";
    EXPECT_DOUBLE_EQ(rates.pointCost(9999), 1) << "an unknown instrument";
}

// Money is booked as decimals, half away from zero, whatever the double's
// binary value: 0.575 is stored just below itself and still books 0.58.
TEST(AccountCrossRatesTest, MoneyIsRoundedAsDecimalsHalfAwayFromZero) {
    // The dollar has no minChange and is expected in steps of 0.01, the yen in whole units and the
    // third asset in steps of 0.0005.
    constexpr const char* kSteps = R"({
        "transfer": [
            {"type": "assetType", "fields": {"id": 1, "name": "USD"}},
            {"type": "assetType", "fields": {"id": 3, "name": "JPY", "minChange": 1.0}},
            {"type": "assetType", "fields": {"id": 4, "name": "BTC", "minChange": 0.0005}}
        ]
    })";
    const Scenario scenario = parseScenario(kSteps, "steps.json");
    const AccountCrossRates rates(scenario.transfer, {});
    struct Case {
        int64_t asset;
        double amount;
        double booked;
    };
    for (const Case& c : {
             // 1.005 shows why scaling and rounding the double is not enough: 1.005 * 100 comes
             // out just under 100.5 and would book 1.00. The negative amounts mirror the positive
             // ones, so a booking and its reversal cancel.
             Case{1, 0.575, 0.58},
             Case{1, 1.725, 1.73},
             Case{1, 2.675, 2.68},
             Case{1, 1.005, 1.01},
             Case{1, 0.005, 0.01},
             Case{1, 0.0049, 0.0},
             Case{1, -0.575, -0.58},
             Case{1, -1.725, -1.73},
             Case{1, -2.675, -2.68},
             Case{1, -0.0049, 0.0},
             // Below the half: stays down.
             Case{1, 0.574, 0.57},
             Case{1, -0.574, -0.57},
             // A sum's binary noise does not decide the cent.
             Case{1, 0.25 * 2.5 - 0.25 * 0.2, 0.58},
             Case{1, 24997.415, 24997.42},
             Case{1, 12.0, 12.0},
             // An unknown asset counts in cents.
             Case{9, 0.125, 0.13},
             Case{3, 2.5, 3.0},
             Case{3, -2.5, -3.0},
             Case{3, 2.49, 2.0},
             Case{4, 0.00025, 0.0005},
             Case{4, 0.00024, 0.0},
         }) {
        SCOPED_TRACE(testing::Message() << "asset " << c.asset << ", " << c.amount);
        // The comparison allows four units in the last place and takes -0.0 and 0.0 as equal, so
        // the sign of a zero left by rounding -0.0049 does not matter.
        EXPECT_DOUBLE_EQ(rates.rounded(c.asset, c.amount), c.booked);
    }
}

} // namespace
} // namespace quantelo::sim
