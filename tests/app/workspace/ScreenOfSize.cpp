/*
 * Compares the primary screen with a wanted size and, for a test that needs another one, runs that
 * test again in a child process. The rerun describes the screen in a file for Qt's offscreen
 * platform, names that file in the child's environment and filters the child down to the current
 * test. There onScreenOfSize holds, so the test runs its body instead of starting a further child.
 */
#include "ScreenOfSize.h"

#include "support/ChildRun.h"
#include "support/Patience.h"
#include "support/ProcessDataHome.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

namespace quantelo::test {

bool onScreenOfSize(int width, int height) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->geometry().size() == QSize(width, height);
}

ScreenRun rerunOnScreenOfSize(int width, int height) {
    ScreenRun run;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir folder;
    // Outside a running test gtest has no current test to name. The run then keeps its exit code
    // of -1, and output tells why.
    if (test == nullptr || !folder.isValid()) {
        run.output = "no current test or no temporary folder";
        return run;
    }
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    {
        // The stream closes at the end of this block, so the description is written out before the
        // child reads it.
        std::ofstream file(config.toStdString());
        file << "{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, \"screens\": "
                "[{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": "
             << width << ", \"height\": " << height
             << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Changes only this copy of the environment; the running process keeps its own platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    // The child makes a home of its own and removes it when it ends.
    environment.remove(QString::fromLatin1(kProcessHomeVariable));
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const std::string output = folder.filePath(QStringLiteral("output.txt")).toStdString();
    const auto limit = patience(std::chrono::minutes(2));
    std::vector<std::string> entries;
    for (const QString& entry : environment.toStringList()) {
        entries.push_back(entry.toStdString());
    }
    const ChildRun child = runChild(QCoreApplication::applicationFilePath().toStdString(),
                                    {filter.toStdString()}, entries, output, limit);
    run.exitCode = child.exitCode;
    // The folder and the output file in it are removed on return, so the text has to leave in run.
    run.output = child.output;
    return run;
}

} // namespace quantelo::test
