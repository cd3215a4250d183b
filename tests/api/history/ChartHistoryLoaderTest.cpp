/*
 * Drives a ChartHistoryLoader through fake connections and a real on-disk cache, and checks what
 * it requests, delivers and stores. The fixture builds an environment of lambdas that read its own
 * fields, so a test changes the user, the change number or the connection outcome by assigning a
 * field. start() runs a loader and drains the serial queue; the test then inspects the recorded
 * connections and answers them through the listener they hold. Results land in a
 * RecordingHistoryDelegate, which must be replaced before a further load because onlyResult()
 * expects exactly one result and one finish. Loads within a test share one cache folder and one
 * saving master.
 */
#include "history/loader/ChartHistoryLoader.h"
#include "codec/wire/Message.h"
#include "history/cache/DBConnector.h"
#include "history/cache/FileSavingWrapper.h"
#include "messages/ReplyMessages.h"
#include "platform/SerialQueue.h"
#include "session/stores/SessionStores.h"
#include "support/MessageFactory.h"
#include "support/Patience.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quantelo {
namespace {

namespace fs = std::filesystem;
using test::MessageFactory;

// The ranges loaded here end by 500, far before this moment, so none of them reaches into the
// future.
constexpr std::int64_t kLoaderNow = 1'700'000'000'000;
constexpr std::int32_t kRoute = 5;
// Differs from kRoute on purpose: the symbol is given on route 5 and the environment maps every
// route to 9, so a test can tell which of the two a request or a cache name uses.
constexpr std::int32_t kQuoteRoute = 9;

// Connections that record what the node sends; the test answers through the
// node's listener.
struct FakeHistoryConnection final : HistoryConnection {
    // Held weakly, so a connection kept by the test does not keep its listener alive. Once the
    // listener is gone, answer() and fail() do nothing.
    std::weak_ptr<HistoryConnectionListener> listener;
    // Given by the loader when it asks for a connection and handed back in each callback, so the
    // listener knows which of its connections is speaking.
    std::size_t entry = 0;
    std::vector<std::shared_ptr<Message>> sent;
    // Only recorded: answer() and fail() do not look at it, which lets a test deliver messages
    // after the close.
    bool closed = false;
    void send(const std::shared_ptr<Message>& message) override { sent.push_back(message); }
    void close() override { closed = true; }

    // Calls the listener directly on the test's thread, not through the queue. Tests read the
    // delegate right afterwards, so they rely on the result being delivered before this returns.
    void answer(const std::shared_ptr<Message>& message) {
        if (auto l = listener.lock())
            l->historyConnectionReceived(entry, message);
    }
    void fail() {
        if (auto l = listener.lock())
            l->historyConnectionFailed(entry, "the history connection ended");
    }
    // Reads the first message sent. at(0) throws if nothing was sent, and an absent field gives
    // -1, which no test expects as a time.
    std::int64_t sentTime(FieldID id) const { return sent.at(0)->getValue<std::int64_t>(id).value_or(-1); }
};

struct LoadResult {
    std::shared_ptr<const LoadedHistory> records;
    bool failed = false;
    std::optional<std::uint16_t> subID;
    std::int64_t subIDDate = -1;
};

// Serves as both delegates of a load. Callbacks write under the mutex because a result may come
// from another thread, while onlyResult() reads without it. A test must therefore drain the queue,
// or answer on its own thread, before it looks.
class RecordingHistoryDelegate final : public HistoryLoaderDelegate, public HistoryLoaderFinisherDelegate {
public:
    void historyLoaded(const std::shared_ptr<const LoadedHistory>& records, const HistoryLoader&,
                       const ReloadHistoryParams&, std::optional<std::uint16_t> subID, std::int64_t subIDDate,
                       bool failed) override {
        std::lock_guard lock(mutex);
        results.push_back({records, failed, subID, subIDDate});
        changed.notify_all();
    }
    void historyLoaderDidFinish(const HistoryLoader&) override {
        std::lock_guard lock(mutex);
        ++finished;
    }
    bool waitForResult(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        // The predicate is checked before waiting, so a result that came earlier is not missed.
        // False means the time ran out with no result.
        return changed.wait_for(lock, test::patience(timeout), [&] { return !results.empty(); });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<LoadResult> results;
    // A count rather than a flag, so that a second finish of the same load makes onlyResult()
    // fail.
    int finished = 0;
};

class RejectRecordingLog final : public IEventLogBox {
public:
    void addEvent(const SessionEvent&, bool) override {}
    void addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>&) override {}
    void handleBusinessReject(const std::shared_ptr<const RejectMessage>& message) override {
        rejects.push_back(message->comment);
    }
    std::vector<std::string> rejects;
};

// Builds one part of an answer, with a bar of fixed prices for each time. The end and depth limit
// fields are written only when true; otherwise they are absent, not false.
std::shared_ptr<Message> historyAnswer(std::int32_t requestId, std::vector<std::int64_t> times,
                                       bool end = true, bool depthLimit = false) {
    MessageFactory answer(MessageID::historyFilesResponse);
    answer.int32(FieldID::requestId, requestId);
    if (depthLimit)
        answer.boolean(FieldID::quoteHistoryDepthLimitReached, true);
    for (auto t : times)
        answer.group(GroupType::quoteBar, [t](MessageFactory& bar) {
            bar.date(FieldID::timestamp, t)
                .float64(FieldID::open, 1)
                .float64(FieldID::high, 2)
                .float64(FieldID::low, 0.5)
                .float64(FieldID::previousClosePrice, 1.5)
                .int64(FieldID::ticks, 4)
                .float64(FieldID::volume, 12);
        });
    if (end)
        answer.boolean(FieldID::responceEnd, true);
    return answer.build();
}

// Each row must have at least one side: the info slot is read first, and the ask slot only when
// that one is empty.
std::vector<std::int64_t> infoTimes(const LoadResult& result) {
    std::vector<std::int64_t> times;
    for (std::size_t row = 0; row < result.records->size(); ++row) {
        const auto info = result.records->info(row);
        times.push_back(info ? info->leftTimeTicks : result.records->askInfo(row)->leftTimeTicks);
    }
    return times;
}

// The records of one empty minute bar starting at `time`.
BarRecords oneStoredBar(std::int64_t time = 0) {
    BaseInterval bar(1);
    bar.leftTimeTicks = time;
    BarRecords records;
    records.append(bar);
    return records;
}

class ChartHistoryLoaderTest : public ::testing::Test {
protected:
    fs::path folder = test::makeTempDir("history-loader");
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("history-test");
    std::shared_ptr<HistoryFilesSavingMaster> master =
        std::make_shared<HistoryFilesSavingMaster>(folder, [] { return kLoaderNow; });
    std::vector<std::shared_ptr<FakeHistoryConnection>> connections;
    std::shared_ptr<RejectRecordingLog> eventLog = std::make_shared<RejectRecordingLog>();
    std::vector<std::string> errors;
    // Read by a lambda at each call, so user.reset() takes effect for the next load without a new
    // environment. The same holds for changeAnswer and startConnections.
    std::optional<std::int64_t> user = 7;
    std::optional<std::int64_t> changeAnswer;
    bool startConnections = true;
    // Must stay below queue and master. Members are initialised in declaration order, and
    // makeEnvironment() copies master and takes the raw pointer of queue.
    std::shared_ptr<HistoryLoaderEnvironment> environment = makeEnvironment();
    std::shared_ptr<RecordingHistoryDelegate> delegate = std::make_shared<RecordingHistoryDelegate>();
    std::shared_ptr<ChartHistoryLoader> loader;

    // Work still queued could touch the cache files or, through a captured `this`, the fixture's
    // fields, so the queue is drained before the folder goes. The error code overload keeps a
    // failed removal from throwing out of the destructor.
    ~ChartHistoryLoaderTest() override {
        queue->sync([] {});
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::shared_ptr<HistoryLoaderEnvironment> makeEnvironment() {
        auto env = std::make_shared<HistoryLoaderEnvironment>();
        env->userID = [this] { return user; };
        env->quoteRouteID = [](std::int32_t) -> std::optional<std::int32_t> { return kQuoteRoute; };
        env->connectionAlias = [] { return std::string("Demo"); };
        env->checkHistoryChanged = [this](const SymbolID&, QuoteBarType, std::int64_t, std::int64_t,
                                          std::int64_t, HistoryLoaderEnvironment::ChangeAnswer answer) {
            // Answers before the call returns, so the check adds no wait of its own to a load.
            answer(true, changeAnswer);
        };
        env->eventLog = [this] { return eventLog; };
        env->reportError = [this](const std::string& text) { errors.push_back(text); };
        env->connections = [this](const ServerInfo&, SerialQueue&,
                                  std::weak_ptr<HistoryConnectionListener> listener,
                                  std::size_t entry) -> std::shared_ptr<HistoryConnection> {
            // A null connection plays the part of one that could not be started.
            if (!startConnections)
                return nullptr;
            auto connection = std::make_shared<FakeHistoryConnection>();
            connection->listener = std::move(listener);
            connection->entry = entry;
            // Recorded in the order the loader asks, so connections[i] belongs to its request
            // number i, counted from 0.
            connections.push_back(connection);
            return connection;
        };
        env->savingMaster = master;
        // A raw pointer without ownership. The queue member is declared before the environment and
        // the loader, so it is released after them.
        env->queue = queue.get();
        // Tests that answer by hand depend on zero not ending an unanswered load. Only
        // SilenceFailsTheLoadOnce sets a real limit.
        env->answerTimeout = std::chrono::milliseconds(0);
        env->now = [] { return kLoaderNow; };
        return env;
    }

    ReloadHistoryParams params(std::int64_t from, std::int64_t to, QuoteBarType type = QuoteBarType::trade) {
        ReloadHistoryParams p;
        p.symbolID = SymbolID(kRoute, 77);
        // Dereferences symbolID, so that must be assigned first.
        p.timeFrameInfo = TimeFrameInfo(*p.symbolID, 1, type, nullptr);
        p.fromTime = from;
        p.toTime = to;
        return p;
    }
    // Replaces any earlier loader and returns once the queue has run the work posted so far, when
    // the requests are recorded or a load that needs none has delivered. The request and the
    // loader both take the current delegate, so a test that wants a new one must assign it before
    // this call.
    void start(const ReloadHistoryParams& p) {
        auto request = ChartHistoryRequest::make(p, delegate);
        loader = std::make_shared<ChartHistoryLoader>(
            1, ServerInfo("history:443", true),
            std::static_pointer_cast<const ChartHistoryRequest>(request.details), delegate, environment);
        loader->start();
        queue->sync([] {});
    }
    // Opens the series the loader itself uses: the quote route instead of kRoute, period 1, and
    // the alias the environment returns. Another value in any of these would name other files, and
    // the test would look at an empty cache.
    DBConnector cache(QuoteBarType type = QuoteBarType::trade) {
        return DBConnector(SymbolID(kQuoteRoute, 77), 1, type, "Demo", false, master);
    }
    // ASSERT macros need a void function, so these are EXPECTs. With no result at all, at(0)
    // throws and ends the test.
    const LoadResult& onlyResult() {
        EXPECT_EQ(delegate->results.size(), 1u);
        EXPECT_EQ(delegate->finished, 1);
        return delegate->results.at(0);
    }
};

TEST_F(ChartHistoryLoaderTest, ACachedRangeSendsNothing) {
    auto stored = cache();
    // The saved interval equals the requested one, so no hole is left. The bar itself starts at 0,
    // outside that interval, and is still delivered with it.
    stored.dbWrapper().save(oneStoredBar(), {100, 200});
    start(params(100, 200));
    EXPECT_TRUE(connections.empty());
    EXPECT_FALSE(onlyResult().failed);
    EXPECT_EQ(onlyResult().records->size(), 1u);
}

// The cached interval 120 to 180 splits 100 to 300 into two holes, 100 to 120 and 180 to 300, and
// each gets its own connection in time order.
TEST_F(ChartHistoryLoaderTest, RequestsEachHoleAndReturnsTimeOrder) {
    { cache().dbWrapper().save(oneStoredBar(150), {120, 180}); }
    start(params(100, 300));
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0]->sentTime(FieldID::startTime), 100);
    EXPECT_EQ(connections[0]->sentTime(FieldID::endTime), 120);
    EXPECT_EQ(connections[1]->sentTime(FieldID::startTime), 180);
    // The request names the quote route and its entry.
    EXPECT_EQ(connections[1]->sent[0]->getValue<std::int32_t>(FieldID::routeId), kQuoteRoute);
    // Request ids count from 1 here, so connections[1] carries 2.
    EXPECT_EQ(connections[1]->sent[0]->getValue<std::int32_t>(FieldID::requestId), 2);

    // The later hole is answered first. Nothing may be delivered until both answers are in, and
    // the result must still follow time, with the cached 150 between 110 and 200.
    connections[1]->answer(historyAnswer(2, {200, 250}));
    EXPECT_TRUE(delegate->results.empty());
    connections[0]->answer(historyAnswer(1, {100, 110}));
    EXPECT_EQ(infoTimes(onlyResult()), (std::vector<std::int64_t>{100, 110, 150, 200, 250}));
    EXPECT_TRUE(connections[0]->closed && connections[1]->closed);

    // Kept on disk: the same range again asks for nothing.
    connections.clear();
    delegate = std::make_shared<RecordingHistoryDelegate>();
    start(params(100, 300));
    EXPECT_TRUE(connections.empty());
    EXPECT_EQ(infoTimes(onlyResult()), (std::vector<std::int64_t>{100, 110, 150, 200, 250}));
}

TEST_F(ChartHistoryLoaderTest, AnAnswerInPartsEndsOnlyWithItsLastPart) {
    start(params(100, 300));
    ASSERT_EQ(connections.size(), 1u);
    // A request id of 0 is accepted for this connection's request, whereas the failure cases below
    // show that 3 is refused.
    connections[0]->answer(historyAnswer(0, {100}, false));
    connections[0]->answer(historyAnswer(0, {110}, false));
    EXPECT_TRUE(delegate->results.empty());
    connections[0]->answer(historyAnswer(0, {120}, true));
    EXPECT_EQ(infoTimes(onlyResult()), (std::vector<std::int64_t>{100, 110, 120}));
    EXPECT_FALSE(onlyResult().failed);
}

TEST_F(ChartHistoryLoaderTest, MergesBidAndAskIntoThreeHolders) {
    auto p = params(0, 500, QuoteBarType::bid);
    p.requestBothBidAndAsk = true;
    start(p);
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[1]->sent[0]->getValue<std::int8_t>(FieldID::barsType), 2); // ask
    // The ask side answers first, so bars must be assigned to a side by their connection and not
    // by arrival. Bid times 0 and 60 and ask times 60 and 120 then share three rows: 0 with bid
    // only, 60 with both, 120 with ask only.
    connections[1]->answer(historyAnswer(0, {60, 120}));
    connections[0]->answer(historyAnswer(0, {0, 60}));
    const auto& result = onlyResult();
    ASSERT_EQ(result.records->size(), 3u);
    EXPECT_TRUE(result.records->info(0) && !result.records->askInfo(0));
    EXPECT_TRUE(result.records->info(1) && result.records->askInfo(1));
    EXPECT_TRUE(!result.records->info(2) && result.records->askInfo(2));
}

// The cases run one after another over the same folder and range. A failure that left an interval
// behind could let the next case find it in the cache and send a different request or none.
TEST_F(ChartHistoryLoaderTest, EveryFailureEndsTheLoadOnceAndCachesNothing) {
    struct FailureCase {
        const char* name;
        std::function<void(FakeHistoryConnection&)> act;
        // Whether the one bar received before the failure still reaches the delegate: a failed
        // result keeps the bars it already had, and they are not cached.
        bool barsDelivered;
    };
    const FailureCase cases[] = {
        {"reject",
         [](FakeHistoryConnection& c) {
             c.answer(MessageFactory(MessageID::businessReject).text(FieldID::comment, "no history").build());
         },
         false},
        {"logout", [](FakeHistoryConnection& c) { c.answer(MessageFactory(MessageID::logout).build()); },
         false},
        {"depth limit", [](FakeHistoryConnection& c) { c.answer(historyAnswer(0, {100}, true, true)); },
         true},
        {"closed mid-answer",
         [](FakeHistoryConnection& c) {
             c.answer(historyAnswer(0, {100}, false));
             c.fail();
         },
         true},
        {"wrong request id", [](FakeHistoryConnection& c) { c.answer(historyAnswer(3, {100})); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connections.clear();
        delegate = std::make_shared<RecordingHistoryDelegate>();
        start(params(100, 300));
        ASSERT_EQ(connections.size(), 1u);
        c.act(*connections[0]);
        // Anything after the end changes nothing.
        connections[0]->answer(historyAnswer(0, {200}));
        connections[0]->fail();
        // Checked after the late messages, so a second result or finish caused by them would show
        // in the counts.
        const auto& result = onlyResult();
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.records->size(), c.barsDelivered ? 1u : 0u);
        EXPECT_TRUE(connections[0]->closed);
        EXPECT_TRUE(cache().dbWrapper().cachedIntervals().empty());
    }
    // The log lives through all five cases, so one entry means that only the reject case wrote to
    // it.
    EXPECT_EQ(eventLog->rejects, std::vector<std::string>{"no history"});
    EXPECT_FALSE(errors.empty());
}

// First no connection can be had, then no user either. Both loads must fail inside start(), as
// nothing answers or waits afterwards.
TEST_F(ChartHistoryLoaderTest, MissingPartsFailTheLoad) {
    startConnections = false;
    start(params(100, 300));
    EXPECT_TRUE(onlyResult().failed);

    delegate = std::make_shared<RecordingHistoryDelegate>();
    user.reset();
    start(params(100, 300));
    EXPECT_TRUE(onlyResult().failed);
}

TEST_F(ChartHistoryLoaderTest, SilenceFailsTheLoadOnce) {
    // Set before start() hands the shared environment to a loader. The five seconds below are only
    // an upper bound for the wait; the load itself should give up after 30 ms.
    environment->answerTimeout = std::chrono::milliseconds(30);
    start(params(100, 300));
    ASSERT_TRUE(delegate->waitForResult(std::chrono::seconds(5)));
    // waitForResult() returns as soon as the result is recorded, when the finish call may still be
    // under way. Draining the queue lets it complete before onlyResult() counts it.
    queue->sync([] {});
    EXPECT_TRUE(onlyResult().failed);
}

// The cache holds change number 5. An answer of 5 is not higher, so the stored range is served. An
// answer of 6 makes the whole range 100 to 300 a hole again, although it was cached.
TEST_F(ChartHistoryLoaderTest, AHigherChangeNumberForcesAReload) {
    {
        auto stored = cache();
        stored.dbWrapper().save(oneStoredBar(), {100, 300});
        stored.setLastHistoryChangeSequenceNumber(5);
    }
    auto p = params(100, 300);
    p.needCheckSequenceNum = true;

    changeAnswer = 5;
    start(p);
    EXPECT_TRUE(connections.empty());
    EXPECT_FALSE(onlyResult().failed);

    changeAnswer = 6;
    delegate = std::make_shared<RecordingHistoryDelegate>();
    start(p);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0]->sentTime(FieldID::startTime), 100);
    EXPECT_EQ(connections[0]->sentTime(FieldID::endTime), 300);
    // The connection has not been answered yet, so the new number is stored when the reload starts
    // and not when its bars arrive.
    EXPECT_EQ(cache().lastHistoryChangeSequenceNumber(), 6);
}

} // namespace
} // namespace quantelo
