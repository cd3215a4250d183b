#include "accounts/AssetType.h"
#include "cache/CommissionRates.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "messages/CommissionConversion.h"
#include "messages/MarginGroups.h"
#include "session/Session.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quantelo {
namespace {

CommissionResponseGroup response(std::optional<KXCommissionType> type, std::optional<double> amount,
                                 std::optional<std::int32_t> assetID) {
    CommissionResponseGroup r;
    r.commissionType = type;
    r.amount = amount;
    r.assetID = assetID;
    return r;
}

class CommissionTotalsTest : public ::testing::Test {
protected:
    CommissionTotalsTest() {
        cache.assetTypeDictionary.setValue(AssetType{"USD"}, 1);
        cache.assetTypeDictionary.setValue(AssetType{"EUR"}, 2);
        quotes.setCrossRate("EUR", "USD", 1.25);
    }

    CommissionTotals totals(const MarginGroup& margin) const {
        return margin.commissionTotals("USD", CommissionRates(cache, quotes));
    }

    DataCache cache;
    // Cross rates only: no session behind it.
    QuoteBox quotes{std::shared_ptr<QuoteBoxEnvironment>{}, test::storeTradeQueue()};
};

TEST_F(CommissionTotalsTest, EmptyListGivesNothing) {
    const auto result = totals(MarginGroup{});
    EXPECT_TRUE(result.byType.empty());
    EXPECT_EQ(result.total, 0.0);
}

TEST_F(CommissionTotalsTest, SameCurrencyIsACostAndZeroStaysPositive) {
    MarginGroup margin;
    margin.commissionResponses = {response(KXCommissionType::perLot, 5.0, 1),
                                  response(KXCommissionType::perFill, 0.0, 1)};
    const auto result = totals(margin);
    EXPECT_EQ(result.byType.at(KXCommissionType::perLot), -5.0);
    EXPECT_EQ(result.byType.at(KXCommissionType::perFill), 0.0);
    EXPECT_FALSE(std::signbit(result.byType.at(KXCommissionType::perFill)));
    EXPECT_EQ(result.total, -5.0);
}

TEST_F(CommissionTotalsTest, IncompleteEntriesAreLeftOut) {
    MarginGroup margin;
    margin.commissionResponses = {
        response(std::nullopt, 5.0, 1), response(KXCommissionType::vat, std::nullopt, 1),
        response(KXCommissionType::eod, 5.0, std::nullopt), response(KXCommissionType::perLot, 2.0, 1)};
    const auto result = totals(margin);
    EXPECT_EQ(result.byType.size(), 1u);
    EXPECT_EQ(result.total, -2.0);
}

TEST_F(CommissionTotalsTest, DifferentAssetsOfOneKindAreConvertedThenSummed) {
    MarginGroup margin;
    margin.commissionResponses = {response(KXCommissionType::perLot, 2.0, 1),
                                  response(KXCommissionType::perLot, 4.0, 2)}; // 4 EUR = 5 USD
    const auto result = totals(margin);
    EXPECT_DOUBLE_EQ(result.byType.at(KXCommissionType::perLot), -7.0);
    EXPECT_DOUBLE_EQ(result.total, -7.0);

    // The reverse direction through the reciprocal of the stored rate.
    const auto inEuro = margin.commissionTotals("EUR", CommissionRates(cache, quotes));
    EXPECT_DOUBLE_EQ(inEuro.total, -(2.0 / 1.25 + 4.0));
}

TEST_F(CommissionTotalsTest, UnknownAssetMakesItsKindAndTheTotalNaN) {
    MarginGroup margin;
    margin.commissionResponses = {response(KXCommissionType::perLot, 2.0, 1),
                                  response(KXCommissionType::vat, 3.0, 99)};
    const auto result = totals(margin);
    EXPECT_EQ(result.byType.at(KXCommissionType::perLot), -2.0);
    EXPECT_TRUE(std::isnan(result.byType.at(KXCommissionType::vat)));
    EXPECT_TRUE(std::isnan(result.total));
}

TEST(CommissionTotalsSession, UsesTheSessionStores) {
    auto& session = test::session();
    session.dataCache()->assetTypeDictionary.setValue(AssetType{"GBP"}, 7001);
    session.quoteBox().setCrossRate("GBP", "JPY", 200.0);
    MarginGroup margin;
    margin.commissionResponses = {response(KXCommissionType::percent, 0.5, 7001)};
    EXPECT_DOUBLE_EQ(margin.commissionTotals("JPY", *session.commissionConversion()).total, -100.0);
    session.dataCache()->assetTypeDictionary.removeValue(7001);
    session.quoteBox().removeAllCrossRates();
}

// Two sessions in one process: each one's conversion reads its own assets and
// rates, never the other's (nor the newest session's).
TEST(CommissionTotalsSession, EachSessionConvertsWithItsOwnAssetsAndRates) {
    Session first;
    Session second;
    first.dataCache()->assetTypeDictionary.setValue(AssetType{"GBP"}, 7001);
    first.quoteBox().setCrossRate("GBP", "JPY", 200.0);
    second.dataCache()->assetTypeDictionary.setValue(AssetType{"GBP"}, 7001);
    second.quoteBox().setCrossRate("GBP", "JPY", 150.0);
    MarginGroup margin;
    margin.commissionResponses = {response(KXCommissionType::percent, 0.5, 7001)};
    EXPECT_DOUBLE_EQ(margin.commissionTotals("JPY", *first.commissionConversion()).total, -100.0);
    EXPECT_DOUBLE_EQ(margin.commissionTotals("JPY", *second.commissionConversion()).total, -75.0);
    second.quoteBox().removeAllCrossRates();
    EXPECT_TRUE(std::isnan(margin.commissionTotals("JPY", *second.commissionConversion()).total));
    EXPECT_DOUBLE_EQ(margin.commissionTotals("JPY", *first.commissionConversion()).total, -100.0);
}

// The totals read the conversion they are given, not a session's.
class FixedConversion final : public CommissionConversion {
public:
    std::string assetName(std::int64_t assetID) const override { return assetID == 5 ? "CHF" : ""; }
    double crossRate(const std::optional<std::string>& from,
                     const std::optional<std::string>& to) const override {
        return from == "CHF" && to == "USD" ? 2.0 : std::nan("");
    }
};

TEST(CommissionTotalsGiven, UsesTheGivenConversion) {
    MarginGroup margin;
    margin.commissionResponses = {response(KXCommissionType::perLot, 3.0, 5)};
    EXPECT_DOUBLE_EQ(margin.commissionTotals("USD", FixedConversion()).total, -6.0);
    EXPECT_TRUE(std::isnan(margin.commissionTotals("USD", *CommissionConversion::none()).total));
}

TEST(QuoteBoxCrossRate, Rules) {
    QuoteBox quotes(std::shared_ptr<QuoteBoxEnvironment>{}, test::storeTradeQueue());
    quotes.setCrossRate("EUR", "USD", 1.25);
    EXPECT_TRUE(std::isnan(quotes.crossRate(std::nullopt, "USD")));
    EXPECT_TRUE(std::isnan(quotes.crossRate("USD", std::nullopt)));
    EXPECT_EQ(quotes.crossRate("CHF", "CHF"), 1.0);
    EXPECT_EQ(quotes.crossRate("", ""), 1.0);
    EXPECT_EQ(quotes.crossRate("EUR", "USD"), 1.25);
    EXPECT_DOUBLE_EQ(quotes.crossRate("USD", "EUR"), 0.8);
    EXPECT_TRUE(std::isnan(quotes.crossRate("", "USD")));
}

} // namespace
} // namespace quantelo
