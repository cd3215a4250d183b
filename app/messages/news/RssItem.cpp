/*
 * Builds a news item by moving its by-value text parameters into the fields of the same names, so
 * texts handed over as temporaries aren't copied.
 */
#include "messages/news/RssItem.h"

#include <utility>

namespace quantelo {

RssItem::RssItem(std::string received, std::string rssFeed, std::string source, std::string subject,
                 std::string content, std::string category, std::string link)
    : received(std::move(received)), rssFeed(std::move(rssFeed)), source(std::move(source)),
      subject(std::move(subject)), content(std::move(content)), category(std::move(category)),
      link(std::move(link)) {}

} // namespace quantelo
