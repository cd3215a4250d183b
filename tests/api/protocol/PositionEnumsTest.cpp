#include "protocol/PositionEnums.h"

#include "EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kPositionActionExpected = {
    {"modify", 0},
    {"close", 1},
    {"reverse", 2},
    {"exercise", 3},
    {"cancelExercise", 4},
    {"productTypeRequest", 5},
    {"productTypeModified", 6},
    {"productTypeReject", 7},
};

const std::vector<IntCase> kTradingPositionTypeExpected = {
    {"null", -1},           {"multiplePosition", 0}, {"onePosition", 1}, {"multiplePositionPerSide", 2},
    {"netPositionFIFO", 3},
};

const std::vector<IntCase> kProductTypeExpected = {
    {"null", -1},    {"general", 0},          {"intraday", 1},
    {"delivery", 2}, {"intradayDelivery", 3}, {"corporateAction", 4},
};

const std::vector<IntCase> kCorporateActionTypeExpected = {
    {"none", 0},       {"bonusIssue", 1}, {"cashDividends", 2}, {"stockDividends", 3},
    {"stockSplit", 4}, {"spinOff", 5},    {"rightIssue", 6},
};
TEST(PositionEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<PositionAction>(kPositionActionExpected);
    test::expectIntegerTable<TradingPositionType>(kTradingPositionTypeExpected);
    test::expectIntegerTable<ProductType>(kProductTypeExpected);
    test::expectIntegerTable<CorporateActionType>(kCorporateActionTypeExpected);
}

TEST(PositionEnumsTest, EdgeValues) {
    EXPECT_EQ(fromRaw<ProductType>(4), ProductType::corporateAction);
    EXPECT_FALSE(fromRaw<ProductType>(5));
    EXPECT_FALSE(fromRaw<ProductType>(-2));
    EXPECT_FALSE(fromRaw<PositionAction>(8));
    EXPECT_FALSE(fromRaw<PositionAction>(-1));
    for (int raw : {7, -1, -128})
        EXPECT_FALSE(fromRaw<CorporateActionType>(raw)) << raw;
    const auto all = allCases<ProductType>();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front(), ProductType::null);
    EXPECT_EQ(all.back(), ProductType::corporateAction);
}

TEST(PositionEnumsTest, ExpandedProductTypes) {
    EXPECT_EQ(expanded(ProductType::corporateAction),
              (std::vector{ProductType::delivery, ProductType::intraday, ProductType::general}));
    EXPECT_EQ(expanded(ProductType::intradayDelivery), (std::vector{ProductType::intradayDelivery}));
    EXPECT_EQ(expanded(ProductType::null), (std::vector{ProductType::null}));
}

TEST(PositionEnumsTest, CorporateActionTexts) {
    const struct {
        CorporateActionType type;
        std::string_view key;
    } keys[] = {
        {CorporateActionType::none, ""},
        {CorporateActionType::bonusIssue, "position.ca.bonusIssue"},
        {CorporateActionType::cashDividends, ""},
        {CorporateActionType::stockDividends, "position.ca.stockDividends"},
        {CorporateActionType::stockSplit, ""},
        {CorporateActionType::spinOff, "position.ca.spinOff"},
        {CorporateActionType::rightIssue, "position.ca.rightsIssue"},
    };
    for (const auto& row : keys)
        EXPECT_EQ(localizationKey(row.type), row.key) << caseName(row.type);

    test::ScopedStringTable strings({{"", "EMPTY"}, {"position.ca.spinOff", "Spin-off"}});
    // The localized name looks the empty key up; the display text does not.
    EXPECT_EQ(localizedName(CorporateActionType::cashDividends), "EMPTY");
    EXPECT_EQ(displayText(CorporateActionType::cashDividends), "");
    EXPECT_EQ(displayText(CorporateActionType::spinOff), "Spin-off");
    EXPECT_EQ(displayText(CorporateActionType::rightIssue), "position.ca.rightsIssue");

    EXPECT_EQ(nameWithCorporateAction("AAPL", CorporateActionType::spinOff), "AAPL (Spin-off)");
    EXPECT_EQ(nameWithCorporateAction("AAPL", CorporateActionType::stockSplit), "AAPL");
    EXPECT_EQ(nameWithCorporateAction("AAPL", CorporateActionType::none), "AAPL");
    EXPECT_EQ(nameWithCorporateAction("", CorporateActionType::bonusIssue), " (position.ca.bonusIssue)");
}

} // namespace
} // namespace quantelo
