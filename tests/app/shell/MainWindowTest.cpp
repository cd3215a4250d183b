#include "shell/MainWindow.h"
#include "shell/Application.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Starts the terminal as main() does, offscreen, closes its window and expects
// the event loop to end cleanly.
TEST(MainWindowTest, StartsAndQuitsWhenClosed) {
    int argc = 1;
    char name[] = "quantelo";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QString title;
    QTimer::singleShot(0, [&title] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<quantelo::MainWindow*>(w)) {
                title = main->windowTitle();
                main->close();
            }
        }
    });
    // Fails the test instead of hanging when closing does not quit.
    QTimer::singleShot(10000, [] { QApplication::exit(99); });

    EXPECT_EQ(quantelo::runApplication(), 0);
    EXPECT_EQ(title, QStringLiteral("Quantelo"));
}

} // namespace
