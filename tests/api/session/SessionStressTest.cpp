// The session's model under concurrent reading: "trade_queue" applies a
// scripted transfer and many updates while another thread reads the cache and
// the status in a loop. Meant for the ThreadSanitizer build.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "messages/AccountMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/MarketOperationMessages.h"
#include "messages/RouteMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace quantelo {
namespace {

// Lets a reader thread poll the session's cache, status and flags while the trade queue applies a
// whole logon, a transfer and 100000 further updates. The main thread only queues the work, waits
// until the session is ready, then stops the reader and checks the number of instruments. The two
// sides share nothing but the session and two atomics, so a data race found here lies in the
// session or its cache. The queue must be emptied before the test returns, because the first block
// captures locals by reference.
TEST(SessionStressTest, ReadersSeeWholeCachesWhileTheTradeQueueAppliesATransferAndUpdates) {
    test::ScopedManualMainQueue main;
    auto& session = test::session();
    auto server = std::make_shared<test::FakeServer>();
    session.setServerFactory([server](const ServerInfo&, const UserParams&, Session&) {
        return std::static_pointer_cast<SessionServer>(server);
    });
    session.setStoresFactory(nullptr); // the basic stores, which write the cache

    std::atomic<bool> done{false};
    std::atomic<std::size_t> reads{0};
    std::thread reader([&] {
        std::size_t seen = 0;
        while (!done.load()) {
            // One pass keeps the cache it got: when the transfer's end swaps the caches, the
            // remaining reads of the pass still go to the same one.
            const auto cache = session.dataCache();
            seen +=
                cache->instrumentsDictionary.read([](const auto& instruments) { return instruments.size(); });
            // The account is fetched once and tested in the same step; a second fetch could give
            // another answer, as it is empty until a transfer has brought one.
            if (const auto account = cache->mainUsersAccount()) {
                seen += static_cast<std::size_t>(account->accountID);
            }
            seen += cache->accountsDictionary.count();
            seen += static_cast<std::size_t>(session.sessionStatus());
            seen += session.finishLoading() ? 1 : 0;
            seen += session.isTradingUnlocked() ? 1 : 0;
            reads.fetch_add(1);
        }
        EXPECT_GT(seen, 0u);
    });

    UserParams user;
    user.login = "stress";
    user.password = "stress";
    session.connect(user, ServerInfo(), "stress");
    auto& queue = test::session().queues().tradeQueue();
    queue.async([&] {
        auto logon = std::make_shared<LogonMessage>();
        logon->sessionId = "s";
        session.serverDidLogonUser(logon);
        auto account = std::make_shared<AccountMessage>();
        account->accountId = 1;
        account->userId = 0; // the logged-on user's
        session.messageSink()->deliver(account);
        auto route = std::make_shared<RouteMessage>();
        route->routeID = 1;
        session.messageSink()->deliver(route);
        for (std::int32_t id = 0; id < 1000; ++id) {
            auto instrument = std::make_shared<InstrumentMessage>();
            instrument->instrumentID = id;
            session.messageSink()->deliver(instrument);
        }
        session.serverDidFinishTransfer();
    });
    constexpr int kUpdates = 100000;
    // A hundred blocks of 1000 updates each. The chunk is captured by value because the loop has
    // moved on by the time a block runs.
    for (int chunk = 0; chunk < kUpdates; chunk += 1000) {
        queue.async([&session, chunk] {
            for (int index = chunk; index < chunk + 1000; ++index) {
                if (index % 2 == 0) {
                    auto instrument = std::make_shared<InstrumentMessage>();
                    // Only even indexes come here and 5000 is even, so the ids are 0, 2, up to
                    // 4998: 2500 of them. 500 lie below 1000 and update instruments of the
                    // transfer, 2000 are new, which gives 1000 + 2000 = 3000.
                    instrument->instrumentID = index % 5000;
                    session.messageSink()->deliver(instrument);
                } else {
                    auto account = std::make_shared<AccountMessage>();
                    account->accountId = 1;
                    // The name changes from update to update, so the account the reader looks at
                    // is really rewritten.
                    account->name = "a" + std::to_string(index % 7);
                    session.messageSink()->deliver(account);
                }
                session.serverDidReceiveMessage();
            }
        });
    }
    queue.sync([] {});
    // The transfer's end waits for its symbols, built off the trade queue.
    const auto deadline = test::deadlineAfter(std::chrono::seconds(30));
    while (session.sessionStatus() != SessionStatus::ready && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        queue.sync([] {});
    }
    // Must come before the join: the reader leaves its loop only when it sees this flag.
    done.store(true);
    reader.join();

    EXPECT_EQ(session.sessionStatus(), SessionStatus::ready);
    EXPECT_EQ(session.dataCache()->instrumentsDictionary.get().size(),
              3000u); // the transfer's 1000 and the even ids below 5000
    EXPECT_GT(reads.load(), 0u);

    session.stop(std::nullopt);
    queue.sync([] {});
    main->drain();
    // The factory holds the fake server; clearing it keeps a later connect of the same session
    // from getting this test's server.
    session.setServerFactory(nullptr);
}

} // namespace
} // namespace quantelo
