// History loaders end to end against the simulated platform: the session's
// server starts them, they ask the simulated history node for what the disk
// cache lacks and keep the answers on disk.

#include "history/loader/ChartHistoryLoader.h"
#include "platform/GlobalQueues.h"
#include "platform/SerialQueue.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "session/connection/SessionServer.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quantelo {
namespace {

class WaitingHistoryDelegate final : public HistoryLoaderDelegate {
public:
    void historyLoaded(const std::shared_ptr<const LoadedHistory>& records, const HistoryLoader&,
                       const ReloadHistoryParams&, std::optional<std::uint16_t>, std::int64_t,
                       bool failed) override {
        std::lock_guard lock(mutex_);
        records_ = records;
        failed_ = failed;
        ++calls_;
        changed_.notify_all();
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return calls_ > 0; });
    }
    LoadedHistory records() {
        std::lock_guard lock(mutex_);
        return records_ ? *records_ : LoadedHistory();
    }
    bool failed() {
        std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const LoadedHistory> records_;
    bool failed_ = false;
    int calls_ = 0;
};

class HistoryLoaderSimulatorTest : public test::HistorySimulatorFixture {
protected:
    HistoryLoaderSimulatorTest() : HistorySimulatorFixture("history-sim") {}

    // The demo platform, its scenario changed by `edit`, and a session logged on to it.
    void start(const std::function<void(nlohmann::ordered_json&)>& edit = {}) {
        startWithHistory(edit ? test::scenario("demo.json", edit) : test::scenario("demo.json"),
                         "history-loader-test");
    }

    static ReloadHistoryParams minuteBars(std::int64_t tradableID, bool checkSequence = false) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        const std::int64_t hour = now / 3'600'000 * 3'600'000;
        ReloadHistoryParams params;
        params.symbolID = SymbolID(1, tradableID);
        params.timeFrameInfo = TimeFrameInfo(*params.symbolID, 1, QuoteBarType::trade, nullptr);
        params.fromTime = hour - 3 * 3'600'000;
        params.toTime = hour - 2 * 3'600'000;
        params.needCheckSequenceNum = checkSequence;
        return params;
    }

    std::shared_ptr<WaitingHistoryDelegate> load(const ReloadHistoryParams& params) {
        auto delegate = std::make_shared<WaitingHistoryDelegate>();
        const auto server = SessionShared().server();
        EXPECT_TRUE(server);
        if (!server)
            return delegate;
        EXPECT_TRUE(server->loadHistory(ChartHistoryRequest::make(params, delegate), delegate).has_value());
        EXPECT_TRUE(delegate->wait());
        return delegate;
    }
    std::size_t historyRequests() const { return receivedCount(MessageID::historyFilesRequest); }
};

TEST_F(HistoryLoaderSimulatorTest, LoadsFromTheNodeOnceThenFromDisk) {
    // Answers of ten records a part: the load ends with the last part only.
    start([](nlohmann::ordered_json& json) { json["history"]["partSize"] = 10; });
    const auto first = load(minuteBars(1002));
    EXPECT_FALSE(first->failed());
    const auto records = first->records();
    // An hour of minute bars, more than one part.
    EXPECT_GE(records.size(), 60u);
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_LT(records.info(i - 1)->leftTimeTicks, records.info(i)->leftTimeTicks);
    EXPECT_EQ(historyRequests(), 1u);

    const auto again = load(minuteBars(1002));
    EXPECT_FALSE(again->failed());
    EXPECT_EQ(historyRequests(), 1u);
    // The bars read from disk are the bars the node sent.
    const auto kept = again->records();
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
