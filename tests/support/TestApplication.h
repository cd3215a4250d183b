#pragma once

// The one application of a test program that shows widgets: the one another
// test of the program made, else made on first use and kept to the end; at
// the end of each test it deletes the windows the test left to be deleted
// later, before the test's session goes.

#include "platform/MainQueue.h"
#include "platform/QtMainQueue.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace quantelo::test {

// The main queue of a program with an application is Qt's event loop on the
// GUI thread, as in the terminal: what views post runs on the thread they live
// on, never on the library's stand-in thread. A test that installs a queue of
// its own (ScopedManualMainQueue, ScopedQtMainQueue) keeps it for its scope;
// this one is put back for each test that starts with none installed.
class ProgramMainQueue final : public ::testing::EmptyTestEventListener {
public:
    explicit ProgramMainQueue(std::shared_ptr<IMainQueue> queue) : queue_(std::move(queue)) {
        installIfNone();
    }

    void OnTestStart(const ::testing::TestInfo&) override { installIfNone(); }

    // Made once the application exists; the test program's listeners keep it.
    static void installOnce() {
        static const bool installed = [] {
            ::testing::UnitTest::GetInstance()->listeners().Append(
                new ProgramMainQueue(std::make_shared<QtMainQueue>()));
            return true;
        }();
        (void)installed;
    }

private:
    // Only this thread installs main queues, and every queue a test installs
    // has it for its main thread: the stand-in alone answers that it is not.
    void installIfNone() {
        if (!MainQueue::isCurrent()) {
            MainQueue::install(queue_);
        }
    }

    std::shared_ptr<IMainQueue> queue_;
};

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "quantelo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (made == nullptr) {
            // As the terminal starts: a web engine view shares its drawing
            // contexts with the widgets.
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            made = new QApplication(argc, argv);
            // The windows a test left to be deleted later go before its session.
            beforeEachSessionEnds(
                [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        }
        ProgramMainQueue::installOnce();
        return made;
    }();
    return *app;
}

} // namespace quantelo::test
