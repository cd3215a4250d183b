#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

struct NewsGroup;

// One news item of a news route. Built by the news store on "trade_queue"
// and published whole (a shared_ptr<const NewsEntry>): a change is a new
// record, so a reader sees the old values or the new ones, never a mix.
class NewsEntry {
public:
    explicit NewsEntry(std::int64_t newsID) : newsID(newsID) {}

    // The news id: the identity of the entry.
    std::int64_t newsID;
    // As the server sent it.
    std::int32_t priority = 0;
    // The route that delivered the item.
    std::int32_t routeID = 0;
    std::string category;
    // As the server sent it.
    std::int64_t time = 0;
    // The headline.
    std::string theme;
    std::string source;
    // The related symbol's text.
    std::string symbol;
    // The full story's address.
    std::optional<std::string> link;
    // The body text.
    std::optional<std::string> content;
    bool read = false;

    // Takes every field the group carries; the others keep their values (an
    // absent link or content never clears a stored one).
    void update(const NewsGroup& group);

    // Entries of one id are the same entry.
    bool operator==(const NewsEntry& other) const { return newsID == other.newsID; }
};

} // namespace quantelo
