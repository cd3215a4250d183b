/*
 * Drives one row of three fixed-width fields through resizes, clicks and Escape keys, and checks
 * which fields sit in the row, which sit in the popover, and who their parent is. The fixture
 * shows the row once; each test then sets a width, and the split between row and popover follows
 * from it. Clicking the overflow button moves the left-out fields themselves into the popover, and
 * closing it has to hand them back. The popover goes away by a deferred delete, so a test flushes
 * those events before it expects the pointer to be null.
 */
#include "ControlsTestSupport.h"

#include "controls/views/OverflowRow.h"
#include "controls/views/TransientPopover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quantelo {
namespace {

// Three fields of 100, 60 and 40 in a row: 100 + 4 + 60 + 4 + 40 = 208 wide.
class OverflowRowTest : public ::testing::Test {
protected:
    OverflowRowTest() {
        for (int width : {100, 60, 40}) {
            auto* field = new QLineEdit();
            field->setFixedSize(width, 20);
            row_.addView(field);
            fields_.push_back(field);
        }
        row_.move(100, 100);
        // isVisible() is true only while the parents are shown too, so without this call the
        // fields would all count as hidden.
        row_.show();
    }

    // One flag per field, in the order they were added. A field inside an open popover is visible
    // as well, so the tests read this only while the popover is closed.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const QLineEdit* field : fields_) {
            out.push_back(field->isVisible());
        }
        return out;
    }

    // Declared before row_, as members are built in this order and a QWidget needs the
    // QApplication to exist first.
    QApplication& application_ = test::controlsApplication();
    OverflowRow row_;
    std::vector<QLineEdit*> fields_;
};

// The widths sit on both sides of each limit. With the button, two fields need 100 + 4 + 60 + 4 +
// 20 = 188 and one needs 100 + 4 + 20 = 124. So 207, one short of the full 208, already drops the
// 40 field, and 123 leaves the button alone.
TEST_F(OverflowRowTest, TheLastFieldsThatDoNotFitGoToTheOverflowWhole) {
    struct Case {
        int width;
        std::vector<bool> shown;
        bool overflow;
    };
    // Room for the button (20 and a gap of 4) once one does not fit.
    for (const Case& c : {Case{208, {true, true, true}, false}, Case{207, {true, true, false}, true},
                          Case{188, {true, true, false}, true}, Case{187, {true, false, false}, true},
                          Case{124, {true, false, false}, true}, Case{123, {false, false, false}, true},
                          Case{20, {false, false, false}, true}}) {
        SCOPED_TRACE(c.width);
        row_.resize(c.width, 24);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(row_.overflowButton()->isVisible(), c.overflow);
        const QRect button = row_.overflowButton()->geometry();
        EXPECT_LE(button.right(), c.width - 1);
        for (const QLineEdit* field : fields_) {
            if (field->isVisible()) {
                EXPECT_LE(field->geometry().right(), c.width - 1);
                EXPECT_EQ(field->width(), field->minimumWidth()) << "never narrower";
                EXPECT_FALSE(c.overflow && field->geometry().intersects(button));
            }
        }
        EXPECT_EQ(row_.overflowedViews().size(),
                  static_cast<std::size_t>(std::count(c.shown.begin(), c.shown.end(), false)));
    }
    EXPECT_EQ(row_.minimumSizeHint().width(), OverflowRow::buttonSide) << "holds its window no wider";
}

TEST_F(OverflowRowTest, ThePopoverOffersTheOverflowedFieldsAndGivesThemBack) {
    row_.resize(150, 24);
    ASSERT_EQ(shown(), (std::vector<bool>{true, false, false}));
    QTest::mouseClick(row_.overflowButton(), Qt::LeftButton);
    QPointer<TransientPopover> popover = row_.popover();
    ASSERT_TRUE(popover && popover->isVisible());
    for (QLineEdit* field : {fields_[1], fields_[2]}) {
        EXPECT_EQ(field->window(), popover.data());
        EXPECT_TRUE(field->isVisible());
    }
    // Typed into where it is offered.
    fields_[1]->setFocus();
    QTest::keyClicks(fields_[1], QStringLiteral("GBP"));
    EXPECT_EQ(fields_[1]->text(), QStringLiteral("GBP"));

    QTest::keyClick(popover.data(), Qt::Key_Escape);
    // No event loop runs here, so a deferred delete stays posted until it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull());
    EXPECT_EQ(fields_[1]->parentWidget(), &row_);
    EXPECT_EQ(fields_[1]->text(), QStringLiteral("GBP")) << "the field itself, not a copy";
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    // Wider again, the fields come back to the row; a field the owner does
    // not want stays away at any width.
    row_.setViewShown(fields_[0], false);
    row_.resize(400, 24);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(row_.overflowButton()->isVisible());
    // A field taken out by its owner leaves no gap: the 60 field starts at 0, and 60 + 4 + 40 =
    // 104 fits within 400.
    EXPECT_EQ(fields_[1]->x(), 0);
    row_.setViewShown(fields_[0], true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

// Escape closes the popover on top wherever the key is headed: on a real
// desktop a control clicked inside may leave the keys with the panel's
// window. A list opened inside it (a field's suggestions) is on top then,
// and Escape is that list's.
TEST_F(OverflowRowTest, EscapeClosesThePopoverOnTopWhereverTheKeyIsHeaded) {
    row_.resize(150, 24);
    QTest::mouseClick(row_.overflowButton(), Qt::LeftButton);
    QPointer<TransientPopover> popover = row_.popover();
    ASSERT_TRUE(popover && popover->isVisible());
    ASSERT_EQ(QApplication::activePopupWidget(), popover.data());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the row and not to the popover. The call returns after the event is handled, so the
    // event can live on the stack.
    QApplication::sendEvent(&row_, &escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull()) << "Escape headed for the panel's window closed it";
    EXPECT_EQ(fields_[1]->parentWidget(), &row_);

    // Another pop-up on top of it: Escape is not the popover's.
    QTest::mouseClick(row_.overflowButton(), Qt::LeftButton);
    popover = row_.popover();
    ASSERT_TRUE(popover);
    // Qt::Popup makes the list a window of its own although it is a child of the popover, so it
    // becomes the active popup.
    auto* list = new QWidget(popover.data(), Qt::Popup);
    list->resize(40, 40);
    list->show();
    ASSERT_EQ(QApplication::activePopupWidget(), list);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&row_, &again);
    EXPECT_FALSE(popover.isNull());
    EXPECT_TRUE(popover && popover->isVisible());
    list->close();
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OverflowRowTest, AResizeWhileThePopoverIsOpenClosesItAndLaysTheRowOutAgain) {
    row_.resize(150, 24);
    QTest::mouseClick(row_.overflowButton(), Qt::LeftButton);
    QPointer<TransientPopover> popover = row_.popover();
    ASSERT_TRUE(popover);
    // Two fields are in the popover at this moment. 400 has room for all 208, so they must be back
    // in the row to count as shown once the popover is gone.
    row_.resize(400, 24);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

} // namespace
} // namespace quantelo
