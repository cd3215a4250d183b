#include "platform/QtMainQueue.h"
#include "platform/MainQueue.h"
#include "platform/NotificationPosting.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

QApplication& application() { return test::testApplication(); }

// Runs the event loop until quit() or 10 seconds (then answers 99).
int runLoop() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    return QCoreApplication::exec();
}

TEST(QtMainQueueTest, PostFromBackgroundThreadRunsOnTheGuiThread) {
    auto& app = application();
    ScopedQtMainQueue installed;
    EXPECT_TRUE(MainQueue::isCurrent());

    QThread* ranOn = nullptr;
    bool currentThere = false;
    std::atomic<bool> currentOnWorker{true};
    std::thread worker([&] {
        currentOnWorker = MainQueue::isCurrent();
        MainQueue::async([&] {
            ranOn = QThread::currentThread();
            currentThere = MainQueue::isCurrent();
            QCoreApplication::quit();
        });
    });
    EXPECT_EQ(runLoop(), 0);
    worker.join();
    EXPECT_EQ(ranOn, app.thread());
    EXPECT_TRUE(currentThere);
    EXPECT_FALSE(currentOnWorker.load());
}

// A test program's application brings Qt's loop as the main queue: what a
// view posts with no queue of the test's own runs on the GUI thread, never on
// the stand-in's thread. A test's own queue takes the posts for its scope.
TEST(QtMainQueueTest, TheTestApplicationPostsToTheGuiThread) {
    auto& app = application();
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        MainQueue::async([&] {
            ranOn = QThread::currentThread();
            QCoreApplication::quit();
        });
    });
    worker.join();
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(ranOn, app.thread());
    {
        test::ScopedManualMainQueue own;
        bool ran = false;
        MainQueue::async([&] { ran = true; });
        EXPECT_EQ(own->drain(), 1u);
        EXPECT_TRUE(ran);
    }
    // The program's queue is back once the test's own is gone.
    ranOn = nullptr;
    MainQueue::async([&] {
        ranOn = QThread::currentThread();
        QCoreApplication::quit();
    });
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(ranOn, app.thread());
}

TEST(QtMainQueueTest, NotificationsFromOneThreadArriveInOrderAfterThePostReturns) {
    auto& app = application();
    ScopedQtMainQueue installed;
    std::vector<int> seen;
    bool allOnGui = true;
    auto registration =
        observe(NotificationCenter::defaultCenter(), "qt.test.order", [&](const Notification& n) {
            allOnGui &= QThread::currentThread() == app.thread();
            seen.push_back(*n.objectAs<int>());
            if (seen.size() == 200) {
                QCoreApplication::quit();
            }
        });
    // From the GUI thread itself: not delivered during the post.
    postNotificationWithObject(NotificationCenter::defaultCenter(), "qt.test.order", 0);
    EXPECT_TRUE(seen.empty());
    std::thread worker([] {
        for (int i = 1; i < 200; ++i) {
            postNotificationWithObject(NotificationCenter::defaultCenter(), "qt.test.order", i);
        }
    });
    worker.join();
    EXPECT_EQ(runLoop(), 0);
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
    }
    EXPECT_TRUE(allOnGui);
}

// Reads the type of every event the application dispatches, as the
// application-wide input filters do, before the receiver's own lock is taken.
class TypeReadingFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        typesRead += event->type() != QEvent::None ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
    int typesRead = 0;
};

// The drain event a worker's post brings is made on the GUI thread (an
// application filter's read of it is then ordered after its making, which
// ThreadSanitizer checks), and each drain leaves the next: posts from a
// worker, and from a task while its batch runs, run turn after turn.
TEST(QtMainQueueTest, AnApplicationFilterSeesTheDrainOfEveryTurnFromAWorker) {
    auto& app = application();
    ScopedQtMainQueue installed;
    TypeReadingFilter filter;
    app.installEventFilter(&filter);
    std::vector<int> ran;
    for (int turn = 0; turn < 5; ++turn) {
        std::thread worker([&ran, turn] {
            MainQueue::async([&ran, turn] {
                ran.push_back(turn);
                MainQueue::async([&ran, turn] {
                    ran.push_back(100 + turn);
                    QCoreApplication::quit();
                });
            });
        });
        EXPECT_EQ(runLoop(), 0) << "turn " << turn;
        worker.join();
    }
    app.removeEventFilter(&filter);
    EXPECT_EQ(ran, (std::vector<int>{0, 100, 1, 101, 2, 102, 3, 103, 4, 104}));
    EXPECT_GE(filter.typesRead, 10);
}

TEST(QtMainQueueTest, AThrowingTaskIsReportedAndTheRestOfItsBatchStillRuns) {
    application();
    ScopedQtMainQueue installed;
    std::vector<int> ran;
    MainQueue::async([&] { ran.push_back(1); });
    MainQueue::async([] { throw std::runtime_error("main queue test failure"); });
    MainQueue::async([&] { ran.push_back(2); });
    MainQueue::async([] { throw 42; });
    MainQueue::async([&] {
        ran.push_back(3);
        QCoreApplication::quit();
    });
    testing::internal::CaptureStderr();
    const int loop = runLoop();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loop, 0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(report.find("main queue test failure"), std::string::npos) << report;
}

} // namespace
} // namespace quantelo
