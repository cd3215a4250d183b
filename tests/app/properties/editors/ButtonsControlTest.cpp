/*
 * Exercises a settings row with an optional help view on the left and a fixed-size button on the
 * right, along with the property that builds such a row and a text formatter. The control is made
 * directly to check names, layout and visibility, or obtained from the property's
 * presentationView() to check that clicks reach the property's callbacks. parametersRow() builds
 * the property and wires plain counters into it, and releaseLeftButton() produces the mouse event
 * that the help view reacts to. The last two tests need no editor: they look at what the property
 * encodes and at what the formatter accepts.
 */
#include "properties/editors/ButtonsControl.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/InfoView.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class ButtonsControlTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first QWidget is constructed, so it is obtained
    // here, ahead of each test body.
    void SetUp() override { test::testApplication(); }
};

// A null counter yields an empty std::function, which is how a row without callbacks is made. The
// lambdas keep the raw pointers, so the counters must outlive the property; the tests declare them
// first for that reason.
std::shared_ptr<ButtonsDynProperty> parametersRow(std::optional<std::string> tooltip, int* lefts = nullptr,
                                                  int* rights = nullptr) {
    return std::make_shared<ButtonsDynProperty>(
        "alort.title.parametrs", true, "", std::move(tooltip), std::nullopt, "alort.btn.orderEntry",
        EPropertyGroupID::general, EPropertySubGroupID::view,
        lefts ? std::function<void()>([lefts] { ++*lefts; }) : std::function<void()>(),
        rights ? std::function<void()>([rights] { ++*rights; }) : std::function<void()>());
}

// Only the release is sent, with no press before it, so the left view has to act on release alone.
// The held-buttons argument is NoButton because the left button is already up by then. sendEvent()
// delivers synchronously, so a counter can be checked right after the call.
void releaseLeftButton(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST_F(ButtonsControlTest, TheRowHugsTheRightEdgeAndNamesItsParts) {
    // Without a key only the suffixes remain as object names. The tooltip has no influence on the
    // names: the second case has none and still expects the same "_tooltip" name.
    struct Case {
        std::optional<std::string> key;
        std::optional<std::string> tooltip;
        const char* tooltipName;
        const char* rightName;
    };
    const Case cases[] = {
        {"alort.title.parametrs", "Set the price", "alort.title.parametrs_tooltip",
         "alort.title.parametrs_right"},
        {"alort.title.parametrs", std::nullopt, "alort.title.parametrs_tooltip",
         "alort.title.parametrs_right"},
        {std::nullopt, std::nullopt, "_tooltip", "_right"},
    };
    for (const Case& c : cases) {
        ButtonsControl control(c.key ? std::optional<QString>(QString::fromStdString(*c.key)) : std::nullopt,
                               c.tooltip ? std::optional<QString>(QString::fromStdString(*c.tooltip))
                                         : std::nullopt,
                               std::nullopt, QStringLiteral("alort.btn.orderEntry"));
        control.resize(300, 22);
        control.show();
        // Lets pending layout work run, so the geometry read below belongs to the 300-wide row.
        QCoreApplication::processEvents();
        EXPECT_EQ(control.leftInfoView()->objectName().toStdString(), c.tooltipName);
        EXPECT_EQ(control.rightButton()->objectName().toStdString(), c.rightName);
        // QRect::right() is left + width - 1, so the last pixel of a 300-wide row is 299. With the
        // button 115 wide, its left edge is at 185.
        EXPECT_EQ(control.rightButton()->geometry().right(), 299);
        EXPECT_EQ(control.rightButton()->size(), QSize(115, 20));
        // isVisible() also depends on the parent being shown, so this check relies on the show()
        // above. Without a tooltip the view still exists and has its name, but stays hidden.
        EXPECT_EQ(control.leftInfoView()->isVisible(), c.tooltip.has_value());
        if (c.tooltip) {
            EXPECT_EQ(control.leftInfoView()->infoViewText.toStdString(), *c.tooltip);
            EXPECT_LT(control.leftInfoView()->geometry().right(), control.rightButton()->x());
        }
    }
}

TEST_F(ButtonsControlTest, ClicksRunTheRowsCallbacksWhenThereAreAny) {
    int lefts = 0;
    int rights = 0;
    auto property = parametersRow("Help", &lefts, &rights);
    auto* control = dynamic_cast<ButtonsControl*>(property->presentationView());
    // The editor is reached through a base pointer, and a failed cast must end the test here,
    // before the pointer is used.
    ASSERT_NE(control, nullptr);
    control->resize(300, 22);
    control->show();
    control->rightButton()->click();
    releaseLeftButton(*control->leftInfoView());
    EXPECT_EQ(rights, 1);
    EXPECT_EQ(lefts, 1);

    // Without callbacks a click does nothing; without a delegate, neither.
    auto bare = parametersRow(std::nullopt);
    auto* bareControl = dynamic_cast<ButtonsControl*>(bare->presentationView());
    ASSERT_NE(bareControl, nullptr);
    // Both handlers are called directly on a row whose two std::functions are empty. Invoking an
    // empty std::function throws std::bad_function_call, so they must be tested before use.
    bareControl->rightClick();
    bareControl->leftClick();
    ButtonsControl alone(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    alone.rightClick();
    EXPECT_EQ(rights, 1);
}

TEST_F(ButtonsControlTest, TheRowStoresItsBaseKeysOnly) {
    int rights = 0;
    auto property = parametersRow("Help", nullptr, &rights);
    nlohmann::json out;
    property->encode(out);
    // The whole object is compared, so an extra key would fail as well: the tooltip, the button's
    // caption and the subgroup must stay out of the record. The 0 is the stored value of
    // EPropertyGroupID::general.
    EXPECT_EQ(out, (nlohmann::json{{"key", "alort.title.parametrs"}, {"groupID", 0}}));
    EXPECT_EQ(property->title, property->label());

    ButtonsDynProperty unlabelled("alort.title.parametrs", false, "", std::nullopt, std::nullopt,
                                  std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::view);
    // With false as the second argument both label and title are empty strings, even though a key
    // is given.
    EXPECT_EQ(unlabelled.label(), std::string());
    EXPECT_EQ(unlabelled.title, std::string());
}

TEST_F(ButtonsControlTest, TheFormatterAdmitsFewerCharactersThanItsLimit) {
    // The limit is exclusive: with 3, "ab" is accepted and "abc", exactly three long, is already
    // Invalid rather than Intermediate.
    TextFieldValueFormatter formatter(std::nullopt, 3);
    struct Case {
        QString text;
        QValidator::State state;
    };
    const Case cases[] = {{QString(), QValidator::Acceptable},
                          {QStringLiteral("ab"), QValidator::Acceptable},
                          {QStringLiteral("abc"), QValidator::Invalid},
                          {QStringLiteral("abcd"), QValidator::Invalid}};
    // Copied on purpose: QValidator::validate() takes its text by non-const reference, and the
    // elements of cases are const.
    for (Case c : cases) {
        int pos = 0;
        EXPECT_EQ(formatter.validate(c.text, pos), c.state) << c.text.toStdString();
    }
    // A number is not turned into text, although QVariant itself could convert 42 to "42"; the
    // result is an empty optional.
    EXPECT_EQ(TextFieldValueFormatter::stringForObjectValue(QVariant(42)), std::nullopt);
    EXPECT_EQ(TextFieldValueFormatter::stringForObjectValue(QVariant(QStringLiteral("x"))),
              QStringLiteral("x"));
    EXPECT_EQ(TextFieldValueFormatter::objectValueForString(QStringLiteral("y")).toString(),
              QStringLiteral("y"));
}

} // namespace
} // namespace quantelo
