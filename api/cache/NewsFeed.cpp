#include "cache/NewsFeed.h"

#include "cache/NewsEntry.h"
#include "instruments/Route.h"

namespace quantelo {

NewsFeed::NewsFeed(std::shared_ptr<const Route> route) : route_(std::move(route)) {}

std::int32_t NewsFeed::routeID() const { return route_ ? route_->routeID : -1; }

void NewsFeed::clear() {
    unreadCount_ = 0;
    news_.clear();
}

NewsFeed::Entry NewsFeed::newsEntry(std::int64_t newsID) const {
    const auto found = news_.find(newsID);
    return found == news_.end() ? nullptr : found->second;
}

bool NewsFeed::add(Entry entry) {
    if (!entry || news_.count(entry->newsID) != 0)
        return false;
    if (!entry->read)
        ++unreadCount_;
    news_.emplace(entry->newsID, std::move(entry));
    return true;
}

bool NewsFeed::replace(const Entry& entry) {
    if (!entry)
        return false;
    const auto found = news_.find(entry->newsID);
    if (found == news_.end())
        return false;
    found->second = entry;
    return true;
}

void NewsFeed::lowerUnreadCount() {
    if (unreadCount_ > 0)
        --unreadCount_;
}

} // namespace quantelo
