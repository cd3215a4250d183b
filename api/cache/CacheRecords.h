#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class IQuoteListener;

// The listeners of one quote subscription, held weakly in the order they came.
using QuoteListenerSet = std::vector<std::weak_ptr<IQuoteListener>>;

// The news of one route.
struct NewsFeed {
    std::int32_t route = -1;
    std::int64_t unreadCount = 0;
    // News texts by news id.
    std::map<std::int64_t, std::string> news;
};

} // namespace quantelo
