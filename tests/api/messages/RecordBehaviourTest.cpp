#include "foundation/locale/AppLocale.h"
#include "messages/CommissionGroups.h"
#include "messages/InformationGroups.h"
#include "messages/MarketAnalyticsGroups.h"
#include "messages/ProductDefinitionGroups.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class LocalizedButtonTest : public ::testing::Test {
protected:
    LocalizedButtonTest() : saved_(AppLocale::current()) {}
    ~LocalizedButtonTest() override { AppLocale::setLanguage(saved_); }

private:
    AppLocale saved_;
};

TEST_F(LocalizedButtonTest, FallsBackToTitleAndTooltip) {
    AppLocale::setLanguage(AppLocale::German);
    CustomButtonsGroup button;
    button.title = "Open";
    EXPECT_EQ(button.localizedTitle(), "Open");
    EXPECT_EQ(button.localizedTooltip(), "");
    button.tooltip = "Opens the page";
    button.localizationMap.emplace("fr", InstrumentLocalizationGroup("Ouvrir", "Ouvre la page", "fr"));
    EXPECT_EQ(button.localizedTitle(), "Open");
    EXPECT_EQ(button.localizedTooltip(), "Opens the page");
}

TEST_F(LocalizedButtonTest, PresentEntryWinsEvenWhenEmpty) {
    AppLocale::setLanguage(AppLocale::German);
    CustomButtonsGroup button;
    button.title = "Open";
    button.tooltip = "Opens the page";
    button.localizationMap.emplace("de", InstrumentLocalizationGroup("", "", "de"));
    EXPECT_EQ(button.localizedTitle(), "");
    EXPECT_EQ(button.localizedTooltip(), "");
}

TEST_F(LocalizedButtonTest, FollowsALanguageSwitch) {
    CustomButtonsGroup button;
    button.title = "Open";
    button.localizationMap.emplace("de", InstrumentLocalizationGroup("Öffnen", "Öffnet die Seite", "de"));
    button.localizationMap.emplace("fr", InstrumentLocalizationGroup("Ouvrir", "Ouvre la page", "fr"));
    AppLocale::setLanguage(AppLocale::German);
    EXPECT_EQ(button.localizedTitle(), "Öffnen");
    AppLocale::setLanguage(AppLocale::French);
    EXPECT_EQ(button.localizedTitle(), "Ouvrir");
    EXPECT_EQ(button.localizedTooltip(), "Ouvre la page");
    AppLocale::setLanguage(AppLocale::English);
    EXPECT_EQ(button.localizedTitle(), "Open");
}

TEST(DocumentGroupCopy, CopyIsIndependent) {
    DocumentGroup original;
    original.documentID = 4;
    original.name = "Terms";
    original.documentContent = "text";
    original.allowNext = true;
    DocumentGroup copy = original.copy();
    copy.name = "Changed";
    copy.allowNext = false;
    EXPECT_EQ(original.name, "Terms");
    EXPECT_TRUE(original.allowNext);
    EXPECT_EQ(copy.documentID, 4);
    EXPECT_EQ(copy.documentContent, "text");
}

TEST(RecordEnums, RawValueConversion) {
    EXPECT_EQ(fromRaw<GainerLoserBehavior>(-1), GainerLoserBehavior::none);
    EXPECT_EQ(fromRaw<GainerLoserBehavior>(1), GainerLoserBehavior::loser);
    EXPECT_FALSE(fromRaw<GainerLoserBehavior>(2));
    EXPECT_FALSE(fromRaw<GainerLoserBehavior>(-2));

    EXPECT_EQ(fromRaw<FdDateType>(0), FdDateType::IPO);
    EXPECT_EQ(fromRaw<FdDateType>(1), FdDateType::dividend);
    EXPECT_FALSE(fromRaw<FdDateType>(2));
    EXPECT_FALSE(fromRaw<FdDateType>(-1));
    EXPECT_EQ(caseName(FdDateType::IPO), "IPO");

    // Total: every number but 0 is `none`.
    EXPECT_EQ(fromRaw<CustodialMeasureType>(0), CustodialMeasureType::basicPoint);
    EXPECT_EQ(fromRaw<CustodialMeasureType>(-1), CustodialMeasureType::none);
    EXPECT_EQ(fromRaw<CustodialMeasureType>(7), CustodialMeasureType::none);
    EXPECT_EQ(unitSuffix(CustodialMeasureType::basicPoint), "bp");
    EXPECT_EQ(unitSuffix(CustodialMeasureType::none), "");
    EXPECT_EQ(rawValue(CustodialMeasureType::none), -1);
}

TEST(TopLongShortSymbolID, NeedsBothIds) {
    AlgorithmTopLongShortRTDataGroup row;
    row.tradableId = 5;
    EXPECT_FALSE(row.symbolID());
    row.tradableRouteId = 3;
    const auto id = row.symbolID();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->tradableID(), 5);
    EXPECT_EQ(id->routeID(), 3);
    EXPECT_EQ(id->instrumentID(), -1);
    EXPECT_FALSE(id->isContinuous());
    row.tradableId.reset();
    EXPECT_FALSE(row.symbolID());
}

TEST(ProductDefinitionMergeFlags, SetsNeverClears) {
    ProductDefinitionGroup merged;
    merged.isL3 = true;
    merged.instrumentIDs = std::set<std::int32_t>{1};
    merged.mergeFlags(ProductDefinitionGroup{}); // nothing granted: nothing changes
    EXPECT_TRUE(merged.isL3);
    EXPECT_FALSE(merged.isL1);

    ProductDefinitionGroup first;
    first.isL1 = true;
    first.isDelay = true;
    first.notFilled = true;
    ProductDefinitionGroup second;
    second.isMD = true;
    second.isDataSource = true;
    second.tradingExchanges = std::set<std::string>{"X"};
    merged.mergeFlags(first);
    merged.mergeFlags(second);
    EXPECT_TRUE(merged.isL1 && merged.isDelay && merged.isMD && merged.isDataSource && merged.isL3);
    EXPECT_FALSE(merged.isSnapshot);
    EXPECT_FALSE(merged.notFilled);
    EXPECT_FALSE(merged.tradingExchanges);
    EXPECT_EQ(merged.instrumentIDs, (std::set<std::int32_t>{1}));
}

} // namespace
} // namespace quantelo
