/*
 * Exercises four small property editors by clicking their inner Qt widgets or calling their
 * handlers, then checks what reaches the delegate. One recorder implements all three delegate
 * interfaces and keeps every report, so the tests compare whole sequences and not just the last
 * state. The label control reports to no delegate here; its test renders the widget to an image
 * and searches it for the colour of the line.
 */
#include "properties/editors/AligmentControl.h"
#include "properties/editors/BoolControl.h"
#include "properties/editors/LabelControl.h"
#include "properties/editors/PopUpControl.h"

#include "controls/inputs/FocusNotification.h"
#include "support/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

QApplication& smallControlsApplication() { return test::testApplication(); }

// A control gets the plain address of this recorder, so each test declares the recorder first and
// the control, declared later, is destroyed before it.
struct RecordingControlDelegate final : BoolControlDelegate, PopUpControlDelegate, AligmentControlDelegate {
    void boolControlDidChange(BoolControl*, bool state) override { states.push_back(state); }
    void popUpControlDidSelect(PopUpControl&, int index) override { indexes.push_back(index); }
    void setAlignmentValue(Qt::Alignment alignment) override { alignments.push_back(alignment); }
    std::vector<bool> states;
    std::vector<int> indexes;
    std::vector<Qt::Alignment> alignments;
};

TEST(SmallControlsTest, BoolControlReportsTheStateAfterTheClickAndDisables) {
    smallControlsApplication();
    RecordingControlDelegate delegate;
    BoolControl control("Title", "unused", true, QRect(0, 0, 200, 22));
    control.delegate = &delegate;
    // The control starts as true, so the first click reports false and the second one true.
    control.button->click();
    control.button->click();
    EXPECT_EQ(delegate.states, (std::vector<bool>{false, true}));
    control.setIsEnabled(false);
    EXPECT_FALSE(control.button->isEnabled());
    EXPECT_EQ(control.button->text(), "Title");
}

TEST(SmallControlsTest, AligmentControlMapsSegmentsToAlignments) {
    smallControlsApplication();
    RecordingControlDelegate delegate;
    AligmentControl control(QRect(0, 0, 132, 22));
    control.delegate = &delegate;
    // Ids 0, 1 and 2 stand for left, centre and right.
    control.segmentControl->button(1)->click();
    control.segmentControl->button(2)->click();
    control.segmentControl->button(0)->click();
    // An id that matches no segment is still reported, as left; that is the fourth entry expected
    // below.
    control.segmentButtonClicked(-1); // nothing selected
    EXPECT_EQ(delegate.alignments,
              (std::vector<Qt::Alignment>{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft}));
    control.setIsEnabled(false);
    for (QAbstractButton* button : control.segmentControl->buttons()) {
        EXPECT_FALSE(button->isEnabled());
    }
}

TEST(SmallControlsTest, PopUpControlSelectsReportsAndMovesTheFocusOn) {
    smallControlsApplication();
    RecordingControlDelegate delegate;
    // Tooltips are looked up by title, and "second" has none on purpose. The first item is current
    // from the start, so its tooltip shows before anything is selected.
    PopUpControl control({"first", "second", "third"}, {{"first", "tip one"}, {"third", "tip three"}},
                         QRect(0, 0, 150, 22));
    control.delegate = &delegate;
    EXPECT_EQ(control.popUpButton->toolTip(), "tip one");

    // Selecting by code tells nobody; an index past the items changes nothing.
    control.selectIndex(2);
    // Valid indexes run from 0 to 2, so 3 is the first one past the end.
    control.selectIndex(3);
    EXPECT_EQ(control.popUpButton->currentIndex(), 2);
    EXPECT_EQ(control.popUpButton->toolTip(), "tip three");
    EXPECT_TRUE(delegate.indexes.empty());

    std::vector<const void*> focused;
    const auto center = std::make_shared<NotificationCenter>();
    control.setNotifications(center);
    const auto focus =
        observe(center, FocusNotification::focusNextView(),
                [&focused](const Notification& notification) { focused.push_back(notification.objectID); });
    control.popUpButton->setCurrentIndex(1);
    // The handler is called by hand to act as the user's choice. The log then holds a single 1, so
    // setCurrentIndex alone reported nothing.
    control.popUpButtonClicked();
    EXPECT_EQ(delegate.indexes, std::vector<int>{1});
    EXPECT_TRUE(control.popUpButton->toolTip().isEmpty()) << "a title without a tooltip shows none";
    EXPECT_TRUE(focused.empty()) << "the focus moves on later";
    QElapsedTimer waited;
    waited.start();
    // The notification arrives through the event loop, so events must be processed while waiting.
    // The 2000 ms limit turns a missing notification into a failed check instead of a hang.
    while (focused.empty() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(focused.size(), 1u);
    EXPECT_GE(waited.elapsed(), 150);
    // The cast goes through QWidget first because the identifier is the address of the widget's
    // QWidget part; with several base classes, a direct cast to void could give another address.
    EXPECT_EQ(focused.front(), static_cast<const void*>(static_cast<QWidget*>(control.popUpButton.data())));

    control.setIsEnabled(false);
    EXPECT_FALSE(control.popUpButton->isEnabled());
}

TEST(SmallControlsTest, LabelControlDrawsTheRuleAfterTheKeptCaptionWidth) {
    smallControlsApplication();
    // Renders the control and scans its middle row, row 11 for a height of 22, from the left for
    // the first pixel of exactly the line colour. Gives -1 when there is none.
    const auto ruleRow = [](LabelControl& control) {
        const QImage picture = control.grab().toImage();
        const int middle = static_cast<int>(std::round(control.height() / 2.0));
        int first = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, middle) == control.colorLine) {
                first = x;
                break;
            }
        }
        return first;
    };
    LabelControl empty(QRect(0, 0, 200, 22));
    empty.colorLine = QColor(255, 0, 0);
    EXPECT_EQ(ruleRow(empty), 10) << "an empty caption: only the rule, from the gap";
    EXPECT_EQ(empty.length, 0.0);

    LabelControl captioned(QRect(0, 0, 200, 22));
    captioned.colorLine = QColor(255, 0, 0);
    captioned.label = "Section";
    captioned.updateAttributedLabel();
    const int start = ruleRow(captioned);
    ASSERT_TRUE(captioned.length);
    EXPECT_GT(*captioned.length, 0);
    // The line starts 10 after the caption. The width can be fractional while a pixel column
    // cannot: a width of 42.6 puts the line at 52.6, hence the tolerance of 1.
    EXPECT_NEAR(start, *captioned.length + 10, 1.0);
    // The width is kept when the caption changes.
    const double kept = *captioned.length;
    captioned.label = "A much longer section caption";
    captioned.updateAttributedLabel();
    // Only the repaint matters here; without it the check below would not show that drawing the
    // longer caption leaves the width alone.
    ruleRow(captioned);
    EXPECT_EQ(captioned.length, kept);
}

} // namespace
} // namespace quantelo
