/*
 * Checks a price row end to end: the row is built around a decimal value, its editor is stepped or
 * fed text, and the results are compared in the editor, in the stored value and in what the
 * callbacks received. The fixture's two vectors collect those callbacks, so a test clears them
 * before the action it wants to observe. Stepping is covered by a table of cases, while typed
 * text, copying, encoding and a row without an instrument are called directly.
 */
#include "properties/kinds/PriceDynProperty.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "trading/PriceControl.h"
#include "trading/TradingPropertyEditors.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

QApplication& priceRowApplication() { return test::testApplication(); }

// A price row of an order form for an instrument with a tick of 0.25, and
// what it tells the form.
class PriceDynPropertyTest : public ::testing::Test {
protected:
    // Qt needs a QApplication before any widget is constructed, so it comes first, ahead of the
    // rows that create editors.
    void SetUp() override {
        priceRowApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
    }

    // Both callbacks capture this and append to the fixture's vectors, so a row must not outlive
    // the fixture. Several rows made in one test share the same vectors. Passing false for
    // withSymbol hands the row a null instrument.
    std::shared_ptr<PriceDynProperty> row(PriceControlType type, const char* value,
                                          bool negativeTicks = false, bool negativePrice = false,
                                          bool withSymbol = true) {
        auto property = std::make_shared<PriceDynProperty>(
            dec(value), withSymbol ? symbol : nullptr, type, "panel.newOrderEntry.pricePanel", "",
            std::nullopt, std::nullopt, PropertyType::price, negativeTicks, negativePrice,
            [this](const Decimal& number) { values.push_back(number); },
            [this](const std::optional<std::string>& text) { errors.push_back(text); });
        return property;
    }
    // Gives null both when the row has no view and when the view is another type, so callers
    // assert on the result before using it.
    static PriceControl* control(PriceDynProperty& property) {
        return dynamic_cast<PriceControl*>(property.presentationView());
    }

    std::shared_ptr<const SymbolInfo> symbol = test::SymbolBuilder().tickSize(0.25, 2).shared();
    std::vector<Decimal> values;
    std::vector<std::optional<std::string>> errors;
};

TEST_F(PriceDynPropertyTest, StepsAndLowerBoundFollowTheRowsMeaning) {
    // An empty reported list means the step must not call the value callback at all, which differs
    // from reporting an unchanged number.
    struct Case {
        const char* name;
        PriceControlType type;
        bool negativeTicks;
        bool negativePrice;
        const char* start;
        bool up;
        std::vector<Decimal> reported;
        const char* shown;
    };
    const Case cases[] = {
        {"a price steps by the tick",
         PriceControlType::price,
         false,
         false,
         "100",
         true,
         {dec("100.25")},
         "100.25"},
        // Down from the smallest tick stays there and still tells the row.
        {"a price stops at one tick",
         PriceControlType::price,
         false,
         false,
         "0.25",
         false,
         {dec("0.25")},
         "0.25"},
        {"a negative price where allowed",
         PriceControlType::price,
         false,
         true,
         "0.25",
         false,
         {dec("0")},
         "0.00"},
        {"ticks step by one", PriceControlType::offset, false, false, "3", true, {dec("4")}, "4"},
        {"ticks stop at one", PriceControlType::offset, false, false, "1", false, {}, "1"},
        {"negative ticks where allowed", PriceControlType::offset, true, false, "1", false, {dec("0")}, "0"},
        {"points go negative with negative ticks",
         PriceControlType::offsetInPoints,
         true,
         false,
         "0.25",
         false,
         {dec("0")},
         "0.00"},
    };
    for (const Case& c : cases) {
        // Drops reports from the previous case, since the vector lives as long as the whole test.
        values.clear();
        auto property = row(c.type, c.start, c.negativeTicks, c.negativePrice);
        PriceControl* editor = control(*property);
        ASSERT_NE(editor, nullptr) << c.name;
        c.up ? editor->increment() : editor->decrement();
        EXPECT_EQ(values, c.reported) << c.name;
        EXPECT_EQ(editor->leftRightButtonTextEdit->textEdit->text().toStdString(), c.shown) << c.name;
        // With no report the row must still hold its start value: offset 1 stepped down stays 1.
        // Otherwise it holds the last number reported, such as 100.25 after one step up from 100.
        EXPECT_EQ(property->value(), c.reported.empty() ? dec(c.start) : c.reported.back()) << c.name;
    }
}

TEST_F(PriceDynPropertyTest, TheControlsMessagesReachTheErrorCallback) {
    auto property = row(PriceControlType::price, "1");
    PriceControl* editor = control(*property);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->leftRightButtonTextEdit->textEdit->objectName(), "panel.newOrderEntry.pricePanel");
    // Discards anything reported while the editor was being set up, so front() is the first
    // message caused by the text below.
    errors.clear();
    editor->textChanged("0.1");
    ASSERT_FALSE(errors.empty());
    ASSERT_TRUE(errors.front());
    EXPECT_EQ(*errors.front(), "The value must be at least 0.25");
    // The control proposes its nearest valid value, which the row stores.
    EXPECT_EQ(property->value(), dec("0.25"));

    errors.clear();
    editor->textChanged("1.5");
    // An empty optional is how the row signals that the earlier error no longer applies; 1.5 is
    // above the 0.25 minimum and a whole number of ticks.
    EXPECT_EQ(errors.back(), std::nullopt);
    EXPECT_EQ(property->value(), dec("1.5"));
    EXPECT_EQ(values.back(), dec("1.5"));
}

TEST_F(PriceDynPropertyTest, NoEditorWithoutInstrumentAndNothingStoredOrCopied) {
    auto bare = row(PriceControlType::price, "1", false, false, false);
    EXPECT_EQ(bare->presentationView(), nullptr);

    auto target = row(PriceControlType::price, "1");
    // The source holds 7, yet the target must keep 1 and report nothing to the value callback.
    target->copyValue(*row(PriceControlType::price, "7"));
    EXPECT_EQ(target->value(), dec("1"));
    EXPECT_TRUE(values.empty());
    nlohmann::json stored;
    target->encode(stored);
    // The encoded row carries its key but no value, so a price is not restored from stored
    // settings.
    EXPECT_FALSE(stored.contains("value"));
    EXPECT_EQ(stored.value("key", ""), "panel.newOrderEntry.pricePanel");
}

} // namespace
} // namespace quantelo
