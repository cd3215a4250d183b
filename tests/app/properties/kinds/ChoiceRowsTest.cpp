/*
 * Checks the rows that offer a choice: integer pop-ups, positional pop-ups, the order type pop-up
 * with its icon, and the two-option radio box. A row is built with a callback, its editor is
 * fetched with presentationView(), and a pick is made in the inner widget. The tests separate a
 * user's pick, which is applied and logged, from a value set in code, which moves the editor
 * without being logged. Stored forms go through DynPropertyEncoder and back. Settings that shape
 * the editor, such as hidden items or the icon flag, are set before the editor is fetched.
 */
#include "properties/editors/PopUpControl.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QListView>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

QApplication& choiceRowsApplication() { return test::testApplication(); }

// The values differ from the positions, so a test can tell which of the two a row hands on: the
// third item is position 2 but value 20.
std::vector<IntPopUpDynProperty::Item> fiveTenTwenty() { return {{5, "five"}, {10, "ten"}, {20, "twenty"}}; }

// Collects what rows report. GoogleTest creates a new fixture object for each test, so both
// records start empty.
class ChoiceRowsTest : public ::testing::Test {
protected:
    void SetUp() override { choiceRowsApplication(); }

    // Builds either kind of integer pop-up with the same key and recorders. The lambdas capture
    // the fixture, so a row must not report after its test has ended.
    template <typename Row>
    std::shared_ptr<Row> popUp(std::vector<IntPopUpDynProperty::Item> items, int value) {
        auto row = std::make_shared<Row>(std::move(items), value,
                                         DynProperty::Init{.key = "panel.newOrderEntry.typePanel"},
                                         [this](int chosen) { applied.push_back(chosen); });
        row->loggingClosure = [this](const std::any&) { ++logged; };
        return row;
    }

    // Shared by all rows made in one test, in call order. With several rows in play, look at the
    // last entry and not at the whole list.
    std::vector<int> applied;
    int logged = 0;
};

TEST_F(ChoiceRowsTest, TheIntegerPopUpShowsAndTakesItemValues) {
    auto row = popUp<IntPopUpDynProperty>(fiveTenTwenty(), 10);
    auto* control = dynamic_cast<PopUpControl*>(row->presentationView());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->popUpButton->count(), 3);
    EXPECT_EQ(control->popUpButton->currentIndex(), 1);
    EXPECT_EQ(control->popUpButton->objectName(), "panel.newOrderEntry.typePanel");
    EXPECT_TRUE(applied.empty()) << "building shows the value without applying it";

    // Moving the index does not count as a pick; popUpButtonClicked() reads the current index and
    // applies it. The pair stands for one choice by the user, and applied holds a single 20
    // afterwards.
    control->popUpButton->setCurrentIndex(2);
    control->popUpButtonClicked();
    EXPECT_EQ(row->value(), 20);
    EXPECT_EQ(applied, std::vector<int>{20});
    EXPECT_EQ(logged, 1);

    // A value set from outside moves the editor and logs nothing.
    EXPECT_TRUE(row->setValue(5));
    // Value 5 belongs to the first item, so the editor goes to position 0.
    EXPECT_EQ(control->popUpButton->currentIndex(), 0);
    EXPECT_EQ(logged, 1);

    // A stored value copied in while a restore runs builds no editor but
    // still reaches the callback.
    auto restoring = popUp<IntPopUpDynProperty>(fiveTenTwenty(), 5);
    restoring->copyingRightNow = true;
    // The source row is a temporary that lives until the end of this statement, long enough for
    // its value to be copied.
    restoring->copyValue(*popUp<IntPopUpDynProperty>(fiveTenTwenty(), 20));
    EXPECT_EQ(restoring->value(), 20);
    // Only the last entry is checked, because the earlier pick and setValue on the first row used
    // the same list.
    EXPECT_EQ(applied.back(), 20);
    // innerView() looks without building, while presentationView() would create the editor and
    // defeat the check.
    EXPECT_EQ(restoring->innerView(), nullptr);

    // A value no item has shows the first item; the value is kept as built.
    auto unmatched = popUp<IntPopUpDynProperty>(fiveTenTwenty(), 7);
    auto* first = dynamic_cast<PopUpControl*>(unmatched->presentationView());
    ASSERT_NE(first, nullptr);
    // The shown item and the stored value may disagree. Value 7 matches none of 5, 10 and 20, so
    // position 0 is shown, and showing it must not write 5 into the row.
    EXPECT_EQ(first->popUpButton->currentIndex(), 0);
    EXPECT_EQ(unmatched->value(), 7);
}

// Here the value is the position itself: 2 selects "C", the third of three items.
TEST_F(ChoiceRowsTest, ThePlainPopUpTakesPositions) {
    auto row =
        std::make_shared<PopUpDynProperty>(std::vector<std::string>{"A", "B", "C"}, 2,
                                           DynProperty::Init{.key = "general.settings.trading.OrderType"},
                                           [this](int chosen) { applied.push_back(chosen); });
    row->loggingClosure = [this](const std::any&) { ++logged; };
    auto* control = dynamic_cast<PopUpControl*>(row->presentationView());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->popUpButton->currentText(), "C");

    control->popUpButton->setCurrentIndex(0);
    control->popUpButtonClicked();
    EXPECT_EQ(row->value(), 0);
    EXPECT_EQ(applied, std::vector<int>{0});
    EXPECT_EQ(logged, 1);

    EXPECT_TRUE(row->setValue(1));
    EXPECT_EQ(control->popUpButton->currentIndex(), 1);
    // Three items allow positions 0 to 2, so 3 is refused with false and the editor stays where it
    // was.
    EXPECT_FALSE(row->setValue(3));
    EXPECT_EQ(control->popUpButton->currentIndex(), 1);
    EXPECT_EQ(logged, 1);
}

TEST_F(ChoiceRowsTest, HiddenItemsAreNotOfferedAndKeepTheirIndexes) {
    auto row =
        std::make_shared<PopUpDynProperty>(std::vector<std::string>{"none", "price", "percent", "both"}, 2,
                                           DynProperty::Init{.key = "property.fibFormat"});
    // Set before the editor is fetched, so that the list is built with these rows hidden.
    row->hiddenItems = {1, 3};
    auto* control = dynamic_cast<PopUpControl*>(row->presentationView());
    ASSERT_NE(control, nullptr);
    // Hiding is a property of the combo box's list view, not of its items, so the rows are
    // examined there. The items stay in the box and keep their positions.
    auto* list = qobject_cast<QListView*>(control->popUpButton->view());
    ASSERT_NE(list, nullptr);
    const std::vector<bool> hidden{list->isRowHidden(0), list->isRowHidden(1), list->isRowHidden(2),
                                   list->isRowHidden(3)};
    EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, true}));
    // Position 2 still means "percent". Had "price" been removed instead of hidden, the same
    // stored 2 would point at "both".
    EXPECT_EQ(control->popUpButton->currentText(), "percent");
}

TEST_F(ChoiceRowsTest, TheOrderTypeIconShowsOnlyAtStopLimitInsteadOfStop) {
    auto row = popUp<OrderTypeDynProperty>({{3, "limit"}, {100, "stop limit instead"}}, 3);
    // The flag must be set before the editor is built; a row without it gets no icon at all, as
    // the last row of this kind below shows.
    row->marksStopLimitInsteadStop = true;
    auto* control = dynamic_cast<PopUpControl*>(row->presentationView());
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(row->infoView);
    // isHidden() is asked because the editor is never put on screen. isVisible() would be false in
    // that case even for an icon that is switched on.
    EXPECT_TRUE(row->infoView->isHidden());
    EXPECT_EQ(row->infoView->size(), QSize(16, 16));
    EXPECT_FALSE(row->infoView->toolTip().isEmpty());

    EXPECT_TRUE(row->setValue(100));
    EXPECT_FALSE(row->infoView->isHidden());
    const QComboBox& button = *control->popUpButton;
    // The icon sits 10 pixels after the end of the shown text, measured in the button's own font,
    // and 3 pixels from the top. Its place therefore depends on the current item.
    EXPECT_EQ(row->infoView->pos(),
              QPoint(button.fontMetrics().horizontalAdvance(button.currentText()) + 10, 3));

    EXPECT_TRUE(row->setValue(3));
    EXPECT_TRUE(row->infoView->isHidden());

    // Built at 100, the icon shows at once.
    auto atInfo = popUp<OrderTypeDynProperty>({{3, "limit"}, {100, "stop limit instead"}}, 100);
    atInfo->marksStopLimitInsteadStop = true;
    ASSERT_NE(atInfo->presentationView(), nullptr);
    EXPECT_FALSE(atInfo->infoView->isHidden());

    // A pop-up of other values (a leverage, an alert's choice) has no note,
    // at 100 or after it.
    auto other = popUp<OrderTypeDynProperty>({{50, "1:50"}, {100, "1:100"}}, 100);
    ASSERT_NE(other->presentationView(), nullptr);
    EXPECT_FALSE(other->infoView);
    // Moving to 50 and back to 100 covers the update path as well as the build: neither may create
    // an icon from the value alone.
    EXPECT_TRUE(other->setValue(50));
    EXPECT_TRUE(other->setValue(100));
    EXPECT_EQ(other->presentationView()->findChild<QLabel*>(QStringLiteral("infoView")), nullptr);

    // It stores as an integer pop-up but is not a class the value format reads.
    nlohmann::json stored = DynPropertyEncoder{row, {}}.toJson();
    EXPECT_EQ(stored["dynProperty"]["value"], 3);
    // Writing works but reading yields no property, so code that loads stored rows has to expect a
    // null dynProperty.
    EXPECT_EQ(DynPropertyEncoder::fromJson(stored).dynProperty, nullptr);
}

TEST_F(ChoiceRowsTest, TheTwoOptionBoxReportsEveryClick) {
    std::vector<bool> told;
    auto row = std::make_shared<DoubleRadioBoxProperty>(
        true, "property.scale", false, "", std::nullopt, "Linear", "Log", EPropertyGroupID::general,
        EPropertySubGroupID::view, [&told](bool left) { told.push_back(left); });
    // The title is present but empty, which differs from no title: an optional without a value
    // would not equal an empty string.
    EXPECT_EQ(row->title, std::string()) << "no caption without showLabel";
    QWidget* box = row->presentationView();
    ASSERT_NE(box, nullptr);
    auto* left = box->findChild<QRadioButton*>("property.scale_left");
    auto* right = box->findChild<QRadioButton*>("property.scale_right");
    ASSERT_TRUE(left != nullptr && right != nullptr);
    EXPECT_EQ(left->text(), "Linear");
    EXPECT_TRUE(left->isChecked());

    // A checked radio button stays checked when clicked again, so the second click changes nothing
    // but is still reported. The callback receives true for left, hence false twice.
    right->click();
    right->click();
    EXPECT_EQ(told, (std::vector<bool>{false, false})) << "a click of the chosen button is told again";
    EXPECT_FALSE(left->isChecked());
    EXPECT_TRUE(right->isChecked());
    EXPECT_FALSE(row->value());
}

TEST_F(ChoiceRowsTest, TheTwoOptionBoxStoresItsFlagAndRefusesAnythingElse) {
    auto row =
        std::make_shared<DoubleRadioBoxProperty>(true, "property.scale", true, "", std::nullopt, "L", "R");
    nlohmann::json stored = DynPropertyEncoder{row, {}}.toJson();
    EXPECT_EQ(stored["type"], "DoubleRadioBoxProperty");
    EXPECT_EQ(stored["dynProperty"]["value"], true);
    // Casting a null pointer gives null again, so the check below covers both a failed read and a
    // wrong class.
    auto read =
        std::dynamic_pointer_cast<DoubleRadioBoxProperty>(DynPropertyEncoder::fromJson(stored).dynProperty);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->value());

    // A stored value of another type is not read: the live row keeps its value.
    for (const nlohmann::json& wrong : {nlohmann::json("true"), nlohmann::json(1), nlohmann::json()}) {
        // Each round starts from the good form and changes only the value, so a refusal can come
        // from nothing else. The number 1 is refused as well: it is not converted to true.
        nlohmann::json bad = stored;
        bad["dynProperty"]["value"] = wrong;
        EXPECT_EQ(DynPropertyEncoder::fromJson(bad).dynProperty, nullptr) << wrong.dump();
    }

    std::vector<bool> told;
    auto live = std::make_shared<DoubleRadioBoxProperty>(
        false, "property.scale", true, "", std::nullopt, "L", "R", EPropertyGroupID::general,
        EPropertySubGroupID::view, [&told](bool left) { told.push_back(left); });
    // Copying from a row of the same class changes false to true and tells the callback once, as a
    // click would.
    live->copyValue(*read);
    EXPECT_TRUE(live->value());
    EXPECT_EQ(told, std::vector<bool>{true});
    // The source holds an integer, so there is no flag to take over; the count stays at 1 and the
    // callback is not called.
    live->copyValue(*std::make_shared<IntPopUpDynProperty>(fiveTenTwenty(), 5, DynProperty::Init{}));
    EXPECT_EQ(told.size(), 1U) << "a row of another class changes nothing";
}

} // namespace
} // namespace quantelo
