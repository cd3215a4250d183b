// History loaders end to end against the simulated platform: the session's
// server starts them, they ask the simulated history node for what the disk
// cache lacks and keep the answers on disk.

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "history/loader/ChartHistoryLoader.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "services/EventItem.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "session/connection/SessionServer.h"
#include "support/HistorySimulatorFixture.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace quantelo {
namespace {

// Runs history loads through the session's server against a simulated platform, then checks what
// the caller got, what the history node was asked and what stayed on disk. Each test first calls
// start(), which may edit the scenario, and then passes a range to load(), which blocks until its
// delegate has been called. The delegate is where the loader's callback and the test body meet, so
// its fields are touched only under its mutex. Requests are counted from the messages the
// simulator received, which is how a test tells a load served from disk from one that went to the
// node.
class WaitingHistoryDelegate final : public HistoryLoaderDelegate {
public:
    void historyLoaded(const std::shared_ptr<const LoadedHistory>& records, const HistoryLoader&,
                       const ReloadHistoryParams&, std::optional<std::uint16_t>, std::int64_t,
                       bool failed) override {
        std::lock_guard lock(mutex_);
        // A later call overwrites the records and the flag, while calls_ goes on counting. That
        // count is what shows a load that ended twice.
        records_ = records;
        failed_ = failed;
        ++calls_;
        changed_.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        // The predicate looks at calls_, so an answer that came before wait() is not missed and a
        // spurious wake-up does not end the wait. The result is false when the time runs out with
        // no call.
        return changed_.wait_for(lock, test::patience(std::chrono::seconds(20)), [&] { return calls_ > 0; });
    }
    // Gives a copy made under the lock, so the caller can walk it freely. Before the first call,
    // or after a call with a null pointer, the copy is empty.
    LoadedHistory records() {
        std::lock_guard lock(mutex_);
        return records_ ? *records_ : LoadedHistory();
    }
    bool failed() {
        std::lock_guard lock(mutex_);
        return failed_;
    }
    int calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const LoadedHistory> records_;
    bool failed_ = false;
    int calls_ = 0;
};

// Adds to the simulator fixture the range builder, the blocking load and the counters of requests
// and cached files that the tests share.
class HistoryLoaderSimulatorTest : public test::HistorySimulatorFixture {
protected:
    HistoryLoaderSimulatorTest() : HistorySimulatorFixture("history-sim") {}

    // The demo platform, its scenario changed by `edit`, and a session logged on to it.
    void start(const std::function<void(nlohmann::ordered_json&)>& edit = {}) {
        startWithHistory(edit ? test::scenario("demo.json", edit) : test::scenario("demo.json"),
                         "history-loader-test");
    }

    // Builds the request for one whole past hour of one-minute trade bars. At 14:25 UTC the hour
    // is 14:00 and the range runs from 11:00 to 12:00, so every bar in it is long complete and the
    // bounds fall on whole minutes.
    static ReloadHistoryParams minuteBars(std::int64_t tradableID, bool checkSequence = false) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        // Integer division drops the part of the hour already gone; multiplying back gives the
        // start of the current hour in milliseconds.
        const std::int64_t hour = now / 3'600'000 * 3'600'000;
        ReloadHistoryParams params;
        params.symbolID = SymbolID(1, tradableID);
        params.timeFrameInfo = TimeFrameInfo(*params.symbolID, 1, QuoteBarType::trade, nullptr);
        params.fromTime = hour - 3 * 3'600'000;
        params.toTime = hour - 2 * 3'600'000;
        params.needCheckSequenceNum = checkSequence;
        return params;
    }

    // Starts one load and waits for its end. Each call makes a new delegate, so calls() counts the
    // endings of that load alone. Without a server the expectation fails and the delegate comes
    // back uncalled: no records, not failed, zero calls.
    std::shared_ptr<WaitingHistoryDelegate> load(const ReloadHistoryParams& params) {
        auto delegate = std::make_shared<WaitingHistoryDelegate>();
        const auto server = test::session().server();
        EXPECT_TRUE(server);
        if (!server)
            return delegate;
        // The delegate goes in twice, once to build the request and once to the load itself. A
        // result without a value means that the load did not start.
        EXPECT_TRUE(server->loadHistory(ChartHistoryRequest::make(params, delegate), delegate).has_value());
        EXPECT_TRUE(delegate->wait());
        return delegate;
    }
    std::size_t historyRequests() const { return receivedCount(MessageID::historyFilesRequest); }

    // The requests the history node received, as [startTime, endTime] and barsType.
    struct SentRequest {
        std::int64_t from;
        std::int64_t to;
        std::int8_t barsType;
    };
    // Picks the history requests out of everything the simulator received and keeps their order of
    // arrival. A field absent from the message reads as -1, so it cannot pass for a real time or
    // side in the comparisons.
    std::vector<SentRequest> sentRequests() const {
        std::vector<SentRequest> out;
        for (const auto& received : sim_->received())
            if (received.message->type() ==
                static_cast<std::int16_t>(rawValue(MessageID::historyFilesRequest)))
                out.push_back({received.message->getValue<std::int64_t>(FieldID::startTime).value_or(-1),
                               received.message->getValue<std::int64_t>(FieldID::endTime).value_or(-1),
                               received.message->getValue<std::int8_t>(FieldID::barsType).value_or(-1)});
        return out;
    }

    // The data files the disk cache holds (indexes aside).
    std::size_t dataFiles() const {
        std::size_t count = 0;
        // With the error code given, a folder that cannot be opened yields an empty walk instead
        // of an exception, so a cache folder that was never made counts as zero files.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ignored))
            if (entry.is_regular_file() && entry.path().extension() != ".map" &&
                entry.path().extension() != ".tmp")
                ++count;
        return count;
    }

    // Rows without an info bar are skipped, so the result can be shorter than records.size().
    static std::vector<std::int64_t> infoTimes(const LoadedHistory& records) {
        std::vector<std::int64_t> times;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (const auto bar = records.info(i))
                times.push_back(bar->leftTimeTicks);
        return times;
    }
};

// Each way a node's answer can go wrong ends the load once, as failed, and
// leaves nothing on disk.
TEST_F(HistoryLoaderSimulatorTest, EveryFailureOfTheNodeEndsTheLoadOnceAndCachesNothing) {
    // One way for the node to fail. barsDelivered tells whether the delegate still gets the bars
    // that arrived before the failure; the load counts as failed either way.
    struct Case {
        const char* name;
        std::function<void(nlohmann::ordered_json&)> edit;
        bool barsDelivered;
    };
    // Matches only the response that carries the end flag, so the parts before it go through
    // untouched.
    const nlohmann::ordered_json lastPart = {{"type", "historyFilesResponse"},
                                             {"fields", {{"responceEnd", true}}}};
    const std::vector<Case> cases = {
        {"refused",
         [](nlohmann::ordered_json& json) {
             json["rejects"] = nlohmann::ordered_json::array({{{"request", "historyFilesRequest"},
                                                               {"role", "history"},
                                                               {"errorCode", 1},
                                                               {"comment", "no history here"}}});
         },
         false},
        {"closed mid-answer",
         [lastPart](nlohmann::ordered_json& json) {
             // Ten records a part split the hour's bars over several responses. The early parts
             // arrive whole and only the last is cut, which is why this case alone expects bars.
             json["history"]["partSize"] = 10;
             json["controls"]["dropMidFrame"] = nlohmann::ordered_json::array({lastPart});
         },
         true},
        {"silent until the time-out",
         [](nlohmann::ordered_json& json) {
             // The answer is held back for 5000 ms, well beyond the 500 ms time-out that the loop
             // sets for this case, so the time-out has to end the load.
             json["controls"]["delay"] = nlohmann::ordered_json::array(
                 {{{"match", {{"type", "historyFilesResponse"}}}, {"milliseconds", 5000}}});
         },
         false},
        {"a wrong request id",
         [](nlohmann::ordered_json& json) {
             // The scripted reply is marked as the end of an answer but carries request id 4242,
             // not the id of the load. It must not pass for a successful empty answer.
             json["replies"] = nlohmann::ordered_json::array(
                 {{{"request", "historyFilesRequest"},
                   {"role", "history"},
                   {"reply",
                    {{"type", "historyFilesResponse"},
                     {"fields", {{"requestId", 4242}, {"responceEnd", true}}}}}}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A short time-out for the silent node alone: the others end on their own.
        answerTimeout_.reset();
        if (c.name == std::string("silent until the time-out"))
            answerTimeout_ = std::chrono::milliseconds(500);
        // The time-out is settled before this call, so that it is in place when the platform and
        // the session come up.
        start(c.edit);
        const auto delegate = load(minuteBars(1002));
        EXPECT_TRUE(delegate->failed());
        EXPECT_EQ(delegate->records().empty(), !c.barsDelivered);
        // Holds for the interrupted answer too: bars handed to the delegate from a failed load
        // must not be kept, or a later load would take the range as complete.
        EXPECT_EQ(dataFiles(), 0u);
        // load() returns at the first call. The pause leaves time for a wrong second call to
        // arrive before the count is checked.
        std::this_thread::sleep_for(test::patience(std::chrono::milliseconds(100)));
        EXPECT_EQ(delegate->calls(), 1);
        // The refusal must also reach the user's event log. It is polled for, since the entry need
        // not be there yet when the delegate is called.
        if (c.name == std::string("refused")) {
            ASSERT_TRUE(waitFor([] {
                const auto entries = test::session().dataCache()->eventItems.get();
                return std::any_of(entries.begin(), entries.end(), [](const auto& item) {
                    return item->eventType == EventType::businessReject;
                });
            })) << "the refusal is in the event log: "
                << test::session().dataCache()->eventItems.get().size();
        }
        // Gives the next case a new fixture state, with no requests or files left from this one.
        // After the last case it also leaves a state that the framework's own TearDown can take
        // down.
        TearDown();
        SetUp();
    }
}

// Two holes around a cached middle are asked for in two requests; the load
// gives the bars of all three in time order.
TEST_F(HistoryLoaderSimulatorTest, TwoHolesAreFilledByTwoRequests) {
    start();
    const auto whole = minuteBars(1002);
    // The middle covers minutes 20 to 40 of the hour, which leaves a hole of twenty minutes on
    // each side.
    auto middle = whole;
    middle.fromTime = whole.fromTime + 20 * 60'000;
    middle.toTime = whole.fromTime + 40 * 60'000;
    // Puts the middle on disk. The test stops here on failure, because the request counts below
    // rest on that cached piece.
    ASSERT_FALSE(load(middle)->failed());
    const auto loaded = load(whole);
    EXPECT_FALSE(loaded->failed());
    auto requests = sentRequests();
    // One request for the middle and two for the holes. The assertion also guards the indexing
    // that follows.
    ASSERT_EQ(requests.size(), 3u);
    // Each hole is asked on a connection of its own: the platform may get
    // either request first.
    std::sort(requests.begin() + 1, requests.end(),
              [](const SentRequest& a, const SentRequest& b) { return a.from < b.from; });
    // The holes share their inner bounds with the cached piece: minutes 0 to 20 and 40 to 60, with
    // no gap at the seams.
    EXPECT_EQ(requests[1].from, whole.fromTime);
    EXPECT_EQ(requests[1].to, middle.fromTime);
    EXPECT_EQ(requests[2].from, middle.toTime);
    EXPECT_EQ(requests[2].to, whole.toTime);
    auto times = infoTimes(loaded->records());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // Every minute of the hour, ends included (a bar at a seam may come from
    // both sides: the series drops the second).
    times.erase(std::unique(times.begin(), times.end()), times.end());
    ASSERT_EQ(times.size(), 61u);
    EXPECT_EQ(times.front(), whole.fromTime);
    EXPECT_EQ(times.back(), whole.toTime);
}

// Three listed ticks, one per part: the load ends with the third part only.
TEST_F(HistoryLoaderSimulatorTest, AnAnswerInThreePartsGivesEveryPart) {
    // Taken before start() because the scenario edit needs the times of the range; the listed bars
    // have to fall inside it.
    const auto params = minuteBars(1002);
    start([&params](nlohmann::ordered_json& json) {
        json["history"]["partSize"] = 1;
        // The second listed instrument is the one the load asks for.
        auto& records = json["history"]["instruments"][1]["records"];
        for (int i = 0; i < 3; ++i)
            records.push_back({{"barsType", "trade"},
                               {"period", "minute"},
                               {"fields",
                                {{"timestamp", params.fromTime + i * 60'000},
                                 {"open", 10.0 + i},
                                 {"high", 11.0 + i},
                                 {"low", 9.0 + i},
                                 {"previousClosePrice", 10.5 + i},
                                 {"ticks", 4},
                                 {"volume", 100.0}}}});
    });
    const auto loaded = load(params);
    EXPECT_FALSE(loaded->failed());
    const auto records = loaded->records();
    // The three listed bars are the whole answer: nothing else fills the rest of the hour.
    EXPECT_EQ(infoTimes(records), (std::vector<std::int64_t>{params.fromTime, params.fromTime + 60'000,
                                                             params.fromTime + 120'000}));
    ASSERT_EQ(records.size(), 3u);
    // The close of a bar comes from the previousClosePrice field. For the third bar that is 10.5 +
    // 2 = 12.5.
    EXPECT_EQ(records.info(2)->close, 12.5);
}

// Bid ticks carry the ask side's volume beside their own.
TEST_F(HistoryLoaderSimulatorTest, BidTicksKeepTheAskVolume) {
    auto params = minuteBars(1002);
    // Period 0 asks for ticks, and realPeriod is set to match, since minuteBars() built the
    // request for one-minute bars.
    params.timeFrameInfo = TimeFrameInfo(*params.symbolID, 0, QuoteBarType::bid, nullptr);
    params.realPeriod = 0;
    start([&params](nlohmann::ordered_json& json) {
        auto& records = json["history"]["instruments"][1]["records"];
        for (int i = 0; i < 2; ++i)
            records.push_back({{"barsType", "bid"},
                               {"period", "tick"},
                               {"fields",
                                {{"timestamp", params.fromTime + i * 1000},
                                 {"bid", 1.10},
                                 {"ask", 1.12},
                                 {"bidVolume", 3.0 + i},
                                 {"askVolume", 7.0 + i}}}});
    });
    const auto loaded = load(params);
    EXPECT_FALSE(loaded->failed());
    const auto records = loaded->records();
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The first tick has volumes 3 and 7, the second 4 and 8. Different numbers for each side
        // and row show up a swapped side or a shifted index.
        EXPECT_EQ(records.info(i)->volume, 3.0 + static_cast<double>(i));
        EXPECT_EQ(records.infoAskVolume(i), 7.0 + static_cast<double>(i));
    }
}

// Bid and ask asked for together: two requests, one per side, merged by time.
TEST_F(HistoryLoaderSimulatorTest, BidAndAskAreMergedByTime) {
    start();
    auto params = minuteBars(1002);
    params.timeFrameInfo = TimeFrameInfo(*params.symbolID, 1, QuoteBarType::bid, nullptr);
    // The time frame names only the bid side; this flag is what adds the ask request.
    params.requestBothBidAndAsk = true;
    const auto loaded = load(params);
    EXPECT_FALSE(loaded->failed());
    const auto requests = sentRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The two requests may arrive in either order, so the sides are sorted before they are
    // compared.
    std::vector<std::int8_t> sides = {requests[0].barsType, requests[1].barsType};
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<std::int8_t>{0, 2}));
    const auto records = loaded->records();
    ASSERT_GE(records.size(), 60u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto bid = records.info(i);
        const auto ask = records.askInfo(i);
        // Both sides must be present in each row before they are dereferenced below.
        ASSERT_TRUE(bid && ask) << "row " << i;
        // A row pairs the bid and the ask bar of the same minute. Merging by position alone would
        // break this as soon as one side lacked a bar.
        EXPECT_EQ(bid->leftTimeTicks, ask->leftTimeTicks);
        EXPECT_LT(bid->close, ask->close) << "row " << i;
    }
}

// Loads the same hour twice. The request count must stay at 1 after the second load, which shows
// that the disk served it.
TEST_F(HistoryLoaderSimulatorTest, LoadsFromTheNodeOnceThenFromDisk) {
    // Answers of ten records a part: the load ends with the last part only.
    start([](nlohmann::ordered_json& json) { json["history"]["partSize"] = 10; });
    const auto first = load(minuteBars(1002));
    EXPECT_FALSE(first->failed());
    const auto records = first->records();
    // An hour of minute bars, more than one part.
    EXPECT_GE(records.size(), 60u);
    // Strictly rising times also rule out a bar repeated where two parts meet.
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_LT(records.info(i - 1)->leftTimeTicks, records.info(i)->leftTimeTicks);
    // However many parts the answer has, it belongs to a single request.
    EXPECT_EQ(historyRequests(), 1u);

    const auto again = load(minuteBars(1002));
    EXPECT_FALSE(again->failed());
    EXPECT_EQ(historyRequests(), 1u);
    // The bars read from disk are the bars the node sent.
    const auto kept = again->records();
    // Equal sizes are needed before the loop reads both lists with one index.
    ASSERT_EQ(kept.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto sent = *records.info(i);
        const auto read = *kept.info(i);
        EXPECT_TRUE(sent.leftTimeTicks == read.leftTimeTicks && sent.rightTimeTicks == read.rightTimeTicks &&
                    sent.open == read.open && sent.high == read.high && sent.low == read.low &&
                    sent.close == read.close && sent.volume == read.volume && sent.ticks == read.ticks &&
                    sent.sessionPeriodType == read.sessionPeriodType)
            << "bar " << i;
    }
}

// With the sequence check on, a cached range is served only while the node's change number is not
// above the stored one. Asking for that number does not count as a history request, so the counts
// below show range loads alone.
TEST_F(HistoryLoaderSimulatorTest, AHigherChangeNumberReloadsTheCachedRange) {
    start();
    // Nothing stored yet (-1): the node's number 1 is newer, so the range loads.
    EXPECT_FALSE(load(minuteBars(1001, true))->failed());
    EXPECT_EQ(historyRequests(), 1u);
    // Stored 1, answered 1: the cache serves.
    EXPECT_FALSE(load(minuteBars(1001, true))->failed());
    EXPECT_EQ(historyRequests(), 1u);
    // A newer number reloads.
    sim_->setHistoryChangeSequence(1, 1001, 2);
    EXPECT_FALSE(load(minuteBars(1001, true))->failed());
    EXPECT_EQ(historyRequests(), 2u);
}

// The limit lies thirty minutes into the requested hour, so the node cannot cover the first half.
// The bars it does have are delivered, yet the load fails. The second load has to ask again, which
// brings the count to 2 and shows that the partial range was not cached.
TEST_F(HistoryLoaderSimulatorTest, TheDepthLimitFailsTheLoadAndCachesNothing) {
    const auto params = minuteBars(1002);
    start([&params](nlohmann::ordered_json& json) {
        json["history"]["instruments"][1]["depthLimit"] = params.fromTime + 30 * 60'000;
    });
    const auto first = load(params);
    EXPECT_TRUE(first->failed());
    EXPECT_FALSE(first->records().empty());
    EXPECT_TRUE(load(params)->failed());
    EXPECT_EQ(historyRequests(), 2u);
}

// A successful load alone does not show which listener was used, so the connections are also
// searched for one to the history node.
TEST_F(HistoryLoaderSimulatorTest, WithATlsEntryPointHistoryGoesOverTls) {
    start();
    // Every listener of this platform speaks TLS only: an answer means the
    // history node was reached over TLS.
    ASSERT_TRUE(sim_->isSecure());
    EXPECT_FALSE(load(minuteBars(1002))->failed());
    bool sawHistory = false;
    for (const auto& connection : sim_->connections())
        sawHistory = sawHistory || connection.role == sim::SimRole::historyNode;
    EXPECT_TRUE(sawHistory);
}

} // namespace
} // namespace quantelo
