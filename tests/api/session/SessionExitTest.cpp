#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "platform/SessionQueues.h"
#include "platform/TimerSource.h"
#include "session/Session.h"
#include "support/ExitChecks.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// What the library's queues do all day: read the session's settings, look up
// texts and format numbers and dates through the shared caches.
void everydayWork() {
    const bool plain = test::session().settings()->disableRegionalFormattingNumbers();
    static_cast<void>(LanguageSwitch::localizedString("alert_title", plain ? "Alert" : ""));
    static_cast<void>(NumberFormatting::formatDouble(1234.5, 2, 2));
    static_cast<void>(FormatType::mediumDateFormatter()->string(dateNow()));
}

// The process exits while the library's queues and a timer are busy with that
// work: nothing may reach the session, the language tables or the formatter
// cache once exit destroys them (ASan and TSan watch), and no thread is left.
TEST(SessionExitDeathTest, ExitWhileTheQueuesAreBusyLeavesTheSharedObjectsAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60); // a hang at exit fails as SIGALRM
            test::failExitIfThreadsOutliveIt();
            auto& queues = test::session().queues();
            LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
            everydayWork();
            for (int i = 0; i < 200; ++i) {
                queues.tradeQueue().async([] {
                    everydayWork();
                    std::this_thread::sleep_for(1ms);
                });
                queues.historyRequestQueue().async(&everydayWork);
                queues.brandingQueue().async(&everydayWork);
            }
            auto timer = TimerSource::create();
            timer->setEventHandler(&everydayWork);
            timer->schedule(TimerSource::Clock::now(), 1ms);
            timer->resume();
            std::this_thread::sleep_for(20ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
