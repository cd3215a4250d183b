/*
 * Checks the numeric editor for account risk, first on its own and then as the editor of a
 * property row. The kind (percentage or amount) and the asset account together decide the limits,
 * the decimals and the step, and the tests set the kind first, then call configure, then show a
 * value. A recording owner collects what the control reports, which separates changes made by
 * stepping from silent changes made by configuring. The last test follows the unit button through
 * the row's callbacks.
 */
#include "account/AccountRiskControl.h"

#include "account/AccountPropertyEditors.h"
#include "properties/kinds/AccountRiskDynProperty.h"

#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

QApplication& accountRiskApplication() { return test::testApplication(); }

// Keeps each reported value and error in order, so a test can tell a step that was refused (no
// value) from one that was taken.
class RecordingRiskOwner : public QObject, public LeftRightButtonNumericControlDelegate {
public:
    void numericControlValueChanged(LeftRightButtonNumericControl&, const Decimal& value) override {
        values.push_back(value);
    }
    void numericControlRightButtonToggled(bool) override {}
    void numericControlLeftButtonToggled(bool) override {}
    // A cleared error arrives as nullopt and is recorded like any other, which makes "cleared"
    // different from "never reported".
    void numericControlErrorChanged(const std::optional<QString>& text) override { errors.push_back(text); }

    std::vector<Decimal> values;
    std::vector<std::optional<QString>> errors;
};

// The smallest change comes as text and is parsed as a decimal, so 0.0001 is exact; the funds are
// a double, as the record holds them.
AssetAccount riskAssetAccount(double availableFunds, int precision, const char* minChange) {
    auto type = std::make_shared<AssetType>("EUR");
    type->precision = static_cast<std::int8_t>(precision);
    type->minChangeDN = dec(minChange);
    AssetAccount account;
    account.availableFunds = availableFunds;
    account.assetType = type;
    return account;
}

class AccountRiskControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is constructed, so this precedes
        // the control.
        accountRiskApplication();
        control = std::make_unique<AccountRiskControl>();
        control->resize(165, 22);
        control->setValueDelegate(&owner);
    }

    QString text() const { return control->leftRightButtonTextEdit->textEdit->text(); }

    // Declared before the control, so it is destroyed after it and the control's delegate stays
    // valid to the end.
    RecordingRiskOwner owner;
    std::unique_ptr<AccountRiskControl> control;
};

TEST_F(AccountRiskControlTest, OnlyTheRightButtonIsShownAsTheKindSwitch) {
    // isVisible is true only for a widget whose parents are shown too, so the button checks need
    // the control on screen.
    control->show();
    const LeftRighthButtonTextEdit& edit = *control->leftRightButtonTextEdit;
    EXPECT_EQ(control->accountRiskType, AccountRiskType::realValue);
    EXPECT_FALSE(edit.useLeftButton);
    EXPECT_FALSE(edit.leftBtn->isVisible());
    EXPECT_TRUE(edit.useRightButton);
    EXPECT_TRUE(edit.rightBtn->isVisible());
    EXPECT_EQ(edit.rightButtonWidth, 25);
    EXPECT_EQ(edit.rightButtonStyle, ButtonTextEditStyle::none);
    EXPECT_EQ(edit.rightBtn->width(), 25);
}

// A limit can be reached but not passed. From 99.99 a step of 0.01 gives 100.00 and is reported;
// from 100 the next step changes nothing and reports nothing. For amounts the cap is the available
// funds, 250.5 here, and without an asset account even 1000000 can still step up to 1000000.01.
TEST_F(AccountRiskControlTest, StepsStopAtTheInclusiveLimitsOfTheKind) {
    const AssetAccount funds = riskAssetAccount(250.5, 2, "0.01");
    struct Case {
        const char* name;
        AccountRiskType type;
        const AssetAccount* account;
        const char* start;
        bool up;
        const char* shown;
        std::vector<Decimal> reported;
    };
    const Case cases[] = {
        {"a percentage reaches 100",
         AccountRiskType::percentage,
         nullptr,
         "99.99",
         true,
         "100.00",
         {dec("100")}},
        {"a percentage stops at 100", AccountRiskType::percentage, nullptr, "100", true, "100.00", {}},
        {"a percentage stops at 0", AccountRiskType::percentage, nullptr, "0", false, "0.00", {}},
        {"a percentage reaches 0", AccountRiskType::percentage, nullptr, "0.01", false, "0.00", {dec("0")}},
        {"an amount reaches the available funds",
         AccountRiskType::realValue,
         &funds,
         "250.49",
         true,
         "250.50",
         {dec("250.5")}},
        {"an amount stops at the available funds",
         AccountRiskType::realValue,
         &funds,
         "250.5",
         true,
         "250.50",
         {}},
        {"an amount without asset account has no near cap",
         AccountRiskType::realValue,
         nullptr,
         "1000000",
         true,
         "1000000.01",
         {dec("1000000.01")}},
    };
    for (const Case& c : cases) {
        // One control and one owner serve all cases, so earlier reports must go before the next
        // step is judged.
        owner.values.clear();
        owner.errors.clear();
        // The kind has to be in place when configure works out the limits, and the start value is
        // shown last so that it is held under them.
        control->accountRiskType = c.type;
        control->configure(c.account);
        control->showValue(dec(c.start));
        c.up ? control->stepUp() : control->stepDown();
        EXPECT_EQ(text(), c.shown) << c.name;
        EXPECT_EQ(owner.values, c.reported) << c.name;
        // A step clears the error whether it was taken or not.
        ASSERT_FALSE(owner.errors.empty()) << c.name;
        // back() on an empty vector is undefined, which is why the check above it is an ASSERT and
        // not an EXPECT.
        EXPECT_EQ(owner.errors.back(), std::nullopt) << c.name;
    }
}

// Decimals affect only the text: 1.234 is shown as 1.23 at two decimals, yet the control's value
// remains 1.234. Without an asset account the text falls back to two decimals.
TEST_F(AccountRiskControlTest, AnAmountShowsTheAssetsDecimals) {
    const AssetAccount cents = riskAssetAccount(1000, 2, "0.01");
    const AssetAccount fine = riskAssetAccount(1000, 4, "0.0001");
    struct Case {
        const AssetAccount* account;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {&cents, "1.5", "1.50"},
        {&cents, "1.234", "1.23"},
        {&fine, "1.5", "1.5000"},
        {nullptr, "1.5", "1.50"},
    };
    for (const Case& c : cases) {
        control->configure(c.account);
        control->showValue(dec(c.value));
        EXPECT_EQ(text(), c.shown) << c.value;
        EXPECT_EQ(control->value, dec(c.value)) << c.value;
    }
    // The asset's smallest change is the step.
    control->configure(&fine);
    // With a smallest change of 0.0001, one step down from 1.5 gives 1.4999; a step of 0.01 would
    // give 1.49.
    control->showValue(dec("1.5"));
    control->stepDown();
    EXPECT_EQ(text(), "1.4999");
}

TEST_F(AccountRiskControlTest, SwitchingTheKindKeepsTheNumberUnderTheNewLimits) {
    // Funds of 40 lie below the 50 typed later, so the switch from percentage to amount has to cut
    // the number.
    const AssetAccount fine = riskAssetAccount(40, 4, "0.0001");
    control->accountRiskType = AccountRiskType::percentage;
    control->configure(&fine);
    control->showValue(dec("50"));
    EXPECT_EQ(text(), "50.00");

    control->accountRiskType = AccountRiskType::realValue;
    control->configure(&fine);
    EXPECT_EQ(control->maxValue, dec("40"));
    EXPECT_EQ(text(), "40.0000") << "the typed text is read again under the new cap";
    EXPECT_TRUE(owner.values.empty()) << "configure tells the owner nothing";

    const AssetAccount rich = riskAssetAccount(1000, 4, "0.0001");
    // The cap of 40 has replaced the typed number, so 50 is shown again; it is cut to 40 once more
    // until the richer account is configured.
    control->showValue(dec("50"));
    control->configure(&rich);
    EXPECT_EQ(text(), "50.0000");
    EXPECT_EQ(control->value, dec("50"));
    control->accountRiskType = AccountRiskType::percentage;
    control->configure(&rich);
    // A percentage keeps two decimals and a step of 0.01, although the asset itself has four
    // decimals.
    EXPECT_EQ(text(), "50.00");
    EXPECT_EQ(control->maxValue, dec("100"));
    EXPECT_EQ(control->step, dec("0.01"));
}

TEST_F(AccountRiskControlTest, TheRowsUnitButtonSwitchesTheEditorNotTheRow) {
    // Runs before any row is asked for its view, since the test needs that view to be an
    // AccountRiskControl.
    installAccountPropertyEditors();
    int toggles = 0;
    std::vector<Decimal> told;
    // The first callback counts unit switches and the second collects the values the row passes
    // on; both capture locals by reference, so the row must not call them after this test ends.
    auto row = std::make_shared<AccountRiskDynProperty>(
        dec("50"), AccountRiskType::percentage, riskAssetAccount(1000, 4, "0.0001"),
        "screen.positionSizing.accountRisk", std::nullopt, std::nullopt, PropertyType::accountRisk,
        [&toggles] { ++toggles; }, [&told](const Decimal& value) { told.push_back(value); });
    auto* editor = dynamic_cast<AccountRiskControl*>(row->presentationView());
    ASSERT_NE(editor, nullptr);
    QAbstractButton& unit = *editor->leftRightButtonTextEdit->rightBtn;
    EXPECT_EQ(unit.objectName(), "screen.positionSizing.accountRisk_rightBtn");
    EXPECT_EQ(unit.text(), "%");
    EXPECT_EQ(editor->leftRightButtonTextEdit->textEdit->text(), "50.00");

    // Only the unit changes: 50 % becomes 50 EUR, whereas half of the 1000 available would be 500.
    // The four decimals of the text and the next step, 50.0001, come from the asset.
    editor->rightButtonClicked();
    EXPECT_EQ(editor->accountRiskType, AccountRiskType::realValue);
    EXPECT_EQ(unit.text(), "EUR");
    EXPECT_EQ(editor->leftRightButtonTextEdit->textEdit->text(), "50.0000") << "the number is not converted";
    editor->stepUp();
    EXPECT_EQ(told, std::vector<Decimal>{dec("50.0001")});
    EXPECT_EQ(row->value(), dec("50.0001"));

    editor->rightButtonClicked();
    EXPECT_EQ(unit.text(), "%");
    // Each of the two clicks reaches the row's callback, even though the row's own kind stays as
    // it was.
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(row->accountRiskType, AccountRiskType::percentage)
        << "the row keeps the unit it was built with";

    // An amount of an account without asset type has no unit text.
    AssetAccount bare;
    bare.availableFunds = 10;
    auto amount = std::make_shared<AccountRiskDynProperty>(dec("1"), AccountRiskType::realValue, bare,
                                                           "screen.positionSizing.accountRisk", std::nullopt,
                                                           std::nullopt, PropertyType::accountRisk);
    auto* amountEditor = dynamic_cast<AccountRiskControl*>(amount->presentationView());
    ASSERT_NE(amountEditor, nullptr);
    EXPECT_EQ(amountEditor->leftRightButtonTextEdit->rightBtn->text(), "");
    // The cap needs only the available funds, so it holds even though the missing type leaves the
    // button without text.
    EXPECT_EQ(amountEditor->maxValue, dec("10"));
}

} // namespace
} // namespace quantelo
