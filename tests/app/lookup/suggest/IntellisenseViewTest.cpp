/*
 * Tests a text field with a pop-up list of suggestions: when typing starts a search, when the list
 * opens, how large it is, who gets the keys and what closes it. A SuggestWindow supplies the
 * field, its window and a log that counts searches, steps, cancels and commits. Two states must be
 * kept apart: listShown() tells whether the pop-up is visible, isIntellisenseActive whether the
 * field still sends arrows and wheel to it. Several checks depend on real time, because the search
 * waits for a pause in typing.
 */
#include "SuggestTestSupport.h"

#include "support/Patience.h"

#include "controls/inputs/NumericControlServices.h"
#include "controls/views/IntellisenseTableView.h"
#include "lookup/suggest/IntellisensePanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using test::plainRows;
using test::RecordingField;

// The pause follows the last key as well, so "aa" with 120 ms takes about 240 ms before the call
// returns. Keys outside Latin-1 cannot be sent this way.
void typeIntoField(QWidget& edit, const QString& keys, int pauseMs) {
    for (const QChar key : keys) {
        QTest::keyClick(&edit, key.toLatin1());
        if (pauseMs > 0) {
            QTest::qWait(pauseMs);
        }
    }
}

// A delta above 0 is a roll away from the user; 120 is the usual single notch. The event goes
// straight to the widget and has been handled when the call returns.
void wheelField(QWidget& edit, int delta) {
    QWheelEvent event(QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit, &event);
}

TEST(IntellisenseViewTest, TypingWaitsForAPauseAndAnEmptiedTextSearchesNothing) {
    test::SuggestWindow shown;
    test::FieldLog& log = shown.log;
    EXPECT_TRUE(shown.field->controlTextInputTimer->isSingleShot());

    // Three keys under 500 ms apart: one search of the three, 500 ms after the last.
    // The moment of the last key is read as it is pressed: a loaded machine
    // may end a wait late, so a moment worked out from the waits is not it.
    log.clock.start();
    typeIntoField(*shown.field->textEdit, QStringLiteral("aa"), 120);
    QTest::keyClick(shown.field->textEdit, 'p');
    const qint64 lastKey = log.clock.elapsed();
    // Extra time granted to a slow machine. It widens the upper bounds alone; the lower bound of
    // 495 ms stays strict, so a search that starts too early still fails.
    const int late = static_cast<int>(test::patience(std::chrono::milliseconds(500)).count());
    QTRY_COMPARE_WITH_TIMEOUT(log.searches.size(), std::size_t{1}, 1500 + late);
    // Gives a second, unwanted search time to appear before the list is compared.
    QTest::qWait(100);
    ASSERT_EQ(log.searches, (std::vector<QString>{QStringLiteral("aap")}));
    EXPECT_GE(log.searchMoments.front() - lastKey, 495);
    EXPECT_LT(log.searchMoments.front() - lastKey, 500 + late);
    EXPECT_TRUE(shown.field->errorText) << "nothing found while focused marks the field";
    ASSERT_TRUE(shown.field->infoPopover);
    EXPECT_EQ(shown.field->infoPopover->text(), "Item does not exist");

    // All text deleted: the mark goes, the list closes, nothing is searched.
    shown.field->answers = plainRows(3);
    // Opened by hand, so that deleting the text has a list to close.
    shown.field->showIntellisense(shown.field->answers);
    ASSERT_TRUE(shown.listShown());
    shown.field->textEdit->selectAll();
    QTest::keyClick(shown.field->textEdit, Qt::Key_Backspace);
    // Longer than the 500 ms pause: a search still pending after the deletion would have run by
    // now and raised the count to 2.
    QTest::qWait(650);
    EXPECT_EQ(log.searches.size(), 1U);
    EXPECT_FALSE(shown.field->errorText);
    EXPECT_FALSE(shown.field->infoPopover);
    EXPECT_FALSE(shown.listShown());
    EXPECT_FALSE(shown.field->isIntellisenseActive);
}

TEST(IntellisenseViewTest, AFieldGoneDuringThePauseDoesNothing) {
    test::SuggestWindow shown;
    QTest::keyClick(shown.field->textEdit, 'a');
    // Without a running timer the deletion below would prove nothing.
    ASSERT_TRUE(shown.field->controlTextInputTimer->isActive());
    delete shown.field;
    // The log is part of the window object and not of the field, so it can still be read; the
    // pointer is cleared because its target is gone.
    shown.field = nullptr;
    QTest::qWait(650);
    EXPECT_TRUE(shown.log.searches.empty());
}

TEST(IntellisenseViewTest, PopUpSizeAndWhenItOpens) {
    test::SuggestWindow shown;
    RecordingField& field = *shown.field;
    struct Case {
        const char* what;
        int rows;
        bool focused;
        bool allow;
        bool shownExpected;
        int heightExpected;
    };
    // A row is 40 high and 3 are added once: 3 rows give 123, and 25 rows are cut to 10 and give
    // 403. With no rows the pop-up is just those 3 high.
    const std::vector<Case> cases = {
        {"25 suggestions: 10 rows that scroll", 25, true, false, true, 40 * 10 + 3},
        {"3 suggestions: 3 rows and 3 points", 3, true, false, true, 40 * 3 + 3},
        {"no focus, no button press: no list", 3, false, false, false, 0},
        {"no focus, allowed once, empty: an empty pop-up", 0, false, true, true, 3},
    };
    for (const Case& c : cases) {
        // Closes the list of the case before, as otherwise a case that expects none would start
        // with one open.
        field.hideIntellisense();
        c.focused ? shown.focusField() : shown.focusOther();
        field.allowIntellisense = c.allow;
        field.showIntellisense(plainRows(c.rows));
        EXPECT_EQ(shown.listShown(), c.shownExpected) << c.what;
        EXPECT_EQ(field.isIntellisenseActive, c.shownExpected) << c.what;
        EXPECT_FALSE(field.allowIntellisense) << c.what << ": a showing uses the permission up";
        if (c.shownExpected) {
            // Lets pending layout and show events run before sizes and positions are read.
            QApplication::processEvents();
            IntellisensePanel& panel = *shown.panel();
            EXPECT_EQ(panel.height(), c.heightExpected) << c.what;
            EXPECT_EQ(panel.geometry().topLeft(), field.mapToGlobal(QPoint(0, field.height()))) << c.what;
            EXPECT_EQ(panel.width(), field.width()) << c.what;
            EXPECT_EQ(panel.tableView->model()->rowCount(), c.rows) << c.what;
            EXPECT_EQ(panel.tableView->verticalScrollBar()->maximum() > 0, c.rows > 10) << c.what;
        }
    }

    // A wide text widens the pop-up to its width and 50.
    shown.focusField();
    // Sixty wide letters exceed the field's width, so the text and not the field decides the width
    // of the pop-up. The last check makes sure that this was really the case.
    const QString wide(60, QLatin1Char('W'));
    auto rows = plainRows(2);
    rows.push_back(std::make_shared<IntellisenseObject>(std::int64_t{9}, wide));
    field.showIntellisense(rows);
    ASSERT_TRUE(shown.listShown());
    EXPECT_EQ(shown.panel()->width(), static_cast<int>(std::ceil(shown.panel()->plainTextWidth(wide) + 50)));
    EXPECT_GT(shown.panel()->width(), field.width());
}

TEST(IntellisenseViewTest, ArrowsWheelAndEscapeGoToTheListWhileItIsActive) {
    test::SuggestWindow shown;
    RecordingField& field = *shown.field;
    test::FieldLog& log = shown.log;

    // No list: the wheel steps the selection, rolled away from the user is up.
    struct WheelCase {
        int delta;
        bool enabled;
        int previous;
        int next;
    };
    // 120 steps to the previous item and -120 to the next, while 0 and a disabled field step
    // nowhere. The counters are reset in each round, so they show that round's event alone.
    for (const WheelCase& c :
         std::vector<WheelCase>{{120, true, 1, 0}, {-120, true, 0, 1}, {0, true, 0, 0}, {120, false, 0, 0}}) {
        log.previousItems = log.nextItems = 0;
        field.setIsEnabled(c.enabled);
        wheelField(*field.textEdit, c.delta);
        EXPECT_EQ(log.previousItems, c.previous) << c.delta << (c.enabled ? "" : " disabled");
        EXPECT_EQ(log.nextItems, c.next) << c.delta << (c.enabled ? "" : " disabled");
    }
    // The last round left the field disabled, and a disabled widget cannot take the focus.
    field.setIsEnabled(true);
    shown.focusField();

    // After a click outside the list the arrows still move its hidden row.
    field.showIntellisense(plainRows(5));
    ASSERT_TRUE(shown.listShown());
    // The point lies outside the list and the field. The click hides the list but does not end it,
    // which is why the two states differ in the next two checks.
    QTest::mouseClick(shown.window->windowHandle(), Qt::LeftButton, {}, QPoint(380, 200));
    EXPECT_FALSE(shown.listShown());
    EXPECT_TRUE(field.isIntellisenseActive);
    log.nextItems = 0;
    QTest::keyClick(field.textEdit, Qt::Key_Down);
    wheelField(*field.textEdit, -120);
    // Down marks row 0 and the wheel moves on to row 1. The count of next items stays 0, since the
    // list took both.
    EXPECT_EQ(shown.panel()->selectedRow, 1);
    EXPECT_EQ(log.nextItems, 0);

    // Escape ends the list, opens no completion list; then the arrows step the selection.
    QTest::keyClick(field.textEdit, Qt::Key_Escape);
    EXPECT_EQ(log.cancels, 1);
    EXPECT_FALSE(field.isIntellisenseActive);
    EXPECT_EQ(field.textEdit->completer(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The same key as before now steps the selection, because Escape has ended the list for good.
    QTest::keyClick(field.textEdit, Qt::Key_Down);
    EXPECT_EQ(log.nextItems, 1);
}

TEST(IntellisenseViewTest, TheKeyboardRowMovesWithinTheListAndFollowsTheMouse) {
    test::SuggestWindow shown;
    RecordingField& field = *shown.field;
    field.showIntellisense(plainRows(4));
    IntellisensePanel& panel = *shown.panel();
    // A freshly opened list has no marked row, which is nullopt and not row 0.
    EXPECT_EQ(panel.selectedRow, std::nullopt);
    EXPECT_EQ(panel.selectedObject(), nullptr);

    struct Step {
        Qt::Key key;
        int expected;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Up, 0}, // the first arrow marks row 0
        {Qt::Key_Up, 0}, // up at 0 stays
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, // down at the end stays
    };
    for (const Step& step : steps) {
        QTest::keyClick(field.textEdit, step.key);
        EXPECT_EQ(panel.selectedRow, step.expected);
    }
    EXPECT_EQ(panel.selectedObject(), panel.objectArray[3]);

    // A row past a shortened list gives the last.
    panel.objectArray.resize(2);
    EXPECT_EQ(panel.selectedObject(), panel.objectArray[1]);

    // The mouse sets the keyboard row and leaving clears it.
    field.showIntellisense(plainRows(4));
    IntellisenseTableCellView* third = panel.cellAt(2);
    ASSERT_NE(third, nullptr);
    // Sent directly to the cell, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(third, &enter);
    EXPECT_EQ(panel.selectedRow, 2);
    EXPECT_TRUE(third->isEmphasized());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(third, &leave);
    EXPECT_EQ(panel.selectedRow, std::nullopt);
    EXPECT_FALSE(third->isEmphasized());

    // A click on a row picks it and ends the list.
    QTest::mouseClick(panel.cellAt(1), Qt::LeftButton);
    EXPECT_FALSE(shown.listShown());
    EXPECT_FALSE(field.isIntellisenseActive);

    // One suggestion: Enter takes it unmarked.
    field.showIntellisense(plainRows(1));
    // Return commits the lone suggestion although no arrow marked it, and closes the list as a
    // click does.
    QTest::keyClick(field.textEdit, Qt::Key_Return);
    ASSERT_NE(shown.log.committed, nullptr);
    EXPECT_EQ(shown.log.committed->string(), "Account 1");
    EXPECT_FALSE(shown.listShown());
}

TEST(IntellisenseViewTest, TheListClosesOnPressesOutsideFocusChangesAndInactivity) {
    test::SuggestWindow shown;
    RecordingField& field = *shown.field;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The actions look up the panel when they run, not when the table is built, since the list is
    // opened at the start of each round.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool staysShown;
    };
    // The last two cases emit the application's signals by hand, so they need no second window or
    // real change of focus.
    const std::vector<Case> cases = {
        {"a press inside the list",
         [&] { QTest::mousePress(shown.panel()->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4)); }, true},
        {"a press in the field's window",
         [&] { QTest::mouseClick(shown.window->windowHandle(), Qt::LeftButton, {}, QPoint(380, 200)); },
         false},
        {"another window losing the focus", [&] { Q_EMIT application->focusWindowChanged(nullptr); }, false},
        {"the application turning inactive",
         [&] { Q_EMIT application->applicationStateChanged(Qt::ApplicationInactive); }, false},
    };
    for (const Case& c : cases) {
        field.showIntellisense(plainRows(3));
        ASSERT_TRUE(shown.listShown()) << c.what;
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(shown.listShown(), c.staysShown) << c.what;
        // Ends the press of the first case, which has no release of its own and would leave the
        // button down for the next rounds. It is sent in the other rounds too, though the list is
        // hidden by then.
        QTest::mouseRelease(shown.panel()->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    }
    EXPECT_TRUE(shown.window->isActiveWindow()) << "the list never took the focus";
}

} // namespace
} // namespace quantelo
