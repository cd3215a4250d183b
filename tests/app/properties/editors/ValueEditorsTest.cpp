/*
 * Drives property rows through the editors they build. A test constructs a property, asks
 * presentationView() for its widget, casts that to the concrete control and then clicks, types or
 * moves focus in the inner widgets. The results are read back in three places: the value the
 * property stores, what the editor shows and the calls its callback recorded. Some controls are
 * also built directly, without a property. The application object has to exist before the first
 * widget, so it is requested at the start of each test.
 */
#include "controls/pickers/DatePickerControl.h"
#include "properties/editors/AligmentControl.h"
#include "properties/editors/BoolStripeControl.h"
#include "properties/editors/InfoDynPropertyControl.h"
#include "properties/editors/LabelControl.h"
#include "properties/editors/StripeTextField.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "support/TestApplication.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// Qt widgets cannot be constructed without a QApplication, so tests call this first and ignore the
// returned reference.
QApplication& valueEditorsApplication() { return test::testApplication(); }

// Midnight is fixed in UTC, so the expected dates do not shift with the time zone of the machine
// that runs the tests.
QDateTime utcDay(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc());
}

// sendEvent delivers synchronously and does not take ownership, so the event can live on the
// stack. No window has to be shown or active, which real focus changes would need.
void loseFocus(QWidget& widget) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&widget, &event);
}

// Typing only reports the date through the callback; losing focus decides what is stored. The
// three cases differ in where the settled date comes from.
TEST(ValueEditors, ADateFieldHandsOnWhatIsTypedAndSettlesOnFocusLoss) {
    valueEditorsApplication();
    const QDateTime built = utcDay(2027, 3, 1);
    const QDateTime typed = utcDay(2027, 3, 9);
    const QDateTime fromOwner = utcDay(2027, 4, 2);
    struct Case {
        const char* name;
        std::optional<QDateTime> resigned; // what updateAfterResignClosure answers; none: no closure
        bool withClosure;
        QDateTime settled;
    };
    const Case cases[] = {
        {"without a resign closure the built date comes back", std::nullopt, false, built},
        {"a resign closure that answers nothing keeps the value", std::nullopt, true, built},
        {"a date from the resign closure is stored and shown", fromOwner, true, fromOwner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QDateTime> told;
        // The callback captures told by reference, so told is declared before the property and is
        // fresh for each case.
        auto property = std::make_shared<DatePickerDynProperty>(
            built, false, "panel.newOrderEntry.tifGTD", "", std::nullopt,
            [&](const QDateTime& date) { told.push_back(date); });
        if (c.withClosure) {
            // The closure ignores the date it is offered and answers with the case's own value. An
            // empty answer therefore has to be told apart from having no closure at all, although
            // both settle on the built date.
            property->updateAfterResignClosure = [&](const QDateTime&) { return c.resigned; };
        }
        auto* control = qobject_cast<DatePickerControl*>(property->presentationView());
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->datePicker, nullptr);
        EXPECT_EQ(control->objectName(), "panel.newOrderEntry.tifGTD");
        EXPECT_EQ(control->dateValue(), built);
        control->setDateValue(typed); // the user types a date
        EXPECT_EQ(told, std::vector<QDateTime>{typed});
        EXPECT_EQ(property->value(), built) << "typing does not store";
        // The event goes to the inner date picker, the widget that holds the focus while a date is
        // typed, and not to the control around it.
        loseFocus(*control->datePicker);
        EXPECT_EQ(property->value(), c.settled);
        EXPECT_EQ(control->dateValue(), c.settled);
        // The callback hears the settled date too, even when it undoes the typing. Without a
        // closure it is told 9 March and then 1 March, so a listener that followed the typed date
        // is brought back.
        EXPECT_EQ(told, (std::vector<QDateTime>{typed, c.settled}));
    }
    // The day is read before and after the editor is built. If midnight UTC passes in between, the
    // minimum matches one of the two readings and the test does not fail by chance.
    const QDateTime before = DatePickerDynProperty::startOfCurrentUtcDay();
    auto earliest = std::make_shared<DatePickerDynProperty>(std::nullopt, true, "d", "");
    auto* control = qobject_cast<DatePickerControl*>(earliest->presentationView());
    ASSERT_NE(control, nullptr);
    const QDateTime after = DatePickerDynProperty::startOfCurrentUtcDay();
    EXPECT_TRUE(control->minimumDate() == before || control->minimumDate() == after)
        << "today in UTC, not local";
}

// Records the pairs a flag-with-number control reports.
struct RecordingStripeOwner : BoolStripeControlDelegate {
    // Kept in call order, flag first, so the tests can check both the number of reports and their
    // sequence.
    std::vector<std::pair<bool, std::int64_t>> pairs;
    void boolStripeValueDidChange(bool state, std::int64_t number) override {
        pairs.emplace_back(state, number);
    }
};

// The number field is enabled only while the box is on, except after an outside
// setIsEnabled(true). Each report carries both halves of the pair, whichever half changed.
TEST(ValueEditors, TheFlagWithNumberKeepsItsFieldInStepWithTheBox) {
    valueEditorsApplication();
    RecordingStripeOwner owner;
    BoolStripeControl control("Warn", "", false, 1, std::nullopt, QRect(0, 0, 200, 22));
    control.delegate = &owner;
    // Showing a pair reports nothing: the delegate is already set here, yet the recorded list
    // below begins with the first click.
    control.showPair(false, 3);
    EXPECT_FALSE(control.stripeControl->isEnabled()) << "built off";

    control.boolControl->click();
    EXPECT_TRUE(control.stripeControl->isEnabled());
    // Setting the text alone sends no report, so textDidChange is called by hand with the same
    // text. The single {true, 7} in the list below comes from that call.
    control.stripeControl->numericField->setText("7"); // typed while on
    control.stripeControl->textDidChange("7");
    control.boolControl->click();
    EXPECT_FALSE(control.stripeControl->isEnabled());
    // Click on gives {true, 3}, typing gives {true, 7}, click off gives {false, 7}. The number
    // survives switching off, so it is still there when the box is turned on again.
    EXPECT_EQ(owner.pairs, (std::vector<std::pair<bool, std::int64_t>>{{true, 3}, {true, 7}, {false, 7}}));

    control.setIsEnabled(true);
    EXPECT_TRUE(control.stripeControl->isEnabled()) << "enabling reaches the field whatever the box";
    // The box is off at this point although the field is enabled. The first click turns it on, the
    // second off, and the field follows it to disabled.
    control.boolControl->click();
    control.boolControl->click();
    EXPECT_FALSE(control.stripeControl->isEnabled()) << "the next click brings it back in step";

    // Without given limits the field accepts from zero up to the largest signed 64-bit number, the
    // type in which the number is reported.
    BoolStripeControl unbounded("n", "", true, std::nullopt, std::nullopt, QRect(0, 0, 200, 22));
    EXPECT_EQ(unbounded.stripeControl->minValue, Decimal::zero());
    EXPECT_EQ(unbounded.stripeControl->maxValue, Decimal::fromSigned(9223372036854775807LL));

    // The property hears a click twice, the last call with the final pair.
    std::vector<std::pair<bool, std::int64_t>> told;
    auto property = std::make_shared<BoolStripeDynProperty>(
        false, 3, 1, DynProperty::Init{.key = "warn", .label = "Warn"},
        [&](bool on, std::int64_t n) { told.emplace_back(on, n); });
    auto* editor = dynamic_cast<BoolStripeControl*>(property->presentationView());
    ASSERT_NE(editor, nullptr);
    // Both inner widgets are named from the property's key plus a suffix, so code that finds
    // widgets by name depends on the key and on these suffixes.
    EXPECT_EQ(editor->boolControl->objectName(), "warn_chB");
    EXPECT_EQ(editor->stripeControl->objectName(), "warn_numeric");
    EXPECT_EQ(editor->stripeControl->value, Decimal::fromSigned(3));
    editor->boolControl->click();
    // One click produces two equal calls, so a callback must not count calls or toggle something
    // on each of them.
    EXPECT_EQ(told, (std::vector<std::pair<bool, std::int64_t>>{{true, 3}, {true, 3}}));
    EXPECT_TRUE(property->boolValue());
}

// A number row stores what its field proposes while a wrong text stays as
// typed; leaving the field shows the stored value.
TEST(ValueEditors, ANumberRowKeepsAWrongTextWhileItsProposalIsStored) {
    valueEditorsApplication();
    std::vector<std::int64_t> periods;
    auto period = std::make_shared<IntDynProperty>(30, DynProperty::Init{.key = "period"},
                                                   [&](std::int64_t n) { periods.push_back(n); });
    // The limits are set before presentationView() is called, so they are in place when the editor
    // is built.
    period->minValue = 20;
    period->maxValue = 50;
    period->needRoundResult = true; // shows its stored value again after each report
    std::vector<std::string> amounts;
    // The last three numbers are the lower limit, the upper limit and the step. With a step of 0.5
    // the typed 2.7 lies off the grid and is stored as 2.5.
    auto amount = std::make_shared<DecimalNumberDynProperty>(
        Decimal::fromString("1.5"), DynProperty::Init{.key = "amount"}, Decimal(1), Decimal(10),
        Decimal::fromString("0.5"), [&](const Decimal& d) { amounts.push_back(d.description()); });
    // The rows hold plain pointers; the shared pointers period and amount above keep the
    // properties alive through the loop.
    struct Row {
        DynProperty* property;
        const char* typed;
        const char* shownAfterLeaving;
    };
    for (const Row& row : {Row{period.get(), "12", "20"}, Row{amount.get(), "2.7", "2.5"}}) {
        SCOPED_TRACE(row.typed);
        auto* field = qobject_cast<StripeTextField*>(row.property->presentationView());
        ASSERT_NE(field, nullptr);
        field->numericField->setText(row.typed);
        field->textDidChange(row.typed);
        // The field must not rewrite the text during typing. Someone heading for 125 passes
        // through 12, and replacing that with 20 would spoil the input.
        EXPECT_EQ(field->numericField->text(), row.typed);
        // The error marks the text as wrong even though a corrected value has already been
        // proposed.
        EXPECT_TRUE(field->errorText.has_value());
        // Leaving the field commits and replaces the text with the stored value: 12 lies below the
        // minimum of 20 and becomes 20.
        loseFocus(*field->numericField);
        EXPECT_EQ(field->numericField->text(), row.shownAfterLeaving);
    }
    // The proposal while typing, then the commit.
    EXPECT_EQ(periods, (std::vector<std::int64_t>{20, 20}));
    // Amounts are compared as text, which also pins how the decimal is written.
    EXPECT_EQ(amounts, (std::vector<std::string>{"2.5", "2.5"}));
}

TEST(ValueEditors, AnInfoRowPutsTheValueRightAfterItsCaption) {
    valueEditorsApplication();
    // The colour is set before the control exists, so it is in place whenever the control reads
    // it. The caption is expected to take it because setValues gets no caption colour.
    Colors::shared().setTextFieldTextColor(QColor(10, 20, 30));
    InfoDynPropertyControl control(QRect(0, 0, 180, 22));
    EXPECT_EQ(control.label1->x(), 0);
    // Before any values are set the 180 pixels are split 70 to 30: 126 for the caption and 54 for
    // the value.
    EXPECT_EQ(control.label2->x(), 126);
    EXPECT_EQ(control.label2->width(), 54);

    const QString longValue = "123 456 789.00 USD and a good deal more text than fits";
    control.setValues("Margin:", longValue, std::nullopt, QColor(Qt::red));
    // The caption's width depends on the font of the platform, so it is measured here and the
    // value's position is derived from it instead of a fixed number.
    const int caption = control.label1->width();
    EXPECT_GT(caption, 0);
    EXPECT_EQ(control.label2->x(), caption);
    // The value label takes what the caption leaves over, so the two widths always add up to the
    // control's 180 pixels.
    EXPECT_EQ(control.label2->width(), 180 - caption);
    // The tooltip carries the full text, since the label itself shows only the part that fits.
    EXPECT_EQ(control.label2->toolTip(), longValue);
    EXPECT_TRUE(control.label2->text().endsWith(QChar(0x2026))) << "cut at its end, not wrapped";
    EXPECT_FALSE(control.label2->wordWrap());
    EXPECT_EQ(control.label1->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    EXPECT_EQ(control.label2->palette().color(QPalette::WindowText), QColor(Qt::red));

    // The property's row names both labels after its key.
    auto info =
        std::make_shared<InfoDynProperty>("Margin:", std::nullopt, "12.50", std::nullopt, "info.margin", "");
    QWidget* editor = info->presentationView();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->findChild<QLabel*>("info.margin_label1"), nullptr);
    EXPECT_NE(editor->findChild<QLabel*>("info.margin_label2"), nullptr);
    // Colors::shared() outlives this test, so the test colour is replaced with an invalid one to
    // keep it from reaching editors built later in the same process.
    Colors::shared().setTextFieldTextColor(QColor());
}

// A heading shows its text, a line row is a view of its own, and the
// alignment switch shows the value and hands a picked segment back.
TEST(ValueEditors, HeadingsLinesAndTheAlignmentSwitchHaveEditors) {
    valueEditorsApplication();
    auto heading = std::make_shared<LabelDynProperty>("Trading", EPropertyGroupID::general,
                                                      EPropertySubGroupID::general);
    auto* control = dynamic_cast<LabelControl*>(heading->presentationView());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->label, QStringLiteral("Trading"));
    EXPECT_FALSE(heading->title.has_value()) << "no caption repeats the heading";

    auto line = std::make_shared<LineDynProperty>(EPropertyGroupID::general, EPropertySubGroupID::general);
    ASSERT_NE(line->presentationView(), nullptr);

    std::vector<TextAlignment> told;
    auto alignment = std::make_shared<AlignmentDynProperty>(
        TextAlignment::center, "property.ContentAlignment", std::nullopt, EPropertyGroupID::general,
        EPropertySubGroupID::general, [&told](TextAlignment value) { told.push_back(value); });
    auto* segments = dynamic_cast<AligmentControl*>(alignment->presentationView());
    ASSERT_NE(segments, nullptr);
    // The button ids follow the order left 0, center 1, right 2; the checks below rely on the same
    // numbers.
    EXPECT_EQ(segments->segmentControl->checkedId(), 1);
    segments->segmentControl->button(2)->click();
    EXPECT_EQ(alignment->value(), TextAlignment::right);
    EXPECT_EQ(told, std::vector<TextAlignment>{TextAlignment::right});
    // The other direction: a value set in code moves the checked segment of an editor that already
    // exists.
    alignment->setValue(TextAlignment::left);
    EXPECT_EQ(segments->segmentControl->checkedId(), 0);
}

} // namespace
} // namespace quantelo
