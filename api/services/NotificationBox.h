#pragma once

#include "platform/QueueChecker.h"
#include "session/requests/ServerRequests.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class DataCache;
class NotificationEntry;
class StoreContext;

// The broker's messages to the user: one feed per product (urgent messages
// and notifications), the queue of messages still to be shown as pop-ups and
// the ids of the unread ones, all in the session's data cache
// (DataCache::notifsFeedByID, brokerMessages, unreadNotificationIDs).
//
// The handlers write the setup cache on "trade_queue"; unreadCount and
// rebuildUnreadIDs use the cache the application reads. The application's
// calls (the queue, marking read, the requests) may come from any thread.
// Records are published whole: a changed entry or feed is a new record.
//
// Posts "BROKER_MAIL" after a live broker message (only with `notify`),
// "BROKER_HISTORY_RESPONSE" after a history answer and "READ_NOTIFICATIONS"
// with the entry after marking it read.
class NotificationBox final : public INotificationBox {
public:
    using Entry = std::shared_ptr<const NotificationEntry>;

    explicit NotificationBox(std::shared_ptr<const StoreContext> context);

    // Asks for the history of the user's broker messages; the completion
    // receives the answer before it is decoded (the decoded answer then
    // reaches processHistoryResponse). Without a server or a connection it
    // ends at once with an error.
    void requestHistory(std::int64_t userID, RequestCompletion completion) const;
    // The user's answer to a message (3 = read); nothing without a server.
    void sendResponseCase(std::int64_t notifID, const std::optional<std::string>& answer,
                          std::uint8_t responseType) const;
    // The number of unread ids.
    std::size_t unreadCount() const;
    // Takes the next pop-up off the queue: with `any` unset the first queued
    // pop-up of that id; otherwise (or when there is none) the last queued
    // welcome message, else the last queued pop-up; nullptr when no queued
    // entry is a pop-up. Entries that are no pop-ups stay queued.
    Entry nextPopUpMessage(std::int64_t notifID, bool any) const;
    // Marks the entry read: tells the server when it was unread, drops its id
    // from the unread set and, when its feed holds it unread, lowers the
    // feed's count (never below 0). Answers the entry as now stored.
    Entry markAsRead(const Entry& entry) const;

    void processChatMessage(const ChatMessage& message, bool notify) override;
    void processHistoryResponse(const BrokerMessageHistoryResponseMessage& message) override;
    void processCounterMessage(const BrokerMessageCounterMessage& message) override;
    // The unread set of the application's cache, made from its feeds.
    void rebuildUnreadIDs() const;

private:
    std::shared_ptr<DataCache> setupCache() const;

    const std::shared_ptr<const StoreContext> context_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
