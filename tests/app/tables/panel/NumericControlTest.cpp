/*
 * Drives a numeric input control with synthetic keys, wheel turns and button clicks, and checks
 * its text, value, error and popover against what its owner is told. While a text is in error the
 * control keeps its last valid value but tells the owner a corrected one, and Return or Escape
 * then makes the correction real. The fixture installs the theme, number locale and input services
 * before it constructs the control, an order the control depends on. Further tests check the key
 * filter, partly through the control and partly on the formatter and text field alone.
 */
#include "../TableTestSupport.h"

#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "controls/inputs/NumericTextField.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "platform/BundleResources.h"
#include "support/DecimalLiteral.h"
#include "support/ScopedInstall.h"
#include "support/TestPaths.h"
#include "tables/cells/DecimalValueFormatter.h"
#include "tables/panel/NumericInputServices.h"
#include "theme/ColorManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// The locale is a parameter because the filter tests switch between a dot and a comma as the
// decimal separator.
class NumericControlLocale final : public FormattingSettings {
public:
    explicit NumericControlLocale(std::string locale) : locale_(std::move(locale)) {}
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
};

// Records what the control tells its owner.
class RecordingNumericOwner : public QObject, public LeftRightButtonNumericControlDelegate {
public:
    void numericControlValueChanged(LeftRightButtonNumericControl&, const Decimal& value) override {
        values.push_back(value);
    }
    void numericControlRightButtonToggled(bool checked) override { rightToggles.push_back(checked); }
    void numericControlLeftButtonToggled(bool checked) override { leftToggles.push_back(checked); }
    void numericControlErrorChanged(const std::optional<QString>& text) override { errors.push_back(text); }

    std::vector<Decimal> values;
    std::vector<bool> rightToggles;
    std::vector<bool> leftToggles;
    std::vector<std::optional<QString>> errors;
};

// Steps by its step, as the price and quantity controls do.
class SteppingControl : public LeftRightButtonNumericControl {
public:
    // Stepping goes through setValue, so the shown text follows the value. Neither method looks at
    // the minimum or maximum itself.
    void increment() override { setValue(value + step); }
    void decrement() override { setValue(value - step); }
};

// The members' declaration order is their construction order, and they are torn down in reverse.
// Moving one can leave the control without its theme, locale or services.
class NumericControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        control.setValueDelegate(&owner);
        control.resize(120, 24);
        window.resize(320, 60);
        // The control has to be a child before the window is shown, because show() brings up the
        // children along with it.
        control.setParent(&window);
        control.move(10, 18);
        window.show();
    }

    ScrollabelTextEdit& edit() { return *control.leftRightButtonTextEdit->textEdit; }

    // Types the text key by key, as the user does: the filter may refuse keys.
    void type(const QString& text) {
        // The key code is 0 and only the text is set, so each character is treated as input and
        // not as a command key. A refused character is simply dropped, and the next one is typed
        // after whatever is there.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit(), &press);
        }
    }
    void key(Qt::Key which) {
        // Both halves of the stroke are sent, so the helper works whether the control reacts to
        // the press or to the release.
        QKeyEvent press(QEvent::KeyPress, which, Qt::NoModifier);
        QApplication::sendEvent(&edit(), &press);
        QKeyEvent release(QEvent::KeyRelease, which, Qt::NoModifier);
        QApplication::sendEvent(&edit(), &release);
    }
    // A delta of 120 is one notch away from the user, -120 one notch towards them.
    void wheel(int delta) {
        const QPointF at(5, 5);
        QWheelEvent event(at, edit().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&edit(), &event);
    }
    // Builds the expected text from the same resource the control uses, so the tests don't depend
    // on the wording. The "%@" placeholder is replaced by the argument; for messages without one,
    // "" is passed.
    static QString message(const char* key, const char* argument) {
        return QString::fromStdString(localized(key)).replace(QStringLiteral("%@"), QLatin1String(argument));
    }

    QApplication& application = test::tablesApplication();
    // The palette's colours, as the launch applies them.
    struct LightTheme {
        // Wrapped in a member's constructor so that the colours are applied during member
        // construction, ahead of the control; SetUp would be too late.
        LightTheme() { ColorManager::applyTheme(ColorTheme::light); }
    } theme;
    ScopedInstall<FormattingSettings> numbers{std::make_shared<NumericControlLocale>("en_US")};
    NumericInputServices services;
    // Installed before the control is made: it takes its filter then.
    struct ServicesInstall {
        explicit ServicesInstall(NumericControlServices& services) {
            // Only the address is handed over, so the services object must outlive this guard. It
            // does, being declared just above it.
            NumericControlServices::install(&services);
        }
        ~ServicesInstall() { NumericControlServices::install(nullptr); }
    } servicesInstall{services};
    RecordingNumericOwner owner;
    QWidget window;
    // Declared last, so it is destroyed first, while the owner, services and window still exist. A
    // destroyed widget takes itself out of its parent, which keeps the window from deleting this
    // member a second time.
    SteppingControl control;
};

// The control and the popover beside it, as the user sees them.
void saveNumericPicture(QWidget& window, const InfoPopoverHandle* popover, const std::string& file) {
    const QImage base = window.grab().toImage();
    QImage picture = base;
    if (popover != nullptr && popover->window() != nullptr) {
        const QImage tip = popover->window()->grab().toImage();
        // The popover is a window of its own with a screen position, which has to be mapped into
        // the control window's coordinates before the two pictures can be joined.
        const QPoint at = window.mapFromGlobal(popover->window()->pos());
        // The canvas grows to the right and downwards just enough for the tip. With a base 320
        // wide and a tip 250 wide at x = 100, it becomes 350 wide.
        picture = QImage(std::max(base.width(), at.x() + tip.width()),
                         std::max(base.height(), at.y() + tip.height()), QImage::Format_ARGB32);
        // A QImage made from a size has uninitialised pixels, and the area beside the two pictures
        // is never painted over.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, base);
        painter.drawImage(at, tip);
    }
    const std::filesystem::path folder = test::artefactFolder("controls");
    picture.save(QString::fromStdString((folder / file).string()));
}

TEST_F(NumericControlTest, AValueAboveTheMaximumShowsItsErrorAndReturnCorrectsIt) {
    control.maxValue = dec("10");
    control.setValue(dec("5"));
    // Puts the cursor behind the "5" without selecting, so that the typed "0" makes 50 instead of
    // replacing or preceding the digit.
    edit().end(false);
    type(QStringLiteral("0")); // 50

    const QString error = message("UserControl.Numeric.ValueGreaterMax", "10");
    EXPECT_EQ(control.errorText, error);
    EXPECT_EQ(control.leftRightButtonTextEdit->errorText, error);
    ASSERT_NE(control.infoPopover(), nullptr);
    EXPECT_TRUE(control.infoPopover()->isShown());
    EXPECT_EQ(control.infoPopover()->text(), error);
    ASSERT_FALSE(owner.values.empty());
    // The owner hears the corrected 10 at once, while the control's own value stays at the last
    // valid 5 until the error is resolved.
    EXPECT_EQ(owner.values.back(), dec("10"));
    EXPECT_EQ(control.value, dec("5"));
    saveNumericPicture(window, control.infoPopover(), "numeric-control-error.png");

    // Emptied so that the comparison below proves Return reports the correction exactly once.
    owner.values.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(edit().text(), QStringLiteral("10"));
    EXPECT_EQ(control.value, dec("10"));
    EXPECT_EQ(owner.values, std::vector<Decimal>{dec("10")});
    EXPECT_EQ(control.infoPopover(), nullptr);
    EXPECT_FALSE(control.errorText);
    EXPECT_FALSE(control.leftRightButtonTextEdit->errorText);
    EXPECT_EQ(owner.errors.back(), std::nullopt);
}

// Each case sets what the owner hears against what the control keeps. An emptied text proposes 3
// for a minimum of 3 but 0 for a minimum of -3, and the value stays 4 both times. Off the step,
// 0.7 / 0.25 = 2.8 is cut to two steps, so 0.5 is proposed rather than the nearer 0.75.
TEST_F(NumericControlTest, EmptyTextProposesTheMinimumAndUncheckedStepsPass) {
    struct Case {
        const char* name;
        const char* minimum;
        bool checkStep;
        QString typed;
        std::optional<QString> error;
        Decimal heard;
        Decimal value;
    };
    const Case cases[] = {
        {"emptied, minimum 3", "3", true, QString(), message("UserControl.Numeric.ValueIsEmpty", ""),
         dec("3"), dec("4")},
        {"emptied, minimum -3", "-3", true, QString(), message("UserControl.Numeric.ValueIsEmpty", ""),
         dec("0"), dec("4")},
        {"off the step, checked", "0", true, QStringLiteral("0.7"),
         message("UserControl.Numeric.ValueNotMultiple", "0.25"), dec("0.5"), dec("0")}, // "0" was valid
        {"off the step, unchecked", "0", false, QStringLiteral("0.7"), std::nullopt, dec("0.7"), dec("0.7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.setMinValue(dec(c.minimum));
        control.step = dec("0.25");
        control.needCheckStep = c.checkStep;
        control.setValue(dec("4"));
        owner.values.clear();
        edit().clear();
        // Called directly so that the empty text is judged for certain: in the first two cases
        // type() gets no characters and sends no event.
        control.textChanged(QString());
        edit().selectAll();
        type(c.typed);
        EXPECT_EQ(control.errorText, c.error);
        ASSERT_FALSE(owner.values.empty());
        // Only the last report counts, because typing "0.7" goes through intermediate texts that
        // may be reported too.
        EXPECT_EQ(owner.values.back(), c.heard);
        EXPECT_EQ(control.value, c.value);
    }
}

// The list of heard values is never cleared here, so its being empty also shows that neither
// setValue nor setting the edit's text reports to the owner.
TEST_F(NumericControlTest, SilentValidationCorrectsWithoutTellingTheOwner) {
    control.maxValue = dec("10");
    control.setValue(dec("5"));
    edit().setText(QStringLiteral("40"));
    control.validateValue(true);
    EXPECT_EQ(control.value, dec("10"));
    EXPECT_EQ(edit().text(), QStringLiteral("10"));
    EXPECT_TRUE(owner.values.empty());
}

TEST_F(NumericControlTest, TheFilterTakesAMinusOnlyWhileTheMinimumIsBelowZero) {
    struct Case {
        const char* name;
        const char* minimum;
        QString typed;
        QString shown;
    };
    // The cases run in order on one control. The last repeats the third after a negative minimum
    // was in force, so the filter must drop the minus again and not only learn to take it. In
    // "1.2.3" just the second dot is refused, and the 3 still lands, giving "1.23".
    const Case cases[] = {
        {"letters", "0", QStringLiteral("1a2"), QStringLiteral("12")},
        {"two separators", "0", QStringLiteral("1.2.3"), QStringLiteral("1.23")},
        {"minus refused", "0", QStringLiteral("-4"), QStringLiteral("4")},
        {"minus taken", "-10", QStringLiteral("-4"), QStringLiteral("-4")},
        {"minus refused again", "0", QStringLiteral("-4"), QStringLiteral("4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.setMinValue(dec(c.minimum));
        edit().clear();
        type(c.typed);
        EXPECT_EQ(edit().text(), c.shown);
    }
}

TEST_F(NumericControlTest, TheFilterTakesTheSeparatorOfTheNumberLocale) {
    struct Case {
        const char* locale;
        bool negatives;
        QString text;
        QValidator::State state;
    };
    // Unfinished texts such as "", "12." and a lone "-" with negatives allowed are Acceptable, so
    // the user can type through them. Group separators are refused: "1,000" is invalid in en_US,
    // and "1.5" is invalid in de_DE, where the comma is the decimal separator.
    const std::vector<Case> cases{
        {"en_US", false, QStringLiteral("12"), QValidator::Acceptable},
        {"en_US", false, QStringLiteral("12."), QValidator::Acceptable},
        {"en_US", false, QStringLiteral(".5"), QValidator::Acceptable},
        {"en_US", false, QString(), QValidator::Acceptable},
        {"en_US", false, QStringLiteral("1.2.3"), QValidator::Invalid},
        {"en_US", false, QStringLiteral("-1"), QValidator::Invalid},
        {"en_US", false, QStringLiteral("-"), QValidator::Invalid},
        {"en_US", false, QStringLiteral("1,000"), QValidator::Invalid},
        {"en_US", false, QStringLiteral("1,5"), QValidator::Invalid},
        {"en_US", true, QStringLiteral("-"), QValidator::Acceptable},
        {"en_US", true, QStringLiteral("-0.25"), QValidator::Acceptable},
        {"en_US", true, QStringLiteral("--1"), QValidator::Invalid},
        {"de_DE", false, QStringLiteral("1,5"), QValidator::Acceptable},
        {"de_DE", false, QStringLiteral("1.5"), QValidator::Invalid},
        {"de_DE", true, QStringLiteral("-1,5"), QValidator::Acceptable},
        {"de_DE", true, QStringLiteral("--1"), QValidator::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.negatives ? " with negatives: " : ": ") +
                     c.text.toStdString());
        // Installed before the formatter is constructed, since that is when the formatter takes
        // its separator.
        ScopedInstall<FormattingSettings> locale(std::make_shared<NumericControlLocale>(c.locale));
        DecimalValueFormatter formatter;
        formatter.setAllowsNegativeValues(c.negatives);
        // validate takes its text and position by non-const reference, so it needs a copy of the
        // constant case text.
        QString text = c.text;
        int position = 0;
        EXPECT_EQ(formatter.validate(text, position), c.state);
    }
}

TEST_F(NumericControlTest, TheFilterRebuildsOnlyWhenNegativesChange) {
    // An optional lets the formatter be built inside the en_US scope and live on after that locale
    // is gone.
    std::optional<DecimalValueFormatter> formatter;
    {
        ScopedInstall<FormattingSettings> locale(std::make_shared<NumericControlLocale>("en_US"));
        formatter.emplace();
    }
    ScopedInstall<FormattingSettings> locale(std::make_shared<NumericControlLocale>("de_DE"));
    const QString dotPattern = formatter->regexp()->pattern();
    // The same value again builds nothing: the pattern keeps the separator it was built with.
    formatter->setAllowsNegativeValues(false);
    EXPECT_EQ(formatter->regexp()->pattern(), dotPattern);
    // A real change rebuilds the pattern from the locale installed now, so the comma appears only
    // at this point.
    formatter->setAllowsNegativeValues(true);
    EXPECT_EQ(formatter->regexp()->pattern(), QStringLiteral("^-?\\d*\\,?\\d*$"));
    formatter->setAllowsNegativeValues(false);
    // Switching back doesn't bring the dot pattern back: this is another rebuild, again with the
    // comma.
    EXPECT_EQ(formatter->regexp()->pattern(), QStringLiteral("^\\d*\\,?\\d*$"));
}

TEST_F(NumericControlTest, TheNumericTextFieldTakesOnlyPositiveDecimals) {
    NumericTextField field;
    ASSERT_NE(field.decimalFilter(), nullptr);
    // Refused in turn are the minus, "a", the second dot and "x", which leaves "12.5".
    for (const QChar c : QStringLiteral("-1a2.5.x")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
    EXPECT_EQ(field.text(), QStringLiteral("12.5"));
}

TEST_F(NumericControlTest, ATextThatIsNoNumberKeepsTheLastValue) {
    control.setMinValue(dec("-10"));
    control.setValue(dec("3"));
    edit().clear();
    // The filter lets a lone minus through because the minimum is below zero, but it is no number
    // yet. The control reports it as below the minimum and keeps the 3.
    type(QStringLiteral("-"));
    EXPECT_EQ(control.errorText, message("UserControl.Numeric.ValueLessMin", "-10"));
    EXPECT_EQ(control.value, dec("3"));
    // Escape settles the error as Return does in the maximum test: the nearest allowed value, here
    // the minimum -10, replaces both the value and the text.
    key(Qt::Key_Escape);
    EXPECT_EQ(control.value, dec("-10"));
    EXPECT_EQ(edit().text(), QStringLiteral("-10"));
    EXPECT_FALSE(control.errorText);
}

TEST_F(NumericControlTest, ArrowKeysAndTheWheelStepWhileTheEditIsEnabled) {
    control.step = dec("0.5");
    control.setValue(dec("2"));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(control.value, dec("3"));
    key(Qt::Key_Down);
    EXPECT_EQ(control.value, dec("2.5"));
    wheel(120);
    EXPECT_EQ(control.value, dec("3"));
    // Two notches down from 3 at 0.5 each give 2, shown as "2" without trailing zeros.
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(control.value, dec("2"));
    EXPECT_EQ(edit().text(), QStringLiteral("2"));

    control.setTextEditDisabled(true);
    // The event still reaches the disabled edit's handler through sendEvent or is dropped by it;
    // either way the value must not move.
    wheel(120);
    EXPECT_EQ(control.value, dec("2"));
}

TEST_F(NumericControlTest, TheLeftButtonSwitchesTheValueOffAndOn) {
    control.maxValue = dec("10");
    control.setTextEditDisabled(false);
    edit().selectAll();
    type(QStringLiteral("50"));
    // The error has to exist first, or its disappearance after the switch-off would prove nothing.
    ASSERT_TRUE(control.errorText);

    control.leftRightButtonTextEdit->leftBtn->click(); // checked -> unchecked
    EXPECT_EQ(owner.leftToggles, std::vector<bool>{false});
    EXPECT_FALSE(edit().isEnabled());
    EXPECT_TRUE(control.leftRightButtonTextEdit->rightButtonDisabled);
    // Switching off hides the error and popover without correcting the text: the 50 stays in the
    // edit, which is why the same error returns once the control is switched on again.
    EXPECT_FALSE(control.errorText);
    EXPECT_EQ(control.infoPopover(), nullptr);
    saveNumericPicture(window, nullptr, "numeric-control-off.png");

    control.leftRightButtonTextEdit->rightBtn->click(); // disabled: not reported
    EXPECT_TRUE(owner.rightToggles.empty());

    control.leftRightButtonTextEdit->leftBtn->click(); // back on: the text is judged again
    EXPECT_EQ(owner.leftToggles, (std::vector<bool>{false, true}));
    EXPECT_TRUE(edit().isEnabled());
    EXPECT_EQ(control.errorText, message("UserControl.Numeric.ValueGreaterMax", "10"));

    // The same click that was swallowed while the control was off is now reported, and only once.
    control.leftRightButtonTextEdit->rightBtn->click();
    EXPECT_EQ(owner.rightToggles, std::vector<bool>{true});
}

} // namespace
} // namespace quantelo
