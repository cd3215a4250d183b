/*
 * Gives each test a session on demand and tears it down when the test ends. session() and
 * beforeEachSessionEnds() both reach one listener, which registers itself with the test framework
 * on first use. At a test's end the listener runs the added steps while the session still stands,
 * then destroys it.
 */
#include "support/TestSession.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo::test {

namespace {

// A session and the queues it was made over, destroyed session first.
struct OwnedSession {
    std::shared_ptr<const SessionQueues> queues = SessionQueues::create();
    std::unique_ptr<Session> session = std::make_unique<Session>(queues, NotificationCenter::defaultCenter());

    ~OwnedSession() {
        session->stop(std::nullopt);
        // An empty task run synchronously returns only after the work queued ahead of it, so that
        // work still finds the session alive.
        queues->tradeQueue().sync([] {});
        session.reset();
    }
};

class SessionPerTest final : public ::testing::EmptyTestEventListener {
public:
    // The lock is held while the session is made, so threads making the first call together get
    // the same one. The reference is good until release().
    Session& current() {
        MutexLock lock(mutex_);
        if (!owned_) {
            owned_ = std::make_unique<OwnedSession>();
        }
        return *owned_->session;
    }

    void OnTestEnd(const ::testing::TestInfo&) override { release(); }
    // Catches a session made after the last test ended, such as in a suite's tear-down.
    void OnTestProgramEnd(const ::testing::UnitTest&) override { release(); }

    // Steps are kept for the rest of the program and run in the order added; one added twice runs
    // twice.
    void addStep(std::function<void()> step) {
        MutexLock lock(mutex_);
        steps_.push_back(std::move(step));
    }

private:
    void release() {
        std::vector<std::function<void()>> steps;
        {
            MutexLock lock(mutex_);
            // A test that never asked for a session runs no steps.
            if (!owned_) {
                return;
            }
            // Copied so that the steps run without the lock: one that calls session() takes it
            // again, and still gets the session that is ending.
            steps = steps_;
        }
        for (const auto& step : steps) {
            step();
        }
        std::unique_ptr<OwnedSession> ending;
        {
            MutexLock lock(mutex_);
            ending = std::move(owned_);
        }
        // Outside the lock: what the session's last work runs may ask for it.
        ending.reset();
    }

    Mutex mutex_;
    std::unique_ptr<OwnedSession> owned_ GUARDED_BY(mutex_);
    std::vector<std::function<void()>> steps_ GUARDED_BY(mutex_);
};

SessionPerTest& sessionPerTest() {
    // Owned by the test framework's listener list once appended.
    static SessionPerTest* const listener = [] {
        auto* made = new SessionPerTest;
        ::testing::UnitTest::GetInstance()->listeners().Append(made);
        return made;
    }();
    return *listener;
}

} // namespace

Session& session() { return sessionPerTest().current(); }

void beforeEachSessionEnds(std::function<void()> step) { sessionPerTest().addStep(std::move(step)); }

} // namespace quantelo::test
