/*
 * Exercises panels living in windows of their own: the title strip with the panel's header,
 * stacking levels, frames, focus, closing, and the way back through the shared preview. Windows
 * are built on the fixture's open panels list, which gains an entry when one is presented and
 * loses it when one closes or is deleted. Close and preview notices travel over that list's
 * notification centre. Since no event loop runs, the tests send input events and deferred
 * deletions themselves, and the order of those calls decides what can be observed.
 */
#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "platform/NotificationCenter.h"
#include "support/ManualMainQueue.h"
#include "theme/Colors.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PreviewWindow.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/LinkControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class TabWindowTest : public ::testing::Test {
protected:
    // The pointers clear themselves when a window is deleted, and deleting null does nothing, so
    // windows that closed and went are skipped. This body runs before the members are destroyed,
    // so open_ is still alive while the remaining windows take themselves off its list.
    ~TabWindowTest() override {
        for (const QPointer<TabWindowController>& window : windows_) {
            delete window.data();
        }
    }

    // A window of the panel, presented at the frame (the window deletes
    // itself when closed; the fixture deletes what is left).
    TabWindowController* present(QWidget* content, const QRectF& frame = QRectF(100, 80, 420, 300),
                                 bool onTop = false) {
        auto* window = new TabWindowController(&open_);
        windows_.emplace_back(window);
        window->setContentViewController(content);
        // Set before presenting, because a restored on-top state has to be in place when the
        // window is shown.
        window->isWindowOnTop = onTop;
        window->present(frame);
        return window;
    }

    // Sends press and release straight to the target, with no real pointer involved. The release
    // reports no buttons held, since Qt's button state describes the moment after the event.
    static void rightClick(QWidget& target, QPoint local) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(target.mapToGlobal(local)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(target.mapToGlobal(local)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &release);
    }

    // Declared first, because a QApplication must exist before any widget is built.
    QApplication& application_ = test::workspaceApplication();
    // Panels post their retitling to the main queue: this thread is it.
    test::ScopedManualMainQueue mainQueue_;
    OpenPanels open_;
    std::vector<QPointer<TabWindowController>> windows_;
};

TEST_F(TabWindowTest, ADetachedChartCarriesItsHeaderAndIdentifiersInTheTitleStrip) {
    auto* chart = new test::ChartPanelViewController();
    chart->setName(QStringLiteral("EURUSD chart"));
    TabWindowController* window = present(chart);

    // Both identifiers are the panel's class name with a fixed suffix, so they stay the same
    // whatever the panel is called; the window title follows the name instead.
    EXPECT_EQ(window->windowIdentifier(), QStringLiteral("ChartPanelViewController_windowID"));
    auto* spacer = window->titleStrip()->findChild<QLabel*>(
        QStringLiteral("ChartPanelViewController_detached_accessibilityID"));
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->accessibleName(), spacer->objectName());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("EURUSD chart"));
    EXPECT_FALSE(chart->isAttached());
    EXPECT_EQ(window->windowFrame(), QRectF(100, 80, 420, 300));
    EXPECT_EQ(open_.opendTabWindowsList.size(), 1U);
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 1);

    // The panel's own header, 3 points down, right-aligned before the spacer;
    // the hidden access button stays hidden but lives in the strip.
    LinkControl* control = window->linkControl();
    ASSERT_EQ(control, chart->linkControl());
    EXPECT_TRUE(window->titleStrip()->isAncestorOf(control));
    EXPECT_TRUE(window->titleStrip()->isAncestorOf(chart->accessControl()));
    EXPECT_TRUE(chart->accessControl()->isHidden());
    EXPECT_TRUE(control->inOwnWindow);
    EXPECT_TRUE(control->visible());
    const QRect controlFrame(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect spacerFrame(spacer->mapTo(window, QPoint(0, 0)), spacer->size());
    EXPECT_EQ(controlFrame.top(), TabWindowController::linkControlTop);
    // QRect::right() is left plus width minus one, so the last column of the window is width - 1.
    // The same rule explains the + 1 below, where the header ends exactly where the spacer begins.
    EXPECT_EQ(spacerFrame.right(), window->width() - 1);
    EXPECT_EQ(controlFrame.right() + 1, spacerFrame.left());
    // As wide as its style's buttons: instrument link, on top and attach,
    // and the account link when the session has two accounts.
    const int buttons = control->styleMask.flagCount();
    EXPECT_TRUE(buttons == 3 || buttons == 4) << buttons;
    // Each button is 16 wide with gaps of 5 between neighbours: three buttons give 48 + 10 = 58,
    // four give 64 + 15 = 79.
    EXPECT_EQ(control->size(), QSize(buttons * 16 + (buttons - 1) * 5, 16));
    EXPECT_TRUE(control->onTopButton()->isVisibleTo(window));
    EXPECT_TRUE(control->attachDeattachButton()->isVisibleTo(window));
    EXPECT_TRUE(control->instrumentLinkButton()->isVisibleTo(window));

    const QImage picture =
        test::saveWorkspacePicture(*window->titleStrip(), "detached-window-title-strip.png");
    EXPECT_EQ(picture.height(), TabWindowController::titleStripHeight);
    // Sampled near the left corner, away from the right-aligned header, so the pixel shows the
    // bare strip colour.
    EXPECT_EQ(picture.pixelColor(4, 4).rgb(), Colors::shared().windowsHeaderBackground().rgb());
}

TEST_F(TabWindowTest, FullScreenHidesTheAttachButtonUntilItEnds) {
    TabWindowController* window = present(new test::ChartPanelViewController());
    LinkControl* control = window->linkControl();
    const int width = control->width();

    window->showFullScreen();
    EXPECT_FALSE(control->styleMask.contains(LinkStyleMask::attach));
    EXPECT_FALSE(control->attachDeattachButton()->isVisibleTo(window));
    // One button less also removes one gap, 16 + 5 = 21. A header of three buttons shrinks from 58
    // to 37.
    EXPECT_EQ(control->width(), width - 21);

    window->showNormal();
    EXPECT_TRUE(control->styleMask.contains(LinkStyleMask::attach));
    EXPECT_TRUE(control->attachDeattachButton()->isVisibleTo(window));
    EXPECT_EQ(control->width(), width);
}

// Counts how often the panel's tool bar menu is about to show. Only the strip of a window holding
// a panel may open it; a click on the panel's own content must not.
TEST_F(TabWindowTest, ARightClickInTheStripOpensThePanelsMenuAndNowhereElse) {
    struct Row {
        const char* what;
        bool panelContent;
        bool inStrip;
        int expectedMenus;
    };
    for (const Row& row : {
             Row{"strip of a panel window", true, true, 1},
             Row{"content of a panel window", true, false, 0},
             Row{"strip of a window of another view", false, true, 0},
         }) {
        QWidget* content =
            row.panelContent ? static_cast<QWidget*>(new test::ChartPanelViewController()) : new QWidget();
        TabWindowController* window = present(content);
        int menus = 0;
        // Null for the plain widget, which has no such menu; that row shows that the click passes
        // without opening anything.
        if (auto* panel = dynamic_cast<BaseViewController*>(content)) {
            panel->showToolBarMenu()->addAction(QStringLiteral("Settings"));
            // The counter is a local of this round captured by reference, so the menu must not
            // open again once the round is over.
            QObject::connect(panel->showToolBarMenu(), &QMenu::aboutToShow, [&menus] { ++menus; });
        }
        if (row.inStrip) {
            rightClick(*window->titleStrip(), QPoint(10, 10));
        } else {
            rightClick(*content, QPoint(content->width() / 2, content->height() / 2));
        }
        EXPECT_EQ(menus, row.expectedMenus) << row.what;
        // Hidden before the window closes, so that no open popup is carried into the next row.
        if (auto* panel = dynamic_cast<BaseViewController*>(content)) {
            panel->showToolBarMenu()->hide();
        }
        window->close();
    }
}

// Covers the three levels. A chart starts at the normal one and order entry at the raised one; a
// checked on-top button lifts order entry to the top level but leaves event messages raised. The
// last row gets its level from a saved window state and not from the button.
TEST_F(TabWindowTest, LevelsComeFromTheContentAndTheOnTopButton) {
    struct Row {
        const char* what;
        QWidget* (*make)();
        bool onTopBeforeLoad; // the panel's header decoded with its on-top button on
        bool presentedOnTop;  // a restored window's saved state
        int expectedLevel;
    };
    for (const Row& row : {
             Row{"a chart", [] { return static_cast<QWidget*>(new test::ChartPanelViewController()); }, false,
                 false, TabWindowController::normalLevel},
             Row{"order entry", [] { return static_cast<QWidget*>(new test::OrderEntryViewController()); },
                 false, false, TabWindowController::raisedLevel},
             Row{"order entry already on top",
                 [] { return static_cast<QWidget*>(new test::OrderEntryViewController()); }, true, false,
                 TabWindowController::onTopLevel},
             Row{"event messages stay raised",
                 [] { return static_cast<QWidget*>(new test::EventMessageTableViewController()); }, true,
                 false, TabWindowController::raisedLevel},
             Row{"a chart restored on top",
                 [] { return static_cast<QWidget*>(new test::ChartPanelViewController()); }, false, true,
                 TabWindowController::onTopLevel},
         }) {
        QWidget* content = row.make();
        // The button has to be checked before the window receives the content, because the level
        // is read right after that call.
        if (row.onTopBeforeLoad) {
            static_cast<BaseViewController*>(content)->linkControl()->onTopButton()->setChecked(true);
        }
        auto* window = new TabWindowController(&open_);
        windows_.emplace_back(window);
        window->setContentViewController(content);
        // Read before presenting, so the first four rows test the level that loading the content
        // alone gives. The restored row is read after present, once its saved state has been
        // applied.
        const int loaded = window->windowLevel();
        window->isWindowOnTop = row.presentedOnTop;
        window->present(QRectF(50, 50, 300, 200));
        EXPECT_EQ(row.presentedOnTop ? window->windowLevel() : loaded, row.expectedLevel) << row.what;
        // Only the on-top level carries the window flag; a raised window goes without it.
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                  row.expectedLevel == TabWindowController::onTopLevel)
            << row.what;
        window->close();
    }
}

TEST_F(TabWindowTest, FrameAndOnTopStateAreReadBackAsSet) {
    TabWindowController* window = present(new test::ChartPanelViewController(), QRectF(10, 20, 500, 360));
    EXPECT_FALSE(window->windowIsOnTop());

    window->setWindowOnTop(true);
    window->setWindowFrame(QRectF(40, 60, 640, 480));
    EXPECT_TRUE(window->windowIsOnTop());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags change, so the window must have been shown again
    // after the switch.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowFrame(), QRectF(40, 60, 640, 480));

    window->setWindowOnTop(false);
    EXPECT_FALSE(window->windowIsOnTop());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->windowLevel(), TabWindowController::normalLevel);
}

// Three windows are opened so that the middle one can go: a removal by position or from either end
// would leave the wrong neighbours behind.
TEST_F(TabWindowTest, AClosingWindowTakesOutExactlyItselfAndSaysSo) {
    std::vector<const void*> closing;
    const ObserverRegistration token =
        observe(open_.notifications, TabWindowController::willCloseNotification,
                [&closing](const Notification& note) { closing.push_back(note.objectID); });
    TabWindowController* first = present(new test::ChartPanelViewController());
    TabWindowController* middle = present(new test::ChartPanelViewController());
    TabWindowController* last = present(new test::WatchListTableViewController());
    last->present(QRectF(0, 0, 300, 200)); // presented again: still one entry
    QPointer<BaseViewController> middlePanel = middle->contentPanel();

    middle->close();
    // The entry is gone as soon as close returns, while the window object itself lives on until
    // the deferred deletions are sent.
    ASSERT_EQ(open_.opendTabWindowsList.size(), 2U);
    EXPECT_EQ(open_.opendTabWindowsList[0].data(), first);
    EXPECT_EQ(open_.opendTabWindowsList[1].data(), last);
    // The notice carries the closing window as its object, so listeners can tell which one it was.
    EXPECT_EQ(closing, std::vector<const void*>{middle});
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(middlePanel.isNull()); // the window went with its panel

    delete first; // gone without closing: out of the list, nobody told
    ASSERT_EQ(open_.opendTabWindowsList.size(), 1U);
    EXPECT_EQ(open_.opendTabWindowsList[0].data(), last);
    // Still the single notice from middle; deleting first added none.
    EXPECT_EQ(closing.size(), 1U);
}

// Counts the mouse presses and releases that reach it.
// A key the focused field of a panel lets through reaches the window, which
// then puts the focus on the panel; never away from a field being typed in.
TEST_F(TabWindowTest, AKeyAFieldLetsThroughLeavesTheFocusInTheField) {
    auto* panel = new test::OrderEntryViewController();
    auto* field = new QLineEdit(panel);
    field->setText(QStringLiteral("1.08442"));
    TabWindowController* window = present(panel);
    window->show();
    window->activateWindow();
    // A widget has keyboard focus only inside the active window, so the window is shown and
    // activated before the field asks for it. The assertion below makes sure the key test does not
    // start without that focus.
    QApplication::setActiveWindow(window);
    field->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // A line edit has no use for F12 and ignores it, so Qt passes the event on to the parents
    // until it reaches the window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    EXPECT_TRUE(field->hasFocus());

    // A read-only field is no typing: the panel takes the key's focus.
    field->setReadOnly(true);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(field, &again);
    EXPECT_FALSE(field->hasFocus());
    window->close();
}

// Stands in for whatever lies under the cursor. Press and release each add one, so a full click
// that got through would count two, and zero proves that neither half arrived.
class ClickTarget : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override { ++clicks; }
    void mouseReleaseEvent(QMouseEvent* /*event*/) override { ++clicks; }
};

// Follows one panel from its own window into the preview and out again. The button's click closes
// the window and hands the panel to the preview, a mouse move only updates the position, and the
// release of the next click drops the panel and posts the attach notice. Whoever handles the drop
// then takes the panel over.
TEST_F(TabWindowTest, TheAttachButtonCarriesThePanelOffUntilAClickDropsIt) {
    std::vector<std::string> posted;
    std::vector<const void*> attached;
    auto* chart = new test::ChartPanelViewController();
    // The window's preview posts on the window's containers' centre.
    const std::shared_ptr<NotificationCenter> center = open_.notifications;
    const ObserverRegistration shown =
        observe(center, PreviewWindow::didShowNotification,
                [&posted](const Notification&) { posted.emplace_back("shown"); });
    const ObserverRegistration attach =
        observe(center, PreviewWindow::shouldAttachWindowNotification, [&](const Notification& note) {
            posted.emplace_back("attach");
            attached.push_back(note.objectID);
        });
    // Weak pointers to panel, window and header tell apart what is deleted with the window and
    // what survives it.
    QPointer<BaseViewController> panel(chart);
    QPointer<TabWindowController> window = present(chart);
    QPointer<LinkControl> header = chart->linkControl();
    ASSERT_NE(header, nullptr);

    header->attachDeattachButton()->click();
    PreviewWindow& preview = PreviewWindow::shared();
    EXPECT_TRUE(preview.isShown);
    // After a button click no mouse button is held, so the preview waits for a separate click to
    // drop.
    EXPECT_FALSE(preview.needKeepMouse);
    EXPECT_EQ(preview.tabViewController.get(), chart);
    EXPECT_EQ(posted, std::vector<std::string>{"shown"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window closed and went; the panel and its header did not go with it.
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(panel.isNull());
    EXPECT_FALSE(header.isNull());
    // A carried panel belongs to no window or container, so it does not count as open.
    EXPECT_EQ(open_.countOpen("ChartPanelViewController"), 0);

    ClickTarget below;
    below.resize(200, 200);
    const QPoint local(40, 30);
    const QPoint global = below.mapToGlobal(local);
    QMouseEvent moved(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&below, &moved);
    // The event was sent to another widget, yet the preview follows it and keeps the global
    // position.
    EXPECT_EQ(preview.mouseLocation, global);
    EXPECT_TRUE(preview.isShown); // moving alone drops nothing

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&below, &press);
    // The press is withheld from the widget below but drops nothing yet; the drop comes with the
    // release.
    EXPECT_TRUE(preview.isShown);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&below, &release);
    EXPECT_EQ(below.clicks, 0); // the click was the preview's
    EXPECT_FALSE(preview.isShown);
    EXPECT_EQ(posted, (std::vector<std::string>{"shown", "attach"}));
    EXPECT_EQ(attached, std::vector<const void*>{chart});
    // Ownership moves to this pointer, which deletes the chart at the end of the test. The
    // fixture's entry for the old window is already null, so nothing is deleted twice.
    std::unique_ptr<BaseViewController> dropped = preview.takeDroppedPanel();
    EXPECT_EQ(dropped.get(), chart);
    EXPECT_EQ(chart->attachRequestHandler, nullptr);

    // A later click is nobody's business but its target's.
    QApplication::sendEvent(&below, &press);
    // Only a press is sent this time, hence one and not two. It arrives because the preview, no
    // longer shown, has stopped taking clicks.
    EXPECT_EQ(below.clicks, 1);
}

} // namespace
} // namespace quantelo
