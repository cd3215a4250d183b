// The terminal starts as main() starts it, shows its main window with the
// connection state in the status line, and saves its launch flags when the
// window closes.

#include "shell/MainWindow.h"

#include "ShellTestSupport.h"
#include "session/connection/SessionNotification.h"
#include "shell/Application.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"

#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

MainWindow* shownMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<MainWindow*>(widget); main && main->isVisible()) {
            return main;
        }
    }
    return nullptr;
}

TEST(MainWindowTest, StartsWithTheLoginWindowAloneAndQuitsWhenItCloses) {
    test::shellApplication();
    test::ShellSandbox sandbox;

    bool mainWindowBeforeLogon = true;
    bool loginWindowShown = false;
    QTimer::singleShot(0, [&] {
        // The main window opens after a logon, under the account's rules.
        mainWindowBeforeLogon = shownMainWindow() != nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("loginWindow") && widget->isVisible()) {
                loginWindowShown = true;
                widget->close();
            }
        }
    });
    // Fails the test instead of hanging when closing does not quit; gone
    // with the test, so it never ends a later test's run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(10000);

    EXPECT_EQ(runApplication(sandbox.defaults()), 0);
    EXPECT_FALSE(mainWindowBeforeLogon);
    EXPECT_TRUE(loginWindowShown);
    EXPECT_TRUE(sandbox.defaults().boolForKey("hasLaunchedOnce")) << "the quit routine ran";
    EXPECT_TRUE(sandbox.defaults().boolForKey("hasLaunchedBefore"));
}

TEST(MainWindowTest, TheStatusLineFollowsTheSessionsStateAndIsDrawn) {
    test::shellApplication();
    ColorManager::applyTheme(ColorTheme::light);
    MainWindow window;
    window.resize(640, 400);
    window.show();
    QLabel* label = window.connectionStatusLabel();
    ASSERT_TRUE(window.statusBar()->isAncestorOf(label));
    EXPECT_EQ(label->text(), QStringLiteral("Disconnected"));

    const QImage disconnected = label->grab().toImage();
    NotificationCenter::defaultCenter()->post(
        Notification(SessionNotification::connectionStatusDidChanged(), SessionStatus::ready));
    EXPECT_EQ(label->text(), QStringLiteral("Connected"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              Colors::shared().toolbarConnectionStatusConnected());
    const QImage connected = label->grab().toImage();
    EXPECT_NE(disconnected, connected) << "the text is drawn";

    // Another notification's object, or none, changes nothing.
    NotificationCenter::defaultCenter()->post(SessionNotification::connectionStatusDidChanged());
    EXPECT_EQ(label->text(), QStringLiteral("Connected"));

    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), window.size() * window.devicePixelRatio());
    // Among the shell's pictures, not loose in the temporary folder.
    const auto file = test::artefactFolder("shell") / "main-window.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string())));
    std::printf("main window picture: %s\n", file.c_str());
}

} // namespace
} // namespace quantelo
