#include "settings/HotKeyInputMonitor.h"

#include "settings/HotKeyManager.h"
#include "settings/HotKeyResponder.h"
#include "support/TestApplication.h"

#include <QAction>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// A chart panel answering zoomIn only.
class ZoomingPanel : public QWidget, public HotKeyResponder {
public:
    using QWidget::QWidget;
    std::optional<std::string> hotKeyRegistryName() const override { return "ChartPanelViewController"; }
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t>) override {
        ++offers;
        if (action != HotKeyAction::zoomIn) {
            return false;
        }
        ++zooms;
        return true;
    }
    int zooms = 0;
    int offers = 0;
};

class HotKeyInputMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        panel = new ZoomingPanel(&window);
        panel->setGeometry(0, 0, 300, 200);
        inner = new QWidget(panel);
        inner->setGeometry(10, 10, 100, 100);
        inner->setFocusPolicy(Qt::StrongFocus);
        qApp->installEventFilter(&monitor);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        inner->setFocus();
        QApplication::processEvents();
    }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
    }
    QAction* shortcut(const QKeySequence& keys, int& count) {
        auto* action = new QAction(&window);
        action->setShortcut(keys);
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [&count] { ++count; });
        return action;
    }

    QApplication& app = test::testApplication();
    std::shared_ptr<HotKeyManager> manager = std::make_shared<HotKeyManager>();
    HotKeyInputMonitor monitor{manager};
    QWidget window;
    ZoomingPanel* panel = nullptr;
    QWidget* inner = nullptr;
};

TEST_F(HotKeyInputMonitorTest, AClickChoosesThePanelAndAPressActsOnceBeforeAnyShortcut) {
    QTest::mouseClick(inner, Qt::LeftButton);
    EXPECT_EQ(manager->lastResponder(), panel);

    int zoomShortcut = 0;
    int trackingShortcut = 0;
    shortcut(QKeySequence(Qt::ALT | Qt::Key_X), zoomShortcut);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_T), trackingShortcut);

    type(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(panel->zooms, 1);
    EXPECT_EQ(zoomShortcut, 0) << "a handled press reaches no shortcut";

    // Option+T is a chart hot key the panel does not answer: it goes on to
    // the shortcut, and is offered to the hot keys once only.
    type(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(trackingShortcut, 1);
    EXPECT_EQ(panel->zooms, 1);
    EXPECT_EQ(panel->offers, 2);

    type(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(panel->zooms, 2);
    EXPECT_EQ(panel->offers, 3);
}

// One press, one action: the same press offered again before its key went
// up (its key-down after its shortcut check, or a loop an action runs) acts
// no more; typed presses each act, and so does the key once it went up.
TEST_F(HotKeyInputMonitorTest, APressActsOnceHoweverOftenItIsOffered) {
    QTest::mouseClick(inner, Qt::LeftButton);
    ASSERT_EQ(manager->lastResponder(), panel);
    for (int press = 1; press <= 3; ++press) {
        type(Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(panel->zooms, press) << "press " << press;
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier);
    down.setTimestamp(424242);
    EXPECT_TRUE(manager->keyDown(down));
    EXPECT_TRUE(manager->keyDown(down)) << "taken, not run again";
    EXPECT_EQ(panel->zooms, 4);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::AltModifier);
    up.setTimestamp(424243);
    manager->keyUp(up);
    EXPECT_TRUE(manager->keyDown(down)) << "once up, the key acts again";
    EXPECT_EQ(panel->zooms, 5);
}

TEST_F(HotKeyInputMonitorTest, WithoutAPanelInUseNothingActs) {
    int zoomShortcut = 0;
    shortcut(QKeySequence(Qt::ALT | Qt::Key_X), zoomShortcut);
    type(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(panel->zooms, 0);
    EXPECT_EQ(zoomShortcut, 1);
}

} // namespace
} // namespace quantelo
