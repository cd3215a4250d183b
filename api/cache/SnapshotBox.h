#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"
#include "platform/QueueChecker.h"
#include "protocol/SymbolID.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class DataCache;
class RejectMessage;
class SnapshotMessage;
class NotificationCenter;
class StoreContext;
class SymbolInfo;

// A one-off picture of a symbol's market data, as a snapshot reply gives it.
// A field the reply does not carry stays absent.
struct SnapshotQuote {
    std::shared_ptr<const SymbolInfo> symbol;
    std::optional<double> realAsk;
    std::optional<double> realBid;
    std::optional<double> bidSize;
    std::optional<double> askSize;
    std::optional<double> lastSize;
    std::optional<double> lastPrice;
    std::optional<double> highTrade;
    std::optional<double> lowTrade;
    std::optional<double> volumeTotal;
    std::optional<double> prevCloseTrade;
    std::optional<Date> date;
};

// What a snapshot request ends with: the picture, or the server's reject text.
struct SnapshotResult {
    std::optional<SnapshotQuote> quote;
    std::optional<std::string> error;
};

// The snapshot store: sends snapshot requests for symbols that get no live
// level 1 quotes but allow snapshots, matches each reply to its request by
// request number and hands the requester the result. It also keeps the
// number of snapshot requests the user has left ("AVAILABLE_NUMBER_OF_SNAPSHOT_REQUESTS")
// and passes two order-rule properties to the session's settings rules.
//
// Requests and replies are handled on "trade_queue"; completions are called
// there too. A request whose reply never comes stays pending for the life of
// the box.
class SnapshotBox {
public:
    using Completion = std::function<void(const SnapshotResult&)>;
    // Sends the request with the number for the symbol.
    using Sender = std::function<void(std::int32_t requestID, const SymbolID& symbolID)>;
    // Runs work on "trade_queue".
    using Scheduler = std::function<void(std::function<void()>)>;
    // The session's settings rules are changed through this.
    using SettingsProperty = std::function<void(const std::string& name, bool value)>;

    static constexpr const char* kAvailableNumberProperty = "AVAILABLE_NUMBER_OF_SNAPSHOT_REQUESTS";

    // Over the session: its server's quote connection of the symbol's route,
    // "trade_queue" and its settings rules, read through the context.
    SnapshotBox(std::shared_ptr<DataCache> cache, std::shared_ptr<const StoreContext> context);
    // Its notifications go to `notifications` (none: it posts nothing).
    SnapshotBox(std::shared_ptr<DataCache> cache, Sender sender, Scheduler scheduler,
                SettingsProperty settings, std::shared_ptr<NotificationCenter> notifications = nullptr);

    // The symbol is known and its level 1 answer allows snapshots and is
    // either delayed or not "ok".
    bool isSnapshotMode(const std::optional<SymbolID>& symbolID) const;
    // The limit property with a whole decimal integer sets availableQuantity
    // and posts StoreNotification::snapshotAvailableLimitChanged() on the main queue;
    // "VALIDATE_MAX_LOT_CLOSE_ORDER" and "PROTECTIVE_ORDERS" set their settings rule to whether the value is
    // exactly "true"; anything else changes nothing.
    void applyProperty(const std::string& name, const std::string& value);
    // Hands the reply of a pending request to its completion (on "trade_queue")
    // and ends the request; a reply of no pending request, or of an unknown
    // symbol, is dropped.
    void applySnapshot(const SnapshotMessage& message);
    // A reject of a pending request completes it with the reject's text (on
    // "trade_queue") and ends it, with or without a completion: no reply will
    // follow. Answers whether the reject was for a snapshot request.
    bool applyReject(const RejectMessage& reject);
    // Takes the next request number, keeps the request and sends it; returns at once.
    void requestSnapshot(const SymbolID& symbolID, Completion completion);

    std::int64_t availableQuantity() const { return availableQuantity_.load(); }
    // Requests waiting for a reply.
    std::size_t pendingCount() const;

private:
    const std::shared_ptr<DataCache> cache_;
    const Sender sender_;
    const Scheduler scheduler_;
    const SettingsProperty settings_;
    const std::shared_ptr<NotificationCenter> notifications_;
    std::atomic<std::int64_t> availableQuantity_{0};
    // The pending requests, shared with the work queued for them, so queued
    // work outliving the box stays sound.
    struct Pending {
        mutable Mutex mutex;
        std::map<std::int32_t, Completion> snapshotDoneDictionary GUARDED_BY(mutex);
        std::map<std::int32_t, SymbolID> requestSymbolIDDictionary GUARDED_BY(mutex);
    };
    const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
