#pragma once

#include <string>

namespace quantelo {

// One news item of a feed, as a row of the news panel shows it: when it was
// published (already written for display), the feed's name, the channel's
// title, the item's title, description, first category and link. Never
// stored. Made once and shared as `shared_ptr<const RssItem>`.
class RssItem {
public:
    RssItem(std::string received, std::string rssFeed, std::string source, std::string subject,
            std::string content, std::string category, std::string link);

    std::string received;
    std::string rssFeed;
    std::string source;
    std::string subject;
    std::string content;
    std::string category;
    std::string link;
};

} // namespace quantelo
