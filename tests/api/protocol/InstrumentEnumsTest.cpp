/*
 * Fixes the raw integer and the name of each case of the instrument enumerations, then the text
 * keys and type names that go with an instrument type. The expected tables at the top are the
 * reference: one test hands each of them to a shared helper together with its enumeration, and a
 * second test probes the edges and gaps by hand. The key tests run on a fixture that installs
 * settings on the test session, because the key of one type depends on a setting. Type names read
 * from text are checked separately and need no session.
 */
#include "protocol/InstrumentEnums.h"
#include "protocol/LocalizationSettings.h"

#include "EnumTestSupport.h"

#include "session/Session.h"
#include "session/settings/PlugSettings.h"
#include "support/TestSession.h"

#include <memory>

namespace quantelo {
namespace {

using test::IntCase;

// The values run from 0 to 17 without a gap, so 18 is the first raw value above the range with no
// case. The names are compared as they are spelled in the enumeration, "spteadbet" included.
const std::vector<IntCase> kKXInstrumentTypeExpected = {
    {"general", 0},    {"forex", 1},
    {"equities", 2},   {"futures", 3},
    {"options", 4},    {"cfdEquities", 5},
    {"forward", 6},    {"cfdFutures", 7},
    {"indices", 8},    {"portfolio", 9},
    {"crypto", 10},    {"spteadbet", 11},
    {"bond", 12},      {"exchangeTradedFund", 13},
    {"tBill", 14},     {"spot", 15},
    {"corporate", 16}, {"unknown", 17},
};

const std::vector<IntCase> kCouponCycleExpected = {
    {"cycle1Month", 0},
    {"cycle3Months", 1},
    {"cycle6Months", 2},
    {"cycle1Year", 3},
};

// Here "null" is a case of its own with the raw value -1, so -1 converts to a value instead of to
// nothing.
const std::vector<IntCase> kQuoteBarTypeExpected = {
    {"null", -1}, {"bid", 0}, {"trade", 1}, {"ask", 2}, {"askBid", 3},
};

const std::vector<IntCase> kInstrumentQuotingTypeExpected = {
    {"tickCostSize", 0},
    {"lotSize", 1},
};

const std::vector<IntCase> kTradeModeExpected = {
    {"null", -1}, {"notAllowed", 0}, {"tradingAllowed", 1}, {"tradingHalt", 2}, {"liquidationOnly", 3},
};

const std::vector<IntCase> kPriceForRiskTypeExpected = {
    {"latestBidAsk", 0},
    {"latestTrade", 1},
    {"latestBidAskTrade", 2},
};

const std::vector<IntCase> kMarginModeExpected = {
    {"doNotUseProfit", 0},
    {"useProfitLoss", 1},
    {"useProfitInMarginAvailable", 2},
};

// The values are not contiguous: 2 and 7 have no case, and -1 is the real case "disable". A raw
// value must therefore be looked up, not checked against a range.
const std::vector<IntCase> kPriceLimitMeasureExpected = {
    {"disable", -1},
    {"percentage", 0},
    {"offset", 1},
    {"exchangeLimits", 3},
    {"percentChangeFromPrevClosePrice", 4},
    {"offsetFromPrevClosePrice", 5},
    {"percentChangeFromReferencePrice", 6},
    {"validationOnFrontEnds", 8},
};

// The gaps are 9 and 15. "none" has the value 16, so a raw 0 does not mean a missing margin type:
// it gives priceBasedCustomCoef.
const std::vector<IntCase> kInstrumentMarginTypeExpected = {
    {"priceBasedCustomCoef", 0},
    {"MT", 1},
    {"fixedCCYValue", 2},
    {"INT", 3},
    {"fullyPaid", 4},
    {"exposition", 5},
    {"derivativesRiskModule", 6},
    {"setlemen", 7},
    {"CBOE", 8},
    {"KXS_ACC", 10},
    {"treg", 11},
    {"stocksPrePaid", 12},
    {"VaR_Margin", 13},
    {"derivativesRiskModulePlusExposure", 14},
    {"none", 16},
    {"customCoefWithFixedValue", 17},
    {"longOptionsFullyPaid", 18},
    {"tieredPriceBasedCustomCoef", 19},
    {"priceBasedMultipleCoef", 20},
    {"fixedCustomCCYValue", 21},
    {"tieredPriceBasedCustomCoefWithRangeInQty", 22},
};

// Both cases are negative, so a raw value left at 0 matches neither of them.
const std::vector<IntCase> kSettlementSystemExpected = {
    {"immediate", -2},
    {"T0", -1},
};

const std::vector<IntCase> kDeliveryStatusExpected = {
    {"null", -1},
    {"waitForPrice", 0},
    {"delivered", 1},
    {"ready", 2},
};

const std::vector<IntCase> kDeliveryMethodExpected = {
    {"null", -1},
    {"physically", 0},
    {"cash", 1},
};

const std::vector<IntCase> kExpirationTemplateExpected = {
    {"contract", 0},
    {"contractLastTradeSettlementFirstTrade", 1},
    {"contractLastTradeSettlement", 2},
    {"contractLastTrade", 3},
};
// All tables have the same element type, so the compiler cannot tell when a table is paired with
// the wrong enumeration. The template argument alone decides which one a table is checked against.
TEST(InstrumentEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<KXInstrumentType>(kKXInstrumentTypeExpected);
    test::expectIntegerTable<CouponCycle>(kCouponCycleExpected);
    test::expectIntegerTable<QuoteBarType>(kQuoteBarTypeExpected);
    test::expectIntegerTable<InstrumentQuotingType>(kInstrumentQuotingTypeExpected);
    test::expectIntegerTable<TradeMode>(kTradeModeExpected);
    test::expectIntegerTable<PriceForRiskType>(kPriceForRiskTypeExpected);
    test::expectIntegerTable<MarginMode>(kMarginModeExpected);
    test::expectIntegerTable<PriceLimitMeasure>(kPriceLimitMeasureExpected);
    test::expectIntegerTable<InstrumentMarginType>(kInstrumentMarginTypeExpected);
    test::expectIntegerTable<SettlementSystem>(kSettlementSystemExpected);
    test::expectIntegerTable<DeliveryStatus>(kDeliveryStatusExpected);
    test::expectIntegerTable<DeliveryMethod>(kDeliveryMethodExpected);
    test::expectIntegerTable<ExpirationTemplate>(kExpirationTemplateExpected);
}

// fromRaw gives an empty result for a raw value without a case. Comparing the result with a case
// therefore also checks that there is one.
TEST(InstrumentEnumsTest, SparseValuesAndGaps) {
    EXPECT_EQ(fromRaw<KXInstrumentType>(17), KXInstrumentType::unknown);
    for (long raw : {18L, -1L, 1000L})
        EXPECT_FALSE(fromRaw<KXInstrumentType>(raw)) << raw;

    // 2 and 7 lie between valid values, so a conversion that tested only the smallest and largest
    // value would accept them.
    EXPECT_FALSE(fromRaw<PriceLimitMeasure>(2));
    EXPECT_FALSE(fromRaw<PriceLimitMeasure>(7));
    EXPECT_EQ(fromRaw<PriceLimitMeasure>(8), PriceLimitMeasure::validationOnFrontEnds);
    EXPECT_EQ(fromRaw<PriceLimitMeasure>(-1), PriceLimitMeasure::disable);

    // 9 and 15 are gaps inside the range, while 23 and -1 lie just outside it. Unlike in the price
    // limit table, -1 has no case here.
    for (int raw : {9, 15, 23, -1})
        EXPECT_FALSE(fromRaw<InstrumentMarginType>(raw)) << raw;
    EXPECT_EQ(fromRaw<InstrumentMarginType>(16), InstrumentMarginType::none);
    EXPECT_EQ(fromRaw<InstrumentMarginType>(22),
              InstrumentMarginType::tieredPriceBasedCustomCoefWithRangeInQty);

    EXPECT_EQ(fromRaw<SettlementSystem>(-2), SettlementSystem::immediate);
    EXPECT_EQ(fromRaw<SettlementSystem>(-1), SettlementSystem::T0);
    EXPECT_FALSE(fromRaw<SettlementSystem>(0));

    // A null case and an empty result are different answers: -1 gives the case null, and -2, one
    // step lower, gives nothing.
    EXPECT_EQ(fromRaw<QuoteBarType>(-1), QuoteBarType::null);
    EXPECT_EQ(fromRaw<TradeMode>(-1), TradeMode::null);
    EXPECT_EQ(fromRaw<DeliveryStatus>(-1), DeliveryStatus::null);
    EXPECT_EQ(fromRaw<DeliveryMethod>(-1), DeliveryMethod::null);
    EXPECT_FALSE(fromRaw<QuoteBarType>(-2));
    EXPECT_FALSE(fromRaw<TradeMode>(-2));
    EXPECT_FALSE(fromRaw<DeliveryStatus>(-2));
    EXPECT_FALSE(fromRaw<DeliveryMethod>(-2));

    // allCases lists null like any other case, and in the order of the raw values. Code that loops
    // over it must skip null itself if it does not want it.
    EXPECT_EQ(allCases<DeliveryMethod>(),
              (std::vector{DeliveryMethod::null, DeliveryMethod::physically, DeliveryMethod::cash}));
    const auto types = allCases<KXInstrumentType>();
    // This has to be an ASSERT, because front() and back() of an empty vector are undefined. The
    // test must stop here if the list is empty.
    ASSERT_EQ(types.size(), 18u);
    EXPECT_EQ(types.front(), KXInstrumentType::general);
    EXPECT_EQ(types.back(), KXInstrumentType::unknown);
}

// Installs settings on the test's session.
class InstrumentTypeKeysTest : public testing::Test {
protected:
    // The session and the fixture share one settings object, so a test can change it later through
    // the member without installing it again. GoogleTest builds a new fixture for each test, so
    // each starts with new settings.
    void SetUp() override { test::session().setSettings(settings); }
    // The session's wording, which reads its settings at every call.
    const LocalizationSettings& wording() const { return *test::session().localizationSettings(); }
    std::shared_ptr<PlugSettings> settings = std::make_shared<PlugSettings>();
};

TEST_F(InstrumentTypeKeysTest, KeysAndDetailedKeys) {
    // The plain key merges both CFD types into "instrumentType_cfd", while the detailed key keeps
    // equities and futures apart. The other types listed have the same key in both columns, and
    // unknown has an empty one.
    const struct {
        KXInstrumentType type;
        std::string_view key;
        std::string_view detailed;
    } table[] = {
        {KXInstrumentType::general, "general.instrumentType_general", "general.instrumentType_general"},
        {KXInstrumentType::cfdEquities, "general.instrumentType_cfd", "general.instrumentType_equities_cfd"},
        {KXInstrumentType::cfdFutures, "general.instrumentType_cfd", "general.instrumentType_futures_cfd"},
        {KXInstrumentType::spteadbet, "general.instrumentType_spreadbet", "general.instrumentType_spreadbet"},
        {KXInstrumentType::exchangeTradedFund, "general.instrumentType_etf", "general.instrumentType_etf"},
        {KXInstrumentType::tBill, "general.instrumentType_tBill", "general.instrumentType_tBill"},
        {KXInstrumentType::corporate, "general.instrumentType_corporate", "general.instrumentType_corporate"},
        {KXInstrumentType::unknown, "", ""},
    };
    for (const auto& row : table) {
        EXPECT_EQ(localizationKey(row.type, wording()), row.key) << caseName(row.type);
        EXPECT_EQ(detailedLocalizationKey(row.type, wording()), row.detailed) << caseName(row.type);
    }
    // An empty key must lead to an empty name, not to some text found under the empty key.
    EXPECT_EQ(localizedName(KXInstrumentType::unknown, wording()), "");
    EXPECT_EQ(detailedLocalizedName(KXInstrumentType::unknown, wording()), "");
    // Every other case has a key of its own family.
    for (auto type : allCases<KXInstrumentType>()) {
        // unknown is left out because its key is empty and so cannot have the prefix.
        if (type != KXInstrumentType::unknown) {
            EXPECT_TRUE(localizationKey(type, wording()).starts_with("general.instrumentType_"))
                << caseName(type);
        }
    }
}

TEST_F(InstrumentTypeKeysTest, SpotFollowsTheFuturesSetting) {
    EXPECT_EQ(localizationKey(KXInstrumentType::spot, wording()), "general.instrumentType_spot");
    // Nothing is installed again here. The change shows in the next call only because the wording
    // reads the settings each time.
    settings->setFuturesInsteadOfSpot(true);
    EXPECT_EQ(localizationKey(KXInstrumentType::spot, wording()), "general.instrumentType_futures");
    EXPECT_EQ(detailedLocalizationKey(KXInstrumentType::spot, wording()), "general.instrumentType_futures");
    EXPECT_EQ(localizationKey(KXInstrumentType::futures, wording()), "general.instrumentType_futures");
    // Switching back shows that the earlier answer was not kept. The key of futures is the same in
    // both states, so the setting touches spot alone.
    settings->setFuturesInsteadOfSpot(false);
    EXPECT_EQ(localizationKey(KXInstrumentType::spot, wording()), "general.instrumentType_spot");
    EXPECT_EQ(localizationKey(KXInstrumentType::futures, wording()), "general.instrumentType_futures");
}

// The match is on the whole text, with case and blanks. "Bonds" is found, but "bond" and "Bonds "
// with a trailing blank give unknown, and so does the empty text. "Spteadbet" is the accepted
// spelling, so "Spreadbet" gives unknown too.
TEST(InstrumentEnumsTest, FromTypeNameIsExact) {
    const std::pair<std::string_view, KXInstrumentType> table[] = {
        {"General", KXInstrumentType::general},        {"Equities CFD", KXInstrumentType::cfdEquities},
        {"Futures CFD", KXInstrumentType::cfdFutures}, {"Crypto ccy", KXInstrumentType::crypto},
        {"Spteadbet", KXInstrumentType::spteadbet},    {"Bonds", KXInstrumentType::bond},
        {"ETF", KXInstrumentType::exchangeTradedFund}, {"T-Bills", KXInstrumentType::tBill},
        {"Corporate", KXInstrumentType::corporate},    {"bond", KXInstrumentType::unknown},
        {"Spreadbet", KXInstrumentType::unknown},      {"", KXInstrumentType::unknown},
        {"Bonds ", KXInstrumentType::unknown},
    };
    for (const auto& [text, type] : table)
        EXPECT_EQ(fromTypeName(text), type) << '"' << text << '"';
}

} // namespace
} // namespace quantelo
