#pragma once

#include "foundation/concurrency/Mutex.h"
#include "history/bars/BarRecords.h"
#include "history/loader/HistoryConnection.h"
#include "history/loader/HistoryLoaderEnvironment.h"
#include "messages/QuoteGroups.h"
#include "protocol/ServerInfo.h"
#include "protocol/SymbolID.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DBConnector;
class HistoryLoaderNode;
class Message;

// Told once when a node has ended.
class HistoryNodeDelegate {
public:
    virtual ~HistoryNodeDelegate() = default;
    virtual void nodeFinished(HistoryLoaderNode& node, BarRecords& bars, std::optional<std::uint16_t> subID,
                              std::int64_t subIDDate, bool failed) = 0;
};

// The load of one price side of a series: the disk cache gives what it
// holds, and every hole of the range goes to the history node over a
// connection of its own. The node ends exactly once: when every entry is
// complete, or failed at the first reject, logout, unexpected message,
// undecodable answer, closed connection, answer for a request it did not
// send, or time-out.
class HistoryLoaderNode final : public HistoryConnectionListener,
                                public std::enable_shared_from_this<HistoryLoaderNode> {
public:
    struct Setup {
        std::int64_t basePeriod = 0;
        std::optional<std::int64_t> realPeriod;
        QuoteBarType historyType = QuoteBarType::trade;
        std::int64_t userID = 0;
        std::int64_t accountID = -1;
        SymbolID symbolID;
        SymbolID quoteSymbolID;
        std::optional<bool> showExtendedSession;
    };

    HistoryLoaderNode(std::weak_ptr<HistoryNodeDelegate> delegate, ServerInfo serverInfo, Setup setup,
                      std::shared_ptr<const HistoryLoaderEnvironment> environment);
    ~HistoryLoaderNode() override;

    const Setup& setup() const { return setup_; }
    std::int64_t historyPeriodType() const { return historyPeriodType_; }
    bool aggregatedByServer() const { return aggregatedByServer_; }

    void load(std::int64_t from, std::int64_t to, bool forceReload, bool needCheckSequenceNum)
        EXCLUDES(mutex_);

    // HistoryConnectionListener
    void historyConnectionReceived(std::size_t entry, const std::shared_ptr<Message>& message) override
        EXCLUDES(mutex_);
    void historyConnectionFailed(std::size_t entry, const std::string& reason) override EXCLUDES(mutex_);

    // A history answer's bar as a bar of this node's series.
    static BaseInterval barOfRecord(const QuoteBarGroup& record, std::int64_t basePeriod,
                                    QuoteBarType historyType);
    // The same, written into a new bar of that period.
    static void fillBarOfRecord(const QuoteBarGroup& record, std::int64_t basePeriod,
                                QuoteBarType historyType, BaseInterval& into);
    // Appends the bars of an answer's quoteBar records to `bars` (records of
    // the node's series) and follows the newest sequence number and quote
    // time they carry.
    static void appendBarsOfAnswer(const Message& answer, std::int64_t basePeriod, QuoteBarType historyType,
                                   BarRecords& bars, std::optional<std::uint16_t>& subID,
                                   std::int64_t& subIDDate);

private:
    struct RequestEntry {
        bool isFinished = false;
        BarRecords intervals;
        std::shared_ptr<HistoryConnection> connection;
        bool fromServer = false;
        std::int64_t from = 0;
        std::int64_t to = 0;
    };

    struct Completion {
        BarRecords bars;
        std::optional<std::uint16_t> subID;
        std::int64_t subIDDate = -1;
        bool failed = false;
        std::string reason;
    };

    std::unique_ptr<DBConnector> openCache() const;
    // Empty records of this node's series.
    BarRecords emptyRecords() const { return BarRecords(setup_.basePeriod, setup_.historyType); }
    // Tells the delegate of a completion, outside the lock.
    void deliver(std::optional<Completion> completion);
    SerialQueue& queue() const;
    void loadRange(std::int64_t from, std::int64_t to, bool forceReload) EXCLUDES(mutex_);
    void requestRange(std::int64_t from, std::int64_t to) REQUIRES(mutex_);
    void handleMessage(std::size_t entry, const Message& message) REQUIRES(mutex_);
    void complete(bool failed, const std::string& reason) REQUIRES(mutex_);
    void scheduleTimeout() REQUIRES(mutex_);
    void checkTimeout() EXCLUDES(mutex_);
    std::int64_t now() const;

    const std::weak_ptr<HistoryNodeDelegate> delegate_;
    const ServerInfo serverInfo_;
    const Setup setup_;
    const std::shared_ptr<const HistoryLoaderEnvironment> environment_;
    std::int64_t historyPeriodType_ = 4;
    bool aggregatedByServer_ = false;

    Mutex mutex_;
    std::vector<RequestEntry> requests_ GUARDED_BY(mutex_);
    bool completed_ GUARDED_BY(mutex_) = false;
    bool depthLimitReached_ GUARDED_BY(mutex_) = false;
    std::optional<std::uint16_t> subID_ GUARDED_BY(mutex_);
    std::int64_t subIDDate_ GUARDED_BY(mutex_) = -1;
    std::optional<Completion> pending_ GUARDED_BY(mutex_);
    std::chrono::steady_clock::time_point lastProgress_ GUARDED_BY(mutex_);
    bool timeoutScheduled_ GUARDED_BY(mutex_) = false;
};

} // namespace quantelo
