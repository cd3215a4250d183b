#pragma once

// Reads one feed's answer into news items: every rss / channel / item
// element in document order. An element's text is the character data
// directly inside it (CDATA included); the source is the channel's title; the
// category the item's first. The reader never resolves an entity from outside
// the document and fetches nothing: a DOCTYPE is skipped, an undeclared
// entity reads as nothing. A body that is not well-formed XML, or not RSS,
// gives no items. Safe on any thread.

#include "foundation/dates/DateUtils.h"
#include "messages/news/RssItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class RssFeedParser {
public:
    // `feedName` fills every item's feed; `noDate` is the received text of an
    // item without a readable publication date.
    RssFeedParser(std::string feedName, std::string noDate);

    std::vector<RssItem> parse(std::string_view body) const;

    // "E, d MMM yyyy HH:mm:ss Z" in English ("Tue, 10 Jun 2003 04:25:36
    // +0000"; the zone also as "GMT", "UTC" or "Z"), cut to the whole hour of
    // the system's time zone; none for any other text.
    static std::optional<Date> parseDate(std::string_view text);
    // The date of the text written as the panel shows it (short date, medium
    // time, the application's locale and time zone), or `noDate`.
    std::string receivedText(std::string_view pubDate) const;

private:
    std::string feedName_;
    std::string noDate_;
};

} // namespace quantelo
