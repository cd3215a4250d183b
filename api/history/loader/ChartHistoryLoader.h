#pragma once

#include "foundation/concurrency/Mutex.h"
#include "history/ReloadHistoryParams.h"
#include "history/loader/HistoryLoaderDelegate.h"
#include "history/loader/HistoryLoaderEnvironment.h"
#include "history/loader/HistoryLoaderNode.h"
#include "session/connection/HistoryLoader.h"

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

// What a bar series hands its server to load history: the request and the
// series itself (held weakly), carried in HistoryLoadRequest::details.
struct ChartHistoryRequest {
    ReloadHistoryParams params;
    std::weak_ptr<HistoryLoaderDelegate> delegate;

    static HistoryLoadRequest make(ReloadHistoryParams params, std::weak_ptr<HistoryLoaderDelegate> delegate);
};

// The loader of one history request: a node for the requested price side
// and, when both bid and ask are wanted, one for the other side, merged into
// quote holders. It ends exactly once: its delegate hears historyLoaded and
// then the server drops it.
class ChartHistoryLoader final : public HistoryLoader,
                                 public HistoryNodeDelegate,
                                 public std::enable_shared_from_this<ChartHistoryLoader> {
public:
    ChartHistoryLoader(std::int64_t uniqueID, ServerInfo serverInfo,
                       std::shared_ptr<const ChartHistoryRequest> request,
                       std::weak_ptr<HistoryLoaderFinisherDelegate> finisher,
                       std::shared_ptr<const HistoryLoaderEnvironment> environment);

    // A factory for Server::setHistoryLoaderFactory.
    static HistoryLoaderFactory factory(std::shared_ptr<const HistoryLoaderEnvironment> environment);

    std::int64_t uniqueID() const override { return uniqueID_; }
    bool hasDelegate() const override;
    void start() override EXCLUDES(mutex_);

    void nodeFinished(HistoryLoaderNode& node, BarRecords& bars, std::optional<std::uint16_t> subID,
                      std::int64_t subIDDate, bool failed) override EXCLUDES(mutex_);

    // Bid and ask bars walked in step by start time: equal times make one
    // row with both sides (bids in the info slot).
    static LoadedHistory mergeBidAndAsk(BarRecords bids, BarRecords asks);

private:
    void finish(bool failed) EXCLUDES(mutex_);

    const std::int64_t uniqueID_;
    const ServerInfo serverInfo_;
    const std::shared_ptr<const ChartHistoryRequest> request_;
    const std::weak_ptr<HistoryLoaderFinisherDelegate> finisher_;
    const std::shared_ptr<const HistoryLoaderEnvironment> environment_;

    Mutex mutex_;
    std::shared_ptr<HistoryLoaderNode> historyLoaderNode_ GUARDED_BY(mutex_);
    std::shared_ptr<HistoryLoaderNode> secondHistoryLoaderNode_ GUARDED_BY(mutex_);
    bool mainNodeReceived_ GUARDED_BY(mutex_) = false;
    bool secondNodeReceived_ GUARDED_BY(mutex_) = false;
    bool anyFailed_ GUARDED_BY(mutex_) = false;
    bool finished_ GUARDED_BY(mutex_) = false;
    BarRecords history_ GUARDED_BY(mutex_);
    BarRecords secondaryHistory_ GUARDED_BY(mutex_);
    std::shared_ptr<const LoadedHistory> loadedHistory_ GUARDED_BY(mutex_);
    std::optional<std::uint16_t> subID_ GUARDED_BY(mutex_);
    std::int64_t subIDDate_ GUARDED_BY(mutex_) = -1;
};

} // namespace quantelo
