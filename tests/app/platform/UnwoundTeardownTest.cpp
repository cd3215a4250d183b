#include "platform/UnwoundTeardown.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// The application's loop, with the test's steps run from it; ended by the
// last step or after 10 seconds (then answers 99).
int runLoop(std::function<void()> first) {
    test::testApplication();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    QTimer::singleShot(0, std::move(first));
    return QCoreApplication::exec();
}

// A handler hands work in and then runs a loop of its own (a box's): the
// work waits through that loop and runs once the handler has returned, in
// the order handed in, whatever the loop ran meanwhile.
TEST(UnwoundTeardownTest, WorkWaitsForTheLoopInsideTheHandlerAndTheHandlerItself) {
    UnwoundTeardown teardown;
    std::vector<std::string> seen;
    const int code = runLoop([&] {
        teardown.later([&] { seen.push_back("first work"); });
        QEventLoop box;
        // Inside the box's loop: more work, and many passes of the loop.
        QTimer::singleShot(0, [&] { teardown.later([&] { seen.push_back("second work"); }); });
        int passes = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (++passes == 5) {
                seen.push_back("box closes");
                box.quit();
            }
        });
        ticks.start(1);
        box.exec();
        ticks.stop();
        seen.push_back("handler returns");
        teardown.later([] { QCoreApplication::exit(0); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"box closes", "handler returns", "first work", "second work"}));
}

// Work handed in where no loop runs (a test's own key press) runs at the
// next pass of the events; what still waits when the owner goes runs then.
TEST(UnwoundTeardownTest, WorkRunsAtTheNextPassOrWithItsOwner) {
    test::testApplication();
    int ran = 0;
    {
        UnwoundTeardown teardown;
        teardown.later([&] { ++ran; });
        EXPECT_EQ(ran, 0) << "not while its handler runs";
        QApplication::processEvents();
        EXPECT_EQ(ran, 1);
        teardown.later([&] { ++ran; });
        EXPECT_TRUE(teardown.isWaiting());
    }
    EXPECT_EQ(ran, 2) << "the owner's end runs what waits";
}

} // namespace
} // namespace quantelo
