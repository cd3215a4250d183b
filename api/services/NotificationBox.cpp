/*
 * Turns broker messages, history answers and unread counters into feeds per product, a queue of
 * messages to show and a set of unread ids, and hands these to the application. A live message
 * goes to its feed, then to the unread set if it was newly filed as unread, then to the queue.
 * Feed and queue can share one record by pointer, so code that replaces a single record in a feed
 * must also swap it in the queue. Each container is modified in a step of its own, so a reader may
 * see one updated before the next. A history answer replaces all feeds at once.
 */
#include "services/NotificationBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "messages/ChatMessages.h"
#include "platform/NotificationPosting.h"
#include "services/NotificationEntry.h"
#include "services/NotificationsFeed.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace quantelo {

namespace {

// Broker messages; ordinary chat (usual, confirmation) is not kept here.
bool isBrokerMessageType(ChatMessageType type) {
    switch (type) {
    case ChatMessageType::brokerUrgent:
    case ChatMessageType::brokerWelcome:
    case ChatMessageType::brokerPeriodic:
    case ChatMessageType::brokerDailyWelcome:
    case ChatMessageType::brokerNotification: return true;
    case ChatMessageType::usual:
    case ChatMessageType::confirmation: return false;
    }
    // Reached only by a value outside the listed enumerators. Without a default label a compiler
    // can warn when a new type is added but not handled above.
    return false;
}

// Welcome, periodic and daily welcome messages are shown, never filed.
bool isFiledBrokerMessageType(ChatMessageType type) {
    return type == ChatMessageType::brokerUrgent || type == ChatMessageType::brokerNotification;
}

// Queued records of the old entry become the new record.
void requeueNotificationEntry(std::vector<NotificationBox::Entry>& queue, const NotificationBox::Entry& old,
                              const NotificationBox::Entry& updated) {
    if (!old) {
        return;
    }
    for (auto& queued : queue) {
        // Compares pointers, not ids, and changes every match: with old A and new B, a queue of A,
        // C, A becomes B, C, B.
        if (queued == old) {
            queued = updated;
        }
    }
}

} // namespace

NotificationBox::NotificationBox(std::shared_ptr<const StoreContext> context)
    : context_(std::move(context)) {}

std::shared_ptr<DataCache> NotificationBox::setupCache() const { return context_->setupDataCache(); }

void NotificationBox::requestHistory(std::int64_t userID, RequestCompletion completion) const {
    const auto requests = context_->requests();
    if (!requests) {
        // The completion is optional. Without a server it runs on the calling thread before this
        // method returns, so a caller must not hold a lock that the completion takes.
        if (completion) {
            completion(nullptr, RequestError{RequestError::Kind::noConnection,
                                             "requestBrokerMessageHistory: no server"});
        }
        return;
    }
    requests->requestBrokerMessageHistory(userID, std::move(completion));
}

void NotificationBox::sendResponseCase(std::int64_t notifID, const std::optional<std::string>& answer,
                                       std::uint8_t responseType) const {
    if (const auto requests = context_->requests()) {
        // The sender takes a signed byte: 3 stays 3, but a value above 127 turns negative, 200
        // becoming -56.
        requests->sendBrokerMessageResponse(notifID, answer, static_cast<std::int8_t>(responseType));
    }
}

std::size_t NotificationBox::unreadCount() const {
    return context_->dataCache()->unreadNotificationIDs.read([](const auto& ids) { return ids.size(); });
}

NotificationBox::Entry NotificationBox::nextPopUpMessage(std::int64_t notifID, bool any) const {
    // Choice and removal happen in one modify, so no other change to the queue falls between them.
    return setupCache()->brokerMessages.modify([&](std::vector<Entry>& queue) -> Entry {
        Entry result;
        if (!any) {
            // New messages are appended, so this search prefers the oldest match while the two
            // fallbacks run from the newest. With pop-ups 5 (a welcome), 8 and 9 queued, asking
            // for 8 takes 8; asking for 7 takes 5, because a welcome goes before the newer 9.
            const auto found = std::find_if(queue.begin(), queue.end(), [&](const Entry& entry) {
                return entry->showPopUp && entry->notifID == notifID;
            });
            if (found != queue.end()) {
                result = *found;
            }
        }
        if (!result) {
            for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
                if ((*it)->showPopUp && (*it)->type == ChatMessageType::brokerWelcome) {
                    result = *it;
                    break;
                }
            }
        }
        if (!result) {
            for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
                if ((*it)->showPopUp) {
                    result = *it;
                    break;
                }
            }
        }
        if (result) {
            // The slot is found again by pointer because erase does not accept a reverse iterator.
            // If the same record is queued more than once, only its first slot is removed.
            queue.erase(std::find(queue.begin(), queue.end(), result));
        }
        return result;
    });
}

NotificationBox::Entry NotificationBox::markAsRead(const Entry& entry) const {
    if (!entry) {
        return nullptr;
    }
    const auto cache = setupCache();
    // The feed's own record says whether the entry is counted unread there.
    Entry held;
    Entry updated;
    cache->notifsFeedByID.modify([&](auto& feeds) {
        const auto found = feeds.find(entry->productID);
        if (found == feeds.end() || !found->second) {
            return;
        }
        held = found->second->notificationEntry(entry->notifID);
        if (!held) {
            return;
        }
        auto read = std::make_shared<NotificationEntry>(*held);
        read->isUnread = false;
        auto feed = std::make_shared<NotificationsFeed>(*found->second);
        feed->replace(read);
        // Decided by the feed's record, not the caller's: an old copy that still says unread must
        // not lower the count a second time.
        if (held->isUnread) {
            feed->lowerUnreadCount();
        }
        found->second = std::move(feed);
        updated = std::move(read);
    });
    // No feed holds the entry, as with a welcome message, which is never filed. A read copy of the
    // caller's entry then serves for the queue, the notification and the answer.
    if (!updated) {
        auto read = std::make_shared<NotificationEntry>(*entry);
        read->isUnread = false;
        updated = std::move(read);
    }
    // One unread copy is enough. For an entry that is in no feed, only the caller's copy can tell.
    if (entry->isUnread || (held && held->isUnread)) {
        sendResponseCase(entry->notifID, std::nullopt, 3);
    }
    cache->unreadNotificationIDs.modify([&](auto& ids) { ids.erase(entry->notifID); });
    cache->brokerMessages.modify([&](auto& queue) {
        // The queue may hold the caller's record or a newer one from the feed, so both are
        // swapped. If they are the same, the second pass finds nothing left; a null held is
        // skipped.
        requeueNotificationEntry(queue, entry, updated);
        requeueNotificationEntry(queue, held, updated);
    });
    postNotificationWithObject(context_->notifications(), StoreNotification::readNotifications(), updated);
    return updated;
}

void NotificationBox::processChatMessage(const ChatMessage& message, bool notify) {
    queueChecker_.check();
    // Ordinary chat ends here, before any change and without a notification even when notify is
    // set.
    if (!isBrokerMessageType(message.type)) {
        return;
    }
    const auto cache = setupCache();
    Entry existing;
    Entry entry;
    bool filedUnread = false;
    cache->notifsFeedByID.modify([&](auto& feeds) {
        // Indexing creates the slot for an unknown product, and it is filled below in any case. A
        // product whose first message is a welcome therefore gets a feed without that message.
        auto& slot = feeds[message.productID];
        auto feed = slot ? std::make_shared<NotificationsFeed>(*slot)
                         : std::make_shared<NotificationsFeed>(message.productID);
        existing = feed->notificationEntry(message.id);
        auto made = existing ? std::make_shared<NotificationEntry>(*existing)
                             : std::make_shared<NotificationEntry>(message.id);
        // Together with the copy of the existing entry, this keeps an id known from earlier when
        // the message brings none. The fields below are overwritten each time.
        if (message.brokerMessageID) {
            made->brokerMessageID = message.brokerMessageID;
        }
        made->time = message.date;
        made->productID = message.productID;
        made->title = message.subject;
        made->setText(message.text);
        made->isUnread = message.isUnread;
        made->brokerMessageCases = message.brokerMessageCases;
        made->customButtonsGroups = message.customButtonsGroups;
        made->targetID = message.targetID;
        made->showPopUp = message.showPopUp;
        made->type = message.type;
        made->displayMethod = message.displayMethod;
        entry = made;
        // An id already in the feed is replaced whatever its type; the type only decides whether a
        // new id is filed. An entry that is not filed still goes to the queue.
        if (existing) {
            feed->replace(entry);
        } else if (isFiledBrokerMessageType(made->type)) {
            feed->add(entry);
            // Carried out of the lambda so that the unread set is changed after the modify of the
            // feeds has ended.
            filedUnread = made->isUnread;
        }
        slot = std::move(feed);
    });
    if (filedUnread) {
        cache->unreadNotificationIDs.modify([&](auto& ids) { ids.insert(message.id); });
    }
    // Slots of the earlier record are updated before the new slot is added, so a message received
    // twice leaves two slots sharing the latest record. Entries that are no pop-ups are queued as
    // well.
    cache->brokerMessages.modify([&](auto& queue) {
        requeueNotificationEntry(queue, existing, entry);
        queue.push_back(entry);
    });
    if (notify) {
        postNotification(context_->notifications(), StoreNotification::brokerMail());
    }
}

void NotificationBox::processHistoryResponse(const BrokerMessageHistoryResponseMessage& message) {
    queueChecker_.check();
    // Starts from nothing: an entry held until now but absent from the answer is gone afterwards,
    // and an answer without groups leaves no feeds.
    std::unordered_map<std::int32_t, std::shared_ptr<NotificationsFeed>> feeds;
    for (const auto& group : message.historyGroups) {
        auto& feed = feeds[group.productID];
        if (!feed) {
            feed = std::make_shared<NotificationsFeed>(group.productID);
        }
        // Finds an id repeated within this answer; the later group then overwrites the earlier one
        // instead of being added beside it.
        const Entry existing = feed->notificationEntry(group.id);
        auto made = existing ? std::make_shared<NotificationEntry>(*existing)
                             : std::make_shared<NotificationEntry>(group.id);
        made->brokerMessageID = group.brokerMessageID;
        made->type = ChatMessageType::brokerNotification;
        made->time = group.timestamp;
        made->productID = group.productID;
        made->title = group.subjectName;
        made->setText(group.messageName);
        made->isUnread = group.isUnread;
        // History is not to pop up, and nothing here is added to the queue.
        made->showPopUp = false;
        made->brokerMessageCases = group.brokerMessageCases;
        made->customButtonsGroups = group.customButtonsGroups;
        made->displayMethod = group.displayMethod;
        if (existing) {
            feed->replace(made);
        } else {
            feed->add(made);
        }
    }
    // The cache holds feeds as pointers to const, which is a different map type, so the pointers
    // are converted into a new map. The feeds themselves are shared, not copied.
    std::unordered_map<std::int32_t, std::shared_ptr<const NotificationsFeed>> published(feeds.begin(),
                                                                                         feeds.end());
    setupCache()->notifsFeedByID.set(std::move(published));
    rebuildUnreadIDs();
    postNotification(context_->notifications(), StoreNotification::brokerHistoryResponse());
}

void NotificationBox::processCounterMessage(const BrokerMessageCounterMessage& message) {
    queueChecker_.check();
    // Replaces the whole set, and duplicates collapse: ids 5, 5 and 9 give two unread. The entries
    // in the feeds keep their own flags, and no notification is posted.
    setupCache()->unreadNotificationIDs.set(
        std::set<std::int64_t>(message.unreadIDs.begin(), message.unreadIDs.end()));
}

void NotificationBox::rebuildUnreadIDs() const {
    const auto cache = context_->dataCache();
    std::set<std::int64_t> unread;
    cache->notifsFeedByID.read([&](const auto& feeds) {
        for (const auto& [productID, feed] : feeds) {
            if (!feed) {
                continue;
            }
            for (const auto& [id, entry] : feed->allNotifications()) {
                // Goes by each entry's own flag, not by the feed's count. Ids that no feed holds
                // drop out of the set, and an id found under two products counts once.
                if (entry->isUnread) {
                    unread.insert(id);
                }
            }
        }
    });
    cache->unreadNotificationIDs.set(std::move(unread));
}

} // namespace quantelo
