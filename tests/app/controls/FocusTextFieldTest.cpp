/*
 * Tests two kinds of line edit that tell a delegate about focus. The first also keeps a state of
 * normal, focused, error or disabled, which decides the colour of its frame; a chain of steps
 * moves it through these states and compares a painted pixel each time. Its frame and text
 * rectangles are checked by numbers. The second kind reports a click as gained focus even when its
 * focus policy turns the focus away.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/FocusDetectFieldControl.h"
#include "controls/inputs/FocusTextField.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Records the callbacks by name, in the order they arrive.
class FocusFieldOwner : public QObject, public FocusTextFieldDelegate {
public:
    void focusTextFieldDidActivate() override { calls.push_back("activate"); }
    void focusTextFieldDidEndEditing() override { calls.push_back("end"); }
    void focusTextFieldTextDidChange() override { calls.push_back("change"); }
    std::vector<std::string> calls;
};

class FocusTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::controlsApplication();
        auto* layout = new QVBoxLayout(&window);
        field = new FocusTextField;
        // A second field gives the focus somewhere to go, so that the first one can end its
        // editing.
        other = new FocusTextField;
        // The fixed size is relied on by the pixel at column 80 and by the frame rectangle checked
        // further down.
        field->setFixedSize(160, 26);
        field->setFocusDelegate(&owner);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }

    // Comes before the window member, because a QWidget can't be constructed without the
    // application.
    QApplication& application = test::controlsApplication();
    QWidget window;
    FocusTextField* field = nullptr;
    FocusTextField* other = nullptr;
    FocusFieldOwner owner;
};

TEST_F(FocusTextFieldTest, StateFollowsFocusTypingAndEnabling) {
    using S = FocusTextFieldState;
    struct Step {
        const char* what;
        std::function<void()> act;
        S expected;
    };
    // The steps form one chain, and each starts from the state the one before left behind, so
    // their order matters. Typing clears an error back to focused, Return keeps the focus, and
    // enabling again leads to normal, not to the focused state held before.
    const std::vector<Step> steps{
        {"focus", [&] { field->setFocus(Qt::MouseFocusReason); }, S::focused},
        {"owner marks an error", [&] { field->setState(S::error); }, S::error},
        {"typing after the error", [&] { QTest::keyClick(field, Qt::Key_A); }, S::focused},
        {"Return", [&] { QTest::keyClick(field, Qt::Key_Return); }, S::focused},
        {"Tab", [&] { other->setFocus(Qt::TabFocusReason); }, S::normal},
        {"focus again", [&] { field->setFocus(Qt::MouseFocusReason); }, S::focused},
        {"disable while focused", [&] { field->setFieldEnabled(false); }, S::disabled},
        {"enable", [&] { field->setFieldEnabled(true); }, S::normal},
    };
    for (const Step& step : steps) {
        step.act();
        // Lets pending focus and paint events run before the state is compared.
        QApplication::processEvents();
        EXPECT_EQ(field->state(), step.expected) << step.what;
        const QImage picture = field->grab().toImage();
        // Column 80 of row 0 is the middle of the top edge on a field 160 wide, away from the
        // corners, so it shows the frame's colour.
        EXPECT_EQ(picture.pixelColor(80, 0).rgb(), field->frameColor().rgb()) << step.what;
    }
    // The last step went from disabled to normal.
    EXPECT_EQ(field->previousState(), S::disabled);
    EXPECT_EQ(owner.calls.front(), "activate");
    EXPECT_NE(std::find(owner.calls.begin(), owner.calls.end(), "change"), owner.calls.end());
    EXPECT_NE(std::find(owner.calls.begin(), owner.calls.end(), "end"), owner.calls.end());

    // The four looks, for the record.
    for (const auto& [state, name] : std::vector<std::pair<S, std::string>>{{S::normal, "normal"},
                                                                            {S::focused, "focused"},
                                                                            {S::error, "error"},
                                                                            {S::disabled, "disabled"}}) {
        // Set directly, without moving the focus or disabling the field, since just the look is
        // wanted.
        field->setState(state);
        test::savePicture(*field, "focus-field-" + name + ".png");
    }
}

TEST_F(FocusTextFieldTest, FrameAndTextGeometry) {
    field->borderWidth = 2;
    field->setState(FocusTextFieldState::normal);
    // The rectangle is moved in by half the border on each side: with a width of 2 the 160 by 26
    // field gives 158 by 24 from (1, 1). A line of that width drawn along it reaches exactly to
    // the field's edge.
    EXPECT_EQ(field->frameRect(), QRectF(1, 1, 158, 24));

    const QFont font = field->font();
    const double h = QFontMetricsF(font).height();
    const QRectF low(0, 0, 100, h - 2);
    EXPECT_EQ(FocusTextField::centredRect(low, font, 3), low) << "lower than the font: unpadded";
    // Ten units higher than the font leaves 5 above and 5 below a centred line, and the padding of
    // 3 turns a width of 100 into 3 to 97. With a font height of 16 the line lies between 5 and
    // 21. The limits on top and bottom allow a taller result but not one that cuts the text.
    const QRectF tall = FocusTextField::centredRect(QRectF(0, 0, 100, h + 10), font, 3);
    EXPECT_EQ(tall.left(), 3);
    EXPECT_EQ(tall.right(), 97);
    EXPECT_LE(tall.top(), 5);
    EXPECT_GE(tall.bottom(), h + 5);
}

class DetectOwner : public QObject, public FocusDetectFieldDelegate {
public:
    void fieldDidGainFocus(QLineEdit&) override { ++gained; }
    void fieldDidLoseFocus(QLineEdit&) override { ++lost; }
    int gained = 0;
    int lost = 0;
};

TEST_F(FocusTextFieldTest, DetectFieldReportsFocusEvenWhenRefused) {
    DetectOwner detectOwner;
    auto* detect = new FocusDetectFieldControl(&window);
    // Placed by hand, as this field is not part of the window's layout.
    detect->setGeometry(0, 60, 100, 22);
    detect->setFocusDelegate(&detectOwner);
    detect->show();
    detect->setFocusPolicy(Qt::NoFocus);
    QTest::mouseClick(detect, Qt::LeftButton);
    // Gained counts the click and not the actual focus, which the next line shows to be elsewhere.
    EXPECT_EQ(detectOwner.gained, 1);
    EXPECT_NE(QApplication::focusWidget(), detect);

    detect->setFocusPolicy(Qt::StrongFocus);
    detect->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Taking the focus for real adds one to the refused click.
    EXPECT_EQ(detectOwner.gained, 2);
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // One loss against two gains: the refused click was not followed by a report of lost focus.
    EXPECT_EQ(detectOwner.lost, 1);
}

} // namespace
} // namespace quantelo
