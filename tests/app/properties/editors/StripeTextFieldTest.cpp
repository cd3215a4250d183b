/*
 * Tests a numeric text field and its stepper by sending Qt key, wheel, mouse and focus events and
 * reading back the shown text, the value and the ordered log of delegate messages. Typing judges
 * the text, reports a proposed number and may raise an error popover; committing corrects the
 * number to the step and the limits and clears the error; stepping adds or subtracts the step
 * without correcting to the grid. The fixture installs the number locale and the popover services
 * before a field is built, since both are reached through global state and not passed in.
 */
#include "properties/editors/StripeTextField.h"

#include "controls/inputs/CustomStepper.h"
#include "controls/inputs/NumericControlServices.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "platform/BundleResources.h"
#include "support/DecimalLiteral.h"
#include "support/ScopedInstall.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

QApplication& stripeFieldApplication() { return test::testApplication(); }

// Fixed settings, so that the decimal mark in the expected texts depends on the identifier given
// here and not on the machine that runs the tests.
class StripeFieldLocale final : public FormattingSettings {
public:
    explicit StripeFieldLocale(std::string identifier = "en_US") : identifier_(std::move(identifier)) {}
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return identifier_; }

private:
    std::string identifier_;
};

// Shows no filter; records the popovers it is asked for.
class RecordingPopoverServices final : public NumericControlServices {
public:
    // Claims to be shown for as long as it exists. A null infoPopover() therefore means that the
    // field let its popover go, not that the popover closed by itself.
    class Handle final : public InfoPopoverHandle {
    public:
        explicit Handle(QString text) : text_(std::move(text)) {}
        bool isShown() const override { return true; }
        QString text() const override { return text_; }
        QWidget* window() const override { return nullptr; }

    private:
        QString text_;
    };

    // Without a filter the typed characters are not checked on their way in, so the tests see how
    // the field itself judges them.
    std::unique_ptr<DecimalInputFilter> makeDecimalValueFormatter(bool) override { return nullptr; }
    // The caller owns the handle and may drop it at any time, so the text is recorded separately
    // for the tests to read afterwards.
    std::unique_ptr<InfoPopoverHandle> showInfoPopover(QWidget&, const QString& text) override {
        shown.push_back(text);
        return std::make_unique<Handle>(text);
    }
    std::vector<QString> shown;
};

// Every message of the field, in order, as one line each.
class RecordingStripeFieldOwner final : public StripeTextFieldDelegate {
public:
    // Written as text, for example "value 9.5", so that one list can hold values and editing
    // messages in the order they came.
    void stripeTextFieldValueChanged(StripeTextField&, const Decimal& value) override {
        events.push_back("value " + value.description());
    }
    void stripeTextFieldDidEndEditing() override { events.emplace_back("end"); }
    void stripeTextFieldDidBeginEditing() override { events.emplace_back("begin"); }
    std::vector<std::string> events;
};

class StripeTextFieldTest : public ::testing::Test {
protected:
    StripeTextFieldTest() {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        NumericControlServices::install(&services);
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while services still exists.
    ~StripeTextFieldTest() override { NumericControlServices::install(nullptr); }

    // A field shown with the value, the limits and the step; the owner hears
    // from then on.
    std::unique_ptr<StripeTextField> makeField(const char* value, const char* minimum, const char* maximum,
                                               const char* step, bool negatives = false) {
        auto field =
            std::make_unique<StripeTextField>(KXColoringStyle::kxColoring, negatives, QRect(0, 0, 120, 22));
        // The limits and the step come before the value, because the text takes its decimals from
        // the step. The delegate comes last, which keeps this setup out of the log.
        field->minValue = dec(minimum);
        field->maxValue = dec(maximum);
        field->step = dec(step);
        field->setValue(dec(value));
        field->delegate = &owner;
        return field;
    }

    // Clears the field by code, which is not reported, then sends one key press for each
    // character. The key code is 0 because the character travels as the event's text. Every prefix
    // is judged on its own: "40" is seen first as "4", then as "40".
    static void type(StripeTextField& field, const QString& text) {
        field.numericField->clear();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field.numericField, &press);
        }
    }
    // Empties the field the way a user does, by selecting everything and pressing Backspace.
    // Unlike clear() in type(), this counts as an edit and is reported.
    static void erase(StripeTextField& field) {
        field.numericField->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field.numericField, &press);
    }
    // sendEvent delivers directly and returns once the event is handled, so the callers can check
    // the outcome at once without running the event loop.
    static void key(StripeTextField& field, Qt::Key which) {
        QKeyEvent press(QEvent::KeyPress, which, Qt::NoModifier);
        QApplication::sendEvent(field.numericField, &press);
        QKeyEvent release(QEvent::KeyRelease, which, Qt::NoModifier);
        QApplication::sendEvent(field.numericField, &release);
    }
    // Only the angle delta is set, the pixel delta is empty. Qt counts in eighths of a degree, so
    // 120 is one notch of a common mouse wheel.
    static void wheel(StripeTextField& field, int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, field.numericField->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(field.numericField, &event);
    }
    static void clickStepper(StripeTextField& field, bool upper) {
        CustomStepper& stepper = *field.stepper;
        // Aims 3 pixels inside the top or the bottom edge, which picks the up or the down half of
        // the stepper.
        const QPointF at(stepper.width() / 2.0, upper ? 3 : stepper.height() - 3);
        QMouseEvent press(QEvent::MouseButtonPress, at, stepper.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // No release follows: the tests expect the step to be taken by the press alone.
        QApplication::sendEvent(&stepper, &press);
    }
    // Sends the event straight to the inner field, so the test needs neither a shown window nor
    // real keyboard focus.
    static void loseFocus(StripeTextField& field) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field.numericField, &event);
    }
    // Builds the expected error from the localized text and puts the argument in place of each %@,
    // so the tests name a key and do not repeat the wording.
    static QString message(const char* key, const char* argument) {
        return QString::fromStdString(localized(key)).replace(QStringLiteral("%@"), QLatin1String(argument));
    }

    // Members are initialized in this order and before the constructor body: the application must
    // exist before widgets do, and the locale is in place before the first field is made.
    QApplication& application = stripeFieldApplication();
    ScopedInstall<FormattingSettings> numbers{std::make_shared<StripeFieldLocale>()};
    RecordingPopoverServices services;
    RecordingStripeFieldOwner owner;
};

TEST_F(StripeTextFieldTest, ShowsTheStepsDecimalsCutTowardZero) {
    struct Case {
        const char* value;
        const char* step;
        const char* shown;
    };
    // The step decides how many decimals are shown: 0.25 has two, so 3 reads "3.00"; 1 has none,
    // so 7.9 reads "7". The negative case tells cutting from rounding down, which would give
    // -2.35.
    for (const Case& c : {Case{"2.349", "0.01", "2.34"}, Case{"3", "0.25", "3.00"}, Case{"7.9", "1", "7"},
                          Case{"-2.349", "0.01", "-2.34"}}) {
        auto field = makeField("0", "-100", "100", c.step);
        field->setValue(dec(c.value));
        EXPECT_EQ(field->numericField->text(), c.shown) << c.value << " step " << c.step;
        // Only the text is cut: the value stays as given.
        EXPECT_EQ(field->value, dec(c.value));
    }
    // The fields already had their delegate when setValue ran, so a value set by code is not
    // reported.
    EXPECT_TRUE(owner.events.empty());
}

// What typing reports and proposes, and what committing the same text keeps.
TEST_F(StripeTextFieldTest, TypedTextIsJudgedThenCommittedOnTheGridInsideTheLimits) {
    // Each case gives the text, the limits, the step, whether the step is checked, the expected
    // error, the number proposed while typing and the number kept by the commit.
    struct Case {
        const char* text;
        const char* minimum;
        const char* maximum;
        const char* step;
        bool checkStep;
        std::optional<QString> error;
        const char* reportedWhileTyping; // nullptr: nothing
        const char* committed;
    };
    // Off the grid, typing proposes the multiple below while the commit takes the nearest one.
    // With step 5, both 7 and 8 propose 5, but 7 / 5 = 1.4 commits 5 and 8 / 5 = 1.6 commits 10.
    // The limits are judged before the step: 1 with minimum 4 breaks both rules and shows the
    // minimum's error.
    const Case cases[] = {
        {"12", "20", "100", "1", true, message("UserControl.Numeric.ValueLessMin", "20"), "20", "20"},
        {"7", "0", "100", "5", true, message("UserControl.Numeric.ValueNotMultiple", "5"), "5", "5"},
        {"8", "0", "100", "5", true, message("UserControl.Numeric.ValueNotMultiple", "5"), "5", "10"},
        // 1 snaps to 0, below the minimum; the minimum snaps to 5.
        {"1", "4", "100", "5", true, message("UserControl.Numeric.ValueLessMin", "4"), "4", "5"},
        // The minimum snaps to 5, still below it: one step more.
        {"1", "6", "100", "5", true, message("UserControl.Numeric.ValueLessMin", "6"), "6", "10"},
        {"250", "0", "100", "1", true, message("UserControl.Numeric.ValueGreaterMax", "100"), "100", "100"},
        {"0.75", "0", "10", "0.25", true, std::nullopt, "0.75", "0.75"},
        {"3.7", "0", "10", "1", false, std::nullopt, "3.7", "3.7"},
        // Outside the limits is clamped, whatever the sign of the maximum.
        {"5", "-10", "-1", "1", false, message("UserControl.Numeric.ValueGreaterMax", "-1"), "-1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.minimum + ".." + c.maximum + " step " + c.step);
        owner.events.clear();
        services.shown.clear();
        // 30 lies outside several of these ranges and is kept all the same, so setting a value by
        // code does not clamp it. It also differs from every committed number, so each correction
        // shows up as a change.
        auto field = makeField("30", c.minimum, c.maximum, c.step, true);
        field->needCheckStep = c.checkStep;
        // The whole text at once: each keystroke is judged the same way.
        field->numericField->setText(QString::fromLatin1(c.text));
        // setText by itself is not reported, so the handler is called by hand; exactly one event
        // is expected from the two lines together.
        field->textDidChange(QString::fromLatin1(c.text));
        EXPECT_EQ(field->errorText, c.error);
        EXPECT_EQ(field->infoPopover() != nullptr, c.error.has_value());
        EXPECT_EQ(field->numericField->isError(), c.error.has_value());
        if (c.error) {
            EXPECT_EQ(services.shown, (std::vector<QString>{*c.error}));
            // A wrong text keeps the value.
            EXPECT_EQ(field->value, dec("30"));
        }
        // The owner hears a number even when the text is wrong: the proposal is sent although the
        // field's own value stays at 30.
        EXPECT_EQ(owner.events, (std::vector<std::string>{std::string("value ") + c.reportedWhileTyping}));

        owner.events.clear();
        // A text that was accepted while typing is already the value, so its commit has nothing to
        // change. A refused one goes from 30 to the corrected number and is reported.
        field->commitText();
        EXPECT_EQ(field->value, dec(c.committed));
        EXPECT_FALSE(field->errorText.has_value());
        EXPECT_EQ(field->infoPopover(), nullptr);
        EXPECT_FALSE(field->numericField->isError());
        // Only a commit that changes the value reports it.
        EXPECT_EQ(owner.events, c.error ? std::vector<std::string>{std::string("value ") + c.committed}
                                        : std::vector<std::string>{});
    }
}

TEST_F(StripeTextFieldTest, AnEmptiedTextProposesAndCommitsTheMinimumOrZero) {
    struct Case {
        const char* minimum;
        const char* proposed;
        const char* committed;
    };
    // The number used is the larger of the minimum and zero: 3 gives 3, while -4 gives 0.
    for (const Case& c : {Case{"3", "3", "3"}, Case{"0", "0", "0"}, Case{"-4", "0", "0"}}) {
        SCOPED_TRACE(c.minimum);
        owner.events.clear();
        auto field = makeField("8", c.minimum, "100", "1", true);
        erase(*field);
        EXPECT_EQ(field->errorText, message("UserControl.Numeric.ValueIsEmpty", ""));
        EXPECT_EQ(owner.events, (std::vector<std::string>{std::string("value ") + c.proposed}));
        EXPECT_EQ(field->value, dec("8"));
        owner.events.clear();
        loseFocus(*field);
        // Losing the focus commits first and reports the end of editing second, so an owner that
        // acts on the end already has the final value.
        EXPECT_EQ(owner.events, (std::vector<std::string>{std::string("value ") + c.committed, "end"}));
        EXPECT_EQ(field->numericField->text(), c.committed);
    }
}

TEST_F(StripeTextFieldTest, ALoneMinusIsLeftAloneWhileNegativesAreAllowed) {
    auto field = makeField("4", "-10", "10", "1", true);
    type(*field, "-");
    EXPECT_TRUE(owner.events.empty());
    EXPECT_FALSE(field->errorText.has_value());
    // The minus is again passed over in silence and only the 3 completes a number, hence a single
    // event for two key presses.
    type(*field, "-3");
    EXPECT_EQ(owner.events, (std::vector<std::string>{"value -3"}));
    EXPECT_EQ(field->value, dec("-3"));
}

// In a locale whose decimal mark is a comma, the text a refused step puts back
// reads as the same number when Return commits it.
TEST_F(StripeTextFieldTest, ARefusedStepPutsBackTextThatReadsInTheNumberLocale) {
    // Replaces the fixture's en_US settings for this test and has to come before the field is
    // made.
    ScopedInstall<FormattingSettings> german{std::make_shared<StripeFieldLocale>("de_DE")};
    auto field = makeField("1.5", "0", "1.5", "0.1");
    // The value already sits at the maximum, so a step to 1.6 is refused and the text is written
    // anew. In German a dot is the grouping mark, so putting back "1.5" would not be sure to read
    // as one and a half.
    field->stepUp();
    EXPECT_EQ(field->numericField->text(), "1,5");
    key(*field, Qt::Key_Return);
    EXPECT_EQ(field->value, dec("1.5"));
    EXPECT_EQ(field->numericField->text(), "1,5");
    EXPECT_TRUE(owner.events.empty());
}

// The four ways to step, each up and down; a step past a limit is refused
// whole and puts the value's text back.
TEST_F(StripeTextFieldTest, ArrowsWheelAndStepperStepAndStopAtTheLimits) {
    using Step = void (*)(StripeTextField&, bool up);
    // The lambdas capture nothing, so they convert to plain function pointers and one loop can run
    // the same steps through each way.
    const std::pair<const char*, Step> ways[] = {
        {"arrow keys", [](StripeTextField& f, bool up) { key(f, up ? Qt::Key_Up : Qt::Key_Down); }},
        {"wheel", [](StripeTextField& f, bool up) { wheel(f, up ? 120 : -120); }},
        {"stepper", [](StripeTextField& f, bool up) { clickStepper(f, up); }},
        {"calls", [](StripeTextField& f, bool up) { up ? f.stepUp() : f.stepDown(); }},
    };
    for (const auto& [name, stepBy] : ways) {
        SCOPED_TRACE(name);
        owner.events.clear();
        // The value is off the whole numbers on purpose. It goes 8.5, 9.5, then 10.5 is refused,
        // then 8.5, 7.5, and 6.5 is refused: five steps, three reports.
        auto field = makeField("8.5", "7", "10", "1");
        stepBy(*field, true);
        EXPECT_EQ(field->value, dec("9.5"));
        // 10.5 is past the maximum: never cut short to 10.
        stepBy(*field, true);
        EXPECT_EQ(field->value, dec("9.5"));
        EXPECT_EQ(field->numericField->text(), "9.5");
        stepBy(*field, false);
        stepBy(*field, false);
        stepBy(*field, false); // 6.5 is below the minimum
        EXPECT_EQ(field->value, dec("7.5"));
        EXPECT_EQ(owner.events, (std::vector<std::string>{"value 9.5", "value 8.5", "value 7.5"}));
    }
}

TEST_F(StripeTextFieldTest, StepsStayOffTheGridAndClearAWrongText) {
    auto field = makeField("1.05", "0", "10", "0.1");
    field->stepUp();
    // The step is added to the value as it is: 1.05 + 0.1 = 1.15, not 1.1 or 1.2. Only the text is
    // cut to the step's single decimal.
    EXPECT_EQ(field->value, dec("1.15"));
    EXPECT_EQ(field->numericField->text(), "1.1");

    // After a refused keystroke a step starts from the last good value.
    field = makeField("4", "0", "10", "1");
    // The "4" is fine and leaves the value at 4; the "40" is past the maximum and is refused. The
    // step below therefore goes to 5 and does not start from 40 or 10.
    type(*field, "40");
    ASSERT_TRUE(field->errorText.has_value());
    owner.events.clear();
    field->stepUp();
    EXPECT_EQ(owner.events, (std::vector<std::string>{"value 5"}));
    EXPECT_EQ(field->numericField->text(), "5");
    EXPECT_FALSE(field->errorText.has_value());
    EXPECT_EQ(field->infoPopover(), nullptr);
}

TEST_F(StripeTextFieldTest, FocusReturnAndEscapeCommitAndEditingIsReported) {
    auto field = makeField("5", "0", "100", "5");
    QFocusEvent gain(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field->numericField, &gain);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"begin"}));
    // 12 is no multiple of 5, so the value does not follow it; losing the focus then commits the
    // nearest multiple, 10.
    type(*field, "12");
    owner.events.clear();
    loseFocus(*field);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"value 10", "end"}));

    // 23 / 5 = 4.6 gives 25 and 31 / 5 = 6.2 gives 30. Escape commits just as Return does and does
    // not bring the old value back. Neither key reports an end of editing.
    for (const auto& [commitKey, text, committed] :
         {std::tuple{Qt::Key_Return, "23", "25"}, std::tuple{Qt::Key_Escape, "31", "30"}}) {
        type(*field, text);
        owner.events.clear();
        key(*field, commitKey);
        EXPECT_EQ(owner.events, (std::vector<std::string>{std::string("value ") + committed})) << text;
        EXPECT_EQ(field->value, dec(committed));
    }
    // A commit that keeps the value reports nothing.
    owner.events.clear();
    field->commitText();
    EXPECT_TRUE(owner.events.empty());
    // Reports the current number even though nothing changed, in contrast to the commit just
    // before.
    field->forceTextDidChange();
    EXPECT_EQ(owner.events, (std::vector<std::string>{"value 30"}));

    field->setIsEnabled(false);
    EXPECT_FALSE(field->numericField->isEnabled());
    EXPECT_FALSE(field->stepper->isEnabled());
}

} // namespace
} // namespace quantelo
