/*
 * Checks that a controller can move a panel out of its parent's layout into a window of its own
 * and put it back unharmed. The fixture builds a shown main window with the panel as second item
 * of a column, and each test wraps that panel in a host, presents it and then ends the
 * presentation by a call, a window close, a click or the host's destruction. Afterwards the panel
 * must again be a child of the main window. Key events are sent straight to widgets, so capture is
 * tested without real focus.
 */
#include "workspace/panel/FSViewController.h"

#include "controls/views/PlaceholderView.h"

#include "../WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quantelo {
namespace {

class FSViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&main);
        column->setContentsMargins(0, 0, 0, 0);
        // Takes layout index 0, so the panel gets index 1. The restore check on indexOf would not
        // notice a panel put back at the wrong end if it were the sole item.
        column->addWidget(new QPushButton(QStringLiteral("above")));
        panel = new QWidget;
        panel->setObjectName(QStringLiteral("panel"));
        field = new QLineEdit(panel);
        button = new QPushButton(QStringLiteral("in panel"), panel);
        button->move(0, 30);
        column->addWidget(panel, 1);
        main.resize(400, 300);
        main.show();
        // Lets the layout settle, so that the geometry a test reads before presenting is the final
        // one.
        QApplication::processEvents();
    }
    // sendEvent delivers before it returns, so a test can look at the recorded keys on the next
    // line.
    static void press(QWidget* target, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &down);
    }

    // Must stay ahead of the widget member: members are built in declaration order, and a QWidget
    // needs an existing QApplication.
    QApplication& application = test::workspaceApplication();
    QWidget main;
    QWidget* panel = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(FSViewControllerTest, EnterMovesThePanelAndLeavesAPlaceholderOfTheSameSizeAndLeaveRestoresBoth) {
    const QRect before = panel->geometry();
    FSViewController host(panel);
    QWidget* started = nullptr;
    int finished = 0;
    host.onFinishClosure = [&](QWidget*) { ++finished; };
    host.present([&](QWidget* window) { started = window; });
    QApplication::processEvents();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(panel->window(), started);
    ASSERT_NE(host.placeholderSlot(), nullptr);
    EXPECT_EQ(host.placeholderSlot()->parentWidget(), &main);
    EXPECT_EQ(host.placeholderSlot()->geometry(), before);
    EXPECT_EQ(host.placeholder()->size(), before.size());

    host.leave();
    QApplication::processEvents();
    EXPECT_EQ(panel->parentWidget(), &main);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->geometry(), before);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(host.window(), nullptr);
    EXPECT_EQ(main.layout()->indexOf(panel), 1);
}

TEST_F(FSViewControllerTest, HotKeysReachThePanelOnlyWhileTheWindowIsUpAndNotFromTextFields) {
    std::vector<int> keys;
    {
        // The inner scope ends this host before the second block wraps the same panel again.
        FSViewController host(panel);
        host.hotKeys = [&](QKeyEvent& event) { keys.push_back(event.key()); };
        host.present({});
        press(button, Qt::Key_T); // reaches the panel once, not once per parent
        press(button, Qt::Key_Y); // another key of the same moment is a press of its own
        press(field, Qt::Key_U);  // typing stays typing
        press(&main, Qt::Key_V);  // another window
        EXPECT_EQ(keys, (std::vector<int>{Qt::Key_T, Qt::Key_Y}));

        // Closing the window puts the panel back and ends the capture.
        ASSERT_NE(host.window(), nullptr);
        host.window()->close();
        QApplication::processEvents();
        EXPECT_EQ(panel->parentWidget(), &main);
        EXPECT_EQ(host.window(), nullptr);
        press(button, Qt::Key_W);
        EXPECT_EQ(keys.size(), 2U);
    }
    // A host that goes while up restores the panel and leaves no filter behind.
    {
        auto host = std::make_unique<FSViewController>(panel);
        host->hotKeys = [&](QKeyEvent& event) { keys.push_back(event.key()); };
        host->present({});
        // No events are processed between this and the check, so the destructor itself has to put
        // the panel back.
        host.reset();
        EXPECT_EQ(panel->parentWidget(), &main);
        press(button, Qt::Key_X);
        EXPECT_EQ(keys.size(), 2U);
    }
}

TEST_F(FSViewControllerTest, ClickingThePlaceholderLeavesFullScreen) {
    FSViewController host(panel);
    int finished = 0;
    host.onFinishClosure = [&](QWidget*) { ++finished; };
    host.present({});
    const QPointF at(10, 10);
    // The event carries both the local point and its global counterpart, since it is built by hand
    // rather than by the window system.
    QMouseEvent click(QEvent::MouseButtonPress, at, host.placeholder()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.placeholder(), &click);
    QApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(panel->parentWidget(), &main);
}

} // namespace
} // namespace quantelo
