// The trade node's opening cross rates: an account's money and an
// instrument's currency read from a transfer, with the quote node's rates.

#include "sim/AccountCrossRates.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <optional>

namespace quantelo::sim {
namespace {

// USD (1) and EUR (2); 1001 multi-asset in both, 1002 in EUR only; EUR/USD
// (1001) and USD/JPY (1003) in their second currencies, a future whose
// contract 2001 is an expiration, and a DAX (4002) in EUR.
constexpr const char* kCrossRatesScenario = R"({
    "transfer": [
        {"type": "assetType", "fields": {"id": 1, "name": "USD"}},
        {"type": "assetType", "fields": {"id": 2, "name": "EUR"}},
        {"type": "instrument", "fields": {"instrumentId": 101, "tradableInstrumentId": 1001, "nameExp2": "USD"}},
        {"type": "instrument", "fields": {"instrumentId": 103, "tradableInstrumentId": 1003, "nameExp2": "JPY"}},
        {"type": "instrument", "fields": {"instrumentId": 201, "nameExp2": "USD"},
         "groups": [{"type": "expiration", "fields": {"tradableInstrumentId": 2001}}]},
        {"type": "instrument", "fields": {"instrumentId": 402, "tradableInstrumentId": 4002, "nameExp2": "EUR"}},
        {"type": "accountStatus", "fields": {"accountId": 1001, "accountType": 1},
         "groups": [{"type": "assetAccount", "fields": {"assetId": 1}},
                    {"type": "assetAccount", "fields": {"assetId": 2}}]},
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

} // namespace
} // namespace quantelo::sim
