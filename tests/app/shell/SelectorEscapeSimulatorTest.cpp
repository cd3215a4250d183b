// End to end over the demo platform, as the executable runs the terminal:
// every panel the Terminal menu opens, each selector field in it (instrument,
// account) typed into until its suggestion list shows, then Escape through
// the window system. The Escape puts the list away and stops there: the
// panel's window stays open with its form. With no list open, the
// order entry's page closes its window at Escape, as before.

#include "TerminalRunFixture.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/SelectAccountView.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "lookup/suggest/IntellisenseView.h"
#include "shell/MainWindow.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quantelo::selector_escape_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::shownWindows;
using terminal_run::Step;

// Found by its localized title among the menu bar's menus. Null while there is no main window or
// no such menu, so a step can poll it as its condition.
QMenu* terminalMenu() {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (QAction* title : window->menuBar()->actions()) {
        if (title->menu() != nullptr &&
            title->text() == QString::fromStdString(localized("MainMenu.Item.Terminal"))) {
            return title->menu();
        }
    }
    return nullptr;
}

// Runs the event loop here until the condition holds or the time is up.
bool waitHere(const std::function<bool()>& condition, int seconds = 10) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any events. Each pass handles events for at most about 20 ms, then tests again.
    QDeadlineTimer deadline(test::patience(std::chrono::seconds(seconds)));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Picks the first shown window that is not in the set taken earlier. A window still without a
// content panel is passed over, so a caller that polls goes on waiting until the panel is in
// place.
TabWindowController* newestFloatingWindow(const std::set<TabWindowController*>& before) {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (!before.contains(window) && window->contentPanel() != nullptr) {
            return window;
        }
    }
    return nullptr;
}

using SelectorEscapeSimulatorTest = terminal_run::TerminalRunFixture;

// One step walks the whole menu, running events itself through waitHere. It only collects the
// exercised fields; they are counted after runTerminal has returned.
TEST_F(SelectorEscapeSimulatorTest, EscapeInASelectorFieldPutsItsListAwayAndKeepsThePanel) {
    std::vector<std::string> exercised;
    std::vector<Step> steps = logOn();
    steps.push_back(
        {"the Terminal menu", [] { return terminalMenu() != nullptr; },
         [&exercised] {
             QMenu* menu = terminalMenu();
             // The menu is never popped up here, so the signal Qt sends before showing one is
             // emitted by hand, and whatever is connected to it runs before the items are read.
             Q_EMIT menu->aboutToShow();
             // Guarded pointers, because panels open and close between the items: an action
             // deleted meanwhile reads as null instead of dangling.
             std::vector<QPointer<QAction>> items;
             for (QAction* item : menu->actions()) {
                 if (!item->isSeparator() && item->menu() == nullptr && choosable(item)) {
                     items.emplace_back(item);
                 }
             }
             ASSERT_GE(items.size(), 8u) << "the Terminal menu's panels";
             for (const QPointer<QAction>& item : items) {
                 ASSERT_TRUE(item);
                 const std::string what = item->text().toStdString();
                 // Taken before the trigger, so that the window the item opens is the one missing
                 // from the set.
                 std::set<TabWindowController*> before;
                 for (TabWindowController* shown : shownWindows<TabWindowController>()) {
                     before.insert(shown);
                 }
                 item->trigger();
                 TabWindowController* window = nullptr;
                 ASSERT_TRUE(waitHere([&] { return (window = newestFloatingWindow(before)) != nullptr; }))
                     << what << " opens in a window";
                 const QPointer<TabWindowController> held(window);
                 window->activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << what;
                 for (IntellisenseView* field : window->findChildren<IntellisenseView*>()) {
                     if (!field->isVisible() || field->textEdit == nullptr || !field->textEdit->isEnabled() ||
                         field->textEdit->isReadOnly()) {
                         continue;
                     }
                     // An account field is typed the first two characters of the text it already
                     // shows, such as "DE" for "DEMO-1001"; one that shows nothing is skipped. The
                     // text is read here because the typing below replaces it.
                     const bool account = dynamic_cast<SelectAccountView*>(field) != nullptr;
                     const QString typedText =
                         account ? field->textEdit->text().left(2) : QStringLiteral("EUR");
                     if (typedText.isEmpty()) {
                         continue;
                     }
                     field->textEdit->setFocus(Qt::OtherFocusReason);
                     // With everything selected, the first key replaces the old text instead of
                     // adding to it.
                     field->textEdit->selectAll();
                     QTest::keyClicks(field->textEdit, typedText);
                     // An instrument field must show a list within its 10 seconds or the test
                     // fails. An account field may show none: after 3 seconds it is left out of
                     // the count.
                     if (!waitHere(
                             [&] {
                                 return field->intellisencePanel && field->intellisencePanel->isVisible();
                             },
                             account ? 3 : 10)) {
                         EXPECT_TRUE(account) << what << ": no list for " << typedText.toStdString();
                         continue;
                     }
                     const std::string where = what + (account ? ", account" : ", instrument");
                     ASSERT_TRUE(field->textEdit->hasFocus()) << where;
                     // Sent to the window, not to the text field, so Qt routes the key by focus as
                     // it does a real press. This is why the field's focus is asserted first.
                     QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
                     // Checked before the field is used again: the field is a child of the window
                     // and would be gone with it.
                     ASSERT_TRUE(held) << where << ": Escape deleted the panel's window";
                     EXPECT_TRUE(waitHere([&] { return !field->intellisencePanel->isVisible(); }))
                         << where << ": the list is put away";
                     // Lets events queued by the Escape run, so that a close arriving after the
                     // list has hidden is noticed too.
                     QApplication::processEvents();
                     ASSERT_TRUE(held) << where;
                     EXPECT_TRUE(window->isVisible()) << where << ": Escape closed the panel";
                     exercised.push_back(where);
                 }
                 if (what == localized("panel.newOrderEntry.headerPanel")) {
                     // No list open: the page's Escape closes its window.
                     window->activateWindow();
                     QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
                     // Closing may delete the window or only hide it; either counts.
                     EXPECT_TRUE(waitHere([&] { return !held || !held->isVisible(); }))
                         << "the order entry's Escape without a list";
                 }
                 if (held) {
                     held->close();
                 }
                 // Lets this window go before the next item takes its set of shown windows.
                 waitHere([&] { return !held || !held->isVisible(); });
             }
             QApplication::quit();
         }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    const auto count = [&exercised](const char* kind) {
        return std::count_if(exercised.begin(), exercised.end(),
                             [kind](const std::string& where) { return where.ends_with(kind); });
    };
    // Fields passed over above fail nothing by themselves, so these minimums keep the test from
    // passing with hardly any field tried. The kind is matched on the entry's ending, ",
    // instrument" or ", account".
    EXPECT_GE(count("instrument"), 4) << "panels with an instrument field";
    EXPECT_GE(count("account"), 1) << "panels with an account field";
}

} // namespace
} // namespace quantelo::selector_escape_sim
