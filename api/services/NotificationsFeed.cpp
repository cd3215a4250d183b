#include "services/NotificationsFeed.h"

#include "cache/DataCache.h"
#include "services/NotificationEntry.h"
#include "trading/Product.h"

namespace quantelo {

std::shared_ptr<const Product> NotificationsFeed::product(const DataCache& cache) const {
    return cache.productByID.read([this](const auto& products) -> std::shared_ptr<const Product> {
        const auto found = products.find(productID_);
        return found == products.end() ? nullptr : found->second;
    });
}

void NotificationsFeed::clear() {
    unreadCount_ = 0;
    notifs_.clear();
}

NotificationsFeed::Entry NotificationsFeed::notificationEntry(std::int64_t notifID) const {
    const auto found = notifs_.find(notifID);
    return found == notifs_.end() ? nullptr : found->second;
}

void NotificationsFeed::add(Entry entry) {
    if (!entry || notifs_.count(entry->notifID) != 0) {
        return;
    }
    if (entry->isUnread) {
        ++unreadCount_;
    }
    const std::int64_t id = entry->notifID;
    notifs_.emplace(id, std::move(entry));
}

bool NotificationsFeed::replace(const Entry& entry) {
    if (!entry) {
        return false;
    }
    const auto found = notifs_.find(entry->notifID);
    if (found == notifs_.end()) {
        return false;
    }
    found->second = entry;
    return true;
}

void NotificationsFeed::lowerUnreadCount() {
    if (unreadCount_ > 0) {
        --unreadCount_;
    }
}

} // namespace quantelo
