#pragma once

// The news table: received, feed, source, subject, content, category and
// link, each the named text of the row's item; the feed, content and category
// columns start hidden. The link column is a link in the hyperlink colour.
// The panel sets the rows. Main thread only.

#include "tables/engine/view/QuickTableAdapter.h"

#include <string>

namespace quantelo {

class RssTableAdapter : public QuickTableAdapter {
public:
    static constexpr const char* receivedColumn = "panel.rss.received";
    static constexpr const char* feedColumn = "panel.rss.rssFeed";
    static constexpr const char* sourceColumn = "panel.rss.source";
    static constexpr const char* subjectColumn = "panel.rss.subject";
    static constexpr const char* contentColumn = "panel.rss.content";
    static constexpr const char* categoryColumn = "panel.rss.category";
    static constexpr const char* linkColumn = "panel.rss.link";

    explicit RssTableAdapter(bool isSecondary = false);

    void createColumns() override;

    // What a cell shows for a row without a news item.
    std::string nothing;
};

} // namespace quantelo
