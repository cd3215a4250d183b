/*
 * Builds the rows of an order form, asks them for their editor widgets and checks both directions:
 * what an editor shows for the row's state, and what the row tells the form when the editor is
 * used. Rows made by the fixture's helpers report through callbacks into shared logs, so a test
 * with several rows either clears a log between them or expects the earlier entries in it. Editors
 * come from presentationView and are cast to the expected control; a null result stands for a row
 * that lacks what its editor needs. Further tests cover stored rows, a form rebuild and the theme.
 */
#include "accounts/Account.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Quote.h"
#include "platform/BundleResources.h"
#include "properties/kinds/CurrentPriceDynProperty.h"
#include "properties/kinds/FullTifDynProperty.h"
#include "properties/kinds/PriceDynProperty.h"
#include "properties/kinds/QtyDynProperty.h"
#include "properties/kinds/SLDynProperty.h"
#include "properties/kinds/TPDynProperty.h"
#include "properties/model/DynFocusProtocol.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "theme/ColorTheme.h"
#include "trading/CurrentPriceControl.h"
#include "trading/OrderSideRow.h"
#include "trading/PriceControl.h"
#include "trading/ProtectiveOrderControls.h"
#include "trading/QuantityControl.h"
#include "trading/TifPickerView.h"
#include "trading/TradingPropertyEditors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

QApplication& tradingRowsApplication() { return test::testApplication(); }

using ErrorLog = std::vector<std::optional<std::string>>;

// The rows of an order form for an instrument with a tick of 0.25, with what
// each tells the form.
class TradingRowsTest : public ::testing::Test {
protected:
    // Has to run before a test asks a row for its view: the editors are installed here, and the
    // tooltips and error messages compared below need the resource root.
    void SetUp() override {
        tradingRowsApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
    }

    // Starts at 2. Without a calculator the press callback is an empty function, which is how the
    // row knows to show no button. The callbacks capture the fixture, so a row must not be used
    // after its test has ended.
    std::shared_ptr<QtyDynProperty> quantity(bool withCalculator, bool checked, bool enabled) {
        return std::make_shared<QtyDynProperty>(
            dec("2"), "panel.newOrderEntry.amountLabel", "", std::nullopt, std::nullopt, checked, enabled,
            PropertyType::quantity,
            withCalculator ? std::function<void()>([this] { ++calculatorPresses; }) : nullptr,
            [this](const Decimal& number) { values.push_back(number); },
            [this](const std::optional<std::string>& text) { errors.push_back(text); });
    }
    // The two bool callbacks go to different logs: switches hears the stop loss itself going on or
    // off, trailing hears its right-hand button. Values and errors share their logs with the other
    // rows.
    std::shared_ptr<SLDynProperty> stopLoss(std::optional<Decimal> value, bool on,
                                            bool showLeftButton = true) {
        return std::make_shared<SLDynProperty>(
            value, symbol, on, false, showLeftButton, PriceControlType::price,
            "panel.newOrderEntry.stopLossCheckBox", "", std::nullopt, std::nullopt, false,
            [this](const Decimal& number) { values.push_back(number); },
            [this](bool state) { switches.push_back(state); },
            [this](bool state) { trailing.push_back(state); },
            [this](const std::optional<std::string>& text) { errors.push_back(text); });
    }
    // Writes to the same switches log as the stop loss, but has no trailing callback, since a take
    // profit has no right-hand button.
    std::shared_ptr<TPDynProperty> takeProfit(std::optional<Decimal> value, bool on) {
        return std::make_shared<TPDynProperty>(
            value, symbol, on, PriceControlType::price, "panel.newOrderEntry.takeProfitCheckBox", "",
            std::nullopt, false, [this](const Decimal& number) { values.push_back(number); },
            [this](bool state) { switches.push_back(state); },
            [this](const std::optional<std::string>& text) { errors.push_back(text); });
    }
    std::shared_ptr<PriceDynProperty> price(const char* value) {
        return std::make_shared<PriceDynProperty>(
            dec(value), symbol, PriceControlType::price, "panel.newOrderEntry.pricePanel", "", std::nullopt,
            std::nullopt, PropertyType::price, false, false,
            [this](const Decimal& number) { values.push_back(number); },
            [this](const std::optional<std::string>& text) { errors.push_back(text); });
    }

    // The tick of 0.25 sets what counts as too small in the protective rows: 0.1 lies below one
    // tick, while 99, 100 and 101 are whole multiples of it.
    std::shared_ptr<const SymbolInfo> symbol = test::SymbolBuilder().tickSize(0.25, 2).shared();
    std::vector<Decimal> values;
    ErrorLog errors;
    std::vector<bool> switches;
    std::vector<bool> trailing;
    int calculatorPresses = 0;
};

// The two flags act on different parts. An open calculator (checked) locks the text field and
// leaves the button working, so that it can be closed again. An unavailable one (not enabled)
// locks the button, changes its tooltip and leaves the field free for typing.
TEST_F(TradingRowsTest, TheQuantityEditorFollowsTheCalculatorState) {
    struct Case {
        const char* name;
        bool withCalculator;
        bool checked;
        bool enabled;
        bool buttonShown;
        bool editable;
        const char* tooltip;
    };
    const Case cases[] = {
        {"no calculator: no button, tooltip still set", false, false, true, false, true,
         "Position sizing calculator"},
        {"calculator closed", true, false, true, true, true, "Position sizing calculator"},
        {"calculator open: the edit is the calculator's", true, true, true, true, false,
         "Position sizing calculator"},
        {"calculator unavailable", true, false, false, true, true,
         "The position sizing calculator cannot be used for this order"},
    };
    for (const Case& c : cases) {
        auto row = quantity(c.withCalculator, c.checked, c.enabled);
        auto* control = dynamic_cast<QuantityControl*>(row->presentationView());
        ASSERT_NE(control, nullptr) << c.name;
        LeftRighthButtonTextEdit& edit = *control->leftRightButtonTextEdit;
        EXPECT_EQ(edit.useLeftButton, c.buttonShown) << c.name;
        EXPECT_EQ(edit.leftButtonIsChecked, c.checked) << c.name;
        EXPECT_EQ(edit.leftBtn->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(edit.textEdit->isEnabled(), c.editable) << c.name;
        EXPECT_EQ(edit.leftBtn->toolTip().toStdString(), c.tooltip) << c.name;
        EXPECT_EQ(edit.textEdit->objectName(), "panel.newOrderEntry.amountLabel") << c.name;
        // The names derive from the row's key: the field carries the key itself and the button the
        // key with "_btn" added.
        EXPECT_EQ(edit.leftBtn->objectName(), "panel.newOrderEntry.amountLabel_btn") << c.name;
    }

    auto row = quantity(true, false, true);
    auto* control = dynamic_cast<QuantityControl*>(row->presentationView());
    ASSERT_NE(control, nullptr);
    control->leftRightButtonTextEdit->leftBtn->click();
    EXPECT_EQ(calculatorPresses, 1);
    // One step up from 2 gives 3, and the value has to arrive in two places: in the form's
    // callback and in the row, which is asked for it afterwards.
    control->increment();
    EXPECT_EQ(values, std::vector<Decimal>{dec("3")});
    EXPECT_EQ(row->value(), dec("3"));

    // Without a value no editor is built.
    auto bare = std::make_shared<QtyDynProperty>(std::nullopt, "q", "", std::nullopt, std::nullopt, false,
                                                 true, PropertyType::quantity);
    EXPECT_EQ(bare->presentationView(), nullptr);
}

// Covers what both protective rows show for the same inputs. A row that is off shows an empty
// field even if it holds 100. One that is on shows its value with two decimals, so 0.1 appears as
// 0.10 although it is below the tick of 0.25, and a stop loss without a value appears as 1.00.
TEST_F(TradingRowsTest, ProtectiveRowsReportTheirStateAsTheyAreBuilt) {
    struct Case {
        const char* name;
        bool stop;
        std::optional<Decimal> value;
        bool on;
        // The last report while built (none: nothing reported).
        std::optional<std::optional<std::string>> reported;
        const char* shown;
    };
    const Case cases[] = {
        // Off, a row shows no level: what it shows is what is sent.
        {"stop loss off: cleared", true, dec("100"), false, {std::nullopt}, ""},
        {"stop loss on, valid: cleared", true, dec("100"), true, {std::nullopt}, "100.00"},
        {"stop loss on below the tick",
         true,
         dec("0.1"),
         true,
         {std::string("The value must be at least 0.25")},
         "0.10"},
        {"stop loss without a value shows 1", true, std::nullopt, true, {std::nullopt}, "1.00"},
        {"take profit off: nothing", false, dec("100"), false, {}, ""},
        {"take profit on below the tick: nothing", false, dec("0.1"), true, {}, "0.10"},
    };
    for (const Case& c : cases) {
        // Emptied before the row is made, because a row can already report while presentationView
        // builds its editor.
        errors.clear();
        // Both branches need one common type: the stop loss is converted to the base pointer
        // explicitly, and the take profit then follows by itself.
        std::shared_ptr<DynProperty> row =
            c.stop ? std::shared_ptr<DynProperty>(stopLoss(c.value, c.on)) : takeProfit(c.value, c.on);
        // Cast to the control type the two protective editors have in common, so one loop body
        // serves both.
        auto* control = dynamic_cast<LeftRightButtonPriceControl*>(row->presentationView());
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(errors.empty() ? std::nullopt : std::optional(errors.back()), c.reported) << c.name;
        LeftRighthButtonTextEdit& edit = *control->leftRightButtonTextEdit;
        EXPECT_EQ(edit.textEdit->text().toStdString(), c.shown) << c.name;
        EXPECT_EQ(edit.textEdit->isEnabled(), c.on) << c.name;
        EXPECT_EQ(edit.leftButtonIsChecked, c.on) << c.name;
        EXPECT_EQ(edit.useRightButton, c.stop) << c.name;
        // Building an editor must not send a value to the form, not even for the stop loss that
        // shows 1.00 without having one.
        EXPECT_TRUE(values.empty()) << c.name;
    }
    EXPECT_EQ(stopLoss(std::nullopt, false)->value(), std::nullopt) << "the shown 1 is not the row's value";
}

// The steps build on each other. The right-hand button is tried first while the stop loss is off
// and must do nothing; a click on the left button switches the row on and frees the field, after
// which the same right-hand click is reported.
TEST_F(TradingRowsTest, ProtectiveRowsHandTheirButtonsToTheForm) {
    auto sl = stopLoss(dec("100"), false);
    auto* slControl = dynamic_cast<SLControl*>(sl->presentationView());
    ASSERT_NE(slControl, nullptr);
    LeftRighthButtonTextEdit& slEdit = *slControl->leftRightButtonTextEdit;
    EXPECT_EQ(slEdit.textEdit->objectName(), "panel.newOrderEntry.stopLossCheckBox_field");
    EXPECT_EQ(slEdit.rightBtn->objectName(), "panel.newOrderEntry.stopLossCheckBox_rightBtn");
    EXPECT_TRUE(slEdit.rightButtonDisabled) << "no trailing toggle while the stop loss is off";
    slEdit.rightBtn->click();
    EXPECT_TRUE(trailing.empty());

    slEdit.leftBtn->click();
    EXPECT_EQ(switches, std::vector<bool>{true});
    EXPECT_TRUE(slEdit.textEdit->isEnabled());
    slEdit.rightBtn->click();
    EXPECT_EQ(trailing, std::vector<bool>{true});

    auto tp = takeProfit(std::nullopt, true);
    auto* tpControl = dynamic_cast<TPControl*>(tp->presentationView());
    ASSERT_NE(tpControl, nullptr);
    tpControl->leftRightButtonTextEdit->leftBtn->click();
    // The log still begins with the true from the stop loss; the false behind it is the take
    // profit being switched off.
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
    EXPECT_FALSE(tpControl->leftRightButtonTextEdit->textEdit->isEnabled());

    // No check button on request; the edit still follows the on/off state.
    auto hidden = stopLoss(dec("100"), false, false);
    // The last argument hid the check button, so the user cannot switch this row on from the
    // editor, and its field stays locked because the row was built off.
    auto* hiddenControl = dynamic_cast<SLControl*>(hidden->presentationView());
    ASSERT_NE(hiddenControl, nullptr);
    EXPECT_FALSE(hiddenControl->leftRightButtonTextEdit->useLeftButton);
    EXPECT_FALSE(hiddenControl->leftRightButtonTextEdit->textEdit->isEnabled());

    // Without an instrument neither row has an editor.
    auto bare = std::make_shared<TPDynProperty>(dec("1"), nullptr, true, PriceControlType::price, "t", "",
                                                std::nullopt, false);
    EXPECT_EQ(bare->presentationView(), nullptr);
}

// A committed value that is not a number never replaces the last one: the
// row reports the empty-value message instead.
TEST_F(TradingRowsTest, ANumberThatIsNotANumberKeepsTheLastValue) {
    // The four rows live side by side and write to the same logs, which is why the loop clears
    // them before each case.
    auto qty = quantity(false, false, true);
    auto px = price("100");
    auto sl = stopLoss(dec("99"), true);
    auto tp = takeProfit(dec("101"), true);
    struct Case {
        const char* name;
        NumericTradingRow* row;
        // The rows differ in what value() returns: the price always has one and gives a plain
        // number, the others an optional. The lambdas bring them to one type so that a single
        // comparison serves all four.
        std::function<std::optional<Decimal>()> value;
        Decimal kept;
    };
    const Case cases[] = {
        {"quantity", qty.get(), [&] { return qty->value(); }, dec("2")},
        {"price", px.get(), [&] { return std::optional<Decimal>(px->value()); }, dec("100")},
        {"stop loss", sl.get(), [&] { return sl->value(); }, dec("99")},
        {"take profit", tp.get(), [&] { return tp->value(); }, dec("101")},
    };
    for (const Case& c : cases) {
        values.clear();
        errors.clear();
        // Called on the row directly, with no editor built, so it is the row itself that has to
        // refuse the number.
        c.row->valueChanged(Decimal::notANumber());
        EXPECT_EQ(c.value(), c.kept) << c.name;
        EXPECT_TRUE(values.empty()) << c.name;
        EXPECT_EQ(errors, ErrorLog{std::string("Enter a value")}) << c.name;
    }
}

TEST_F(TradingRowsTest, TheCurrentPriceRowOffersTheMarketExceptForATrailingStop) {
    auto account = std::make_shared<Account>();
    account->accountID = 1001;
    // Declared before the rows, whose callbacks keep a reference to it.
    int presses = 0;
    // The button only works while there is a price to go to.
    Quote quote;
    quote.setRealBid(10.0);
    quote.setRealAsk(10.25);
    const auto quoted = test::SymbolBuilder().tickSize(0.25, 2).quote(quote).shared();
    auto make = [&](OrderType type) {
        return std::make_shared<CurrentPriceDynProperty>(type, MarketOperationType::buy, quoted, account,
                                                         "screen.modifyOrder.market_price", "", std::nullopt,
                                                         [&presses] { ++presses; });
    };
    auto limit = make(OrderType::limit);
    auto* control = dynamic_cast<CurrentPriceControl*>(limit->presentationView());
    ASSERT_NE(control, nullptr);
    // Asks isHidden and not isVisible: the control is never shown here, so isVisible would be
    // false for either order type and could not tell them apart.
    EXPECT_FALSE(control->toMarketButton->isHidden());
    EXPECT_EQ(control->priceText->objectName(), "screen.modifyOrder.market_price");
    control->toMarketButton->click();
    EXPECT_EQ(presses, 1);

    auto trailingStop = make(OrderType::trailingStop);
    auto* trailingControl = dynamic_cast<CurrentPriceControl*>(trailingStop->presentationView());
    ASSERT_NE(trailingControl, nullptr);
    EXPECT_TRUE(trailingControl->toMarketButton->isHidden());

    // Only the missing account matters here: the order type and side are those of the limit row
    // that did get an editor.
    auto noAccount = std::make_shared<CurrentPriceDynProperty>(OrderType::limit, MarketOperationType::buy,
                                                               symbol, nullptr, "k", "", std::nullopt);
    EXPECT_EQ(noAccount->presentationView(), nullptr);
}

// The value-less rows store only their base keys and restore nothing else;
// copying between two of them changes nothing.
TEST_F(TradingRowsTest, ValueLessRowsStoreTheirBaseKeysOnly) {
    // Carries a value on purpose, so that the loop can show it being dropped: after decoding and
    // encoding again the "value" key must be gone.
    const nlohmann::json stored = {{"key", "panel.newOrderEntry.amountLabel"}, {"groupID", 0}, {"value", 5}};
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the decoders are static and share one signature;
        // a null result means the input was refused.
        std::shared_ptr<DynProperty> (*decode)(const nlohmann::json&);
    };
    const Case cases[] = {
        {"quantity", &QtyDynProperty::decode},     {"stop loss", &SLDynProperty::decode},
        {"take profit", &TPDynProperty::decode},   {"current price", &CurrentPriceDynProperty::decode},
        {"validity", &FullTifDynProperty::decode},
    };
    for (const Case& c : cases) {
        auto decoded = c.decode(stored);
        ASSERT_NE(decoded, nullptr) << c.name;
        EXPECT_EQ(decoded->key, "panel.newOrderEntry.amountLabel") << c.name;
        nlohmann::json written;
        decoded->encode(written);
        EXPECT_FALSE(written.contains("value")) << c.name;
        EXPECT_EQ(c.decode(nlohmann::json{{"groupID", 0}}), nullptr)
            << c.name << ": the base keys are required";
    }
    // Neither field is in the stored data, so these are the defaults that a decoded stop loss
    // starts with.
    auto decodedStop = std::dynamic_pointer_cast<SLDynProperty>(SLDynProperty::decode(stored));
    ASSERT_NE(decodedStop, nullptr);
    EXPECT_EQ(decodedStop->propertyType, PropertyType::slPrice);
    EXPECT_TRUE(decodedStop->showLeftButton);

    auto target = stopLoss(dec("5"), true);
    // The source holds 7 and the target 5. The target must keep its 5 and must not call the form's
    // value callback either.
    target->copyValue(*stopLoss(dec("7"), true));
    EXPECT_EQ(target->value(), dec("5"));
    EXPECT_TRUE(values.empty());
}

// Follows one rebuild in the order it needs: remember the focused row and its text, delete the old
// editors, build new ones, then restore. Remembering has to come first, because the typed text and
// the focus live in the widgets that are about to go.
TEST_F(TradingRowsTest, TheFocusAndTheTypedTextSurviveARebuild) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto build = [&] {
        DynPropertyList rows{price("100"), quantity(true, false, true), stopLoss(dec("99"), true)};
        for (const auto& row : rows) {
            layout->addWidget(row->presentationView());
        }
        return rows;
    };
    DynPropertyList rows = build();
    // Keyboard focus needs a window that is shown and active, and the events have to be processed
    // for both to take effect before a row asks for it.
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    auto& quantityRow = dynamic_cast<DynFocusProtocol&>(*rows[1]);
    quantityRow.focus();
    EXPECT_FALSE(quantityRow.isFocused()) << "the focus moves later";
    QApplication::processEvents();
    ASSERT_TRUE(quantityRow.isFocused());

    // Half a lot typed: the control reports it and the form rebuilds.
    auto* control = dynamic_cast<QuantityControl*>(rows[1]->innerView());
    ASSERT_NE(control, nullptr);
    // Sets the text and then tells the control about it by hand, as typing would; both calls must
    // be given the same string. The quantity 2.5 is expected to be refused with a message.
    control->leftRightButtonTextEdit->textEdit->setText("2.5");
    control->textChanged("2.5");
    ASSERT_FALSE(errors.empty());
    const std::optional<std::string> message = errors.back();
    ASSERT_TRUE(message);
    const auto remembered = focusedDynRow(rows);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->type, PropertyType::quantity);
    EXPECT_EQ(remembered->typedText, "2.5");

    // Deleting a widget also takes it out of its parent and the layout, so the window is empty for
    // the new editors. From here on the control pointer taken above is no longer valid.
    for (const auto& row : rows) {
        delete row->innerView();
    }
    // Replaces the old rows, so quantityRow must not be used after this; the checks below cast
    // from the new list again.
    rows = build();
    // Building may report errors of its own. Clearing the log here means that what it holds
    // afterwards comes from restoring the typed text.
    errors.clear();
    EXPECT_TRUE(restoreFocusedDynRow(rows, *remembered));
    QApplication::processEvents();
    auto* rebuilt = dynamic_cast<QuantityControl*>(rows[1]->innerView());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->leftRightButtonTextEdit->textEdit->text(), "2.5");
    ASSERT_FALSE(errors.empty()) << "the typed text is judged again";
    EXPECT_EQ(errors.back(), message);
    EXPECT_TRUE(dynamic_cast<DynFocusProtocol&>(*rows[1]).isFocused());
    EXPECT_FALSE(dynamic_cast<DynFocusProtocol&>(*rows[0]).isFocused());

    // A row type the form no longer has takes nothing.
    EXPECT_FALSE(restoreFocusedDynRow(rows, FocusedDynRow{PropertyType::tpPrice, ""}));
}

// The row's value says whether the left button is the chosen one, not whether the side is buy.
// With the usual order the left is Buy, so buy gives true; with reversed buttons the left is Sell,
// so buy gives false and sell gives true.
TEST_F(TradingRowsTest, TheSideRowFollowsTheReversedButtons) {
    struct Case {
        bool reversed;
        MarketOperationType side;
        bool value;
        const char* left;
        MarketOperationType leftClick;
    };
    const Case cases[] = {
        {false, MarketOperationType::buy, true, "Buy", MarketOperationType::buy},
        {false, MarketOperationType::sell, false, "Buy", MarketOperationType::buy},
        {true, MarketOperationType::buy, false, "Sell", MarketOperationType::sell},
        {true, MarketOperationType::sell, true, "Sell", MarketOperationType::sell},
    };
    for (const Case& c : cases) {
        std::vector<MarketOperationType> sides;
        auto row = makeOrderSideRow(c.side, c.reversed,
                                    [&sides](MarketOperationType side) { sides.push_back(side); });
        EXPECT_EQ(row->value(), c.value) << c.reversed << rawValue(c.side);
        EXPECT_EQ(row->leftButtonName, c.left);
        QWidget* box = row->presentationView();
        ASSERT_NE(box, nullptr);
        // The object names go by place, so the same name finds the Buy button in one case and the
        // Sell button in the other.
        auto* left = box->findChild<QRadioButton*>("panel.newOrderEntry.Side_left");
        auto* right = box->findChild<QRadioButton*>("panel.newOrderEntry.Side_right");
        ASSERT_TRUE(left != nullptr && right != nullptr);
        EXPECT_EQ(left->isChecked(), c.value);
        // Both clicks must be reported, even in the cases where the left button is already
        // checked. The right one is clicked last, which is why the value ends up false in each
        // case.
        left->click();
        right->click();
        EXPECT_EQ(sides, (std::vector<MarketOperationType>{c.leftClick, opposite(c.leftClick)}));
        EXPECT_FALSE(row->value());
    }
}

TEST_F(TradingRowsTest, TheValidityListTakesTheThemesLook) {
    for (ColorTheme theme : {ColorTheme::dark, ColorTheme::light}) {
        // Installed before the row is built, so that the picker takes its colours from this theme.
        // The lambda holds its own copy of the theme, as the reader stays in place beyond the
        // statement.
        installColorThemeReader([theme] { return theme; });
        auto row = std::make_shared<FullTifDynProperty>(OrderValidity::day, std::nullopt,
                                                        std::vector<OrderValidity>{OrderValidity::day},
                                                        "panel.newOrderEntry.tifPanel", "", std::nullopt);
        auto* picker = dynamic_cast<TifPickerView*>(row->presentationView());
        ASSERT_NE(picker, nullptr);
        // Base is the background role of a list. Lightness runs from 0 to 255, so a value below
        // 128 counts as dark, and the check does not depend on the exact colours of a theme.
        const int lightness = picker->popUp->view()->palette().color(QPalette::Base).lightness();
        EXPECT_EQ(lightness < 128, theme == ColorTheme::dark) << rawValue(theme);
    }
    // Takes the reader out again, so that tests run after this one do not find the light theme of
    // the last round still installed.
    installColorThemeReader(nullptr);
}

} // namespace
} // namespace quantelo
