#pragma once

#include <string>

namespace quantelo {

// The news feed settings post exactly one of these two each time, on the
// main thread, with the settings table's adapter
// (shared_ptr<const RssPropertiesTableAdapter>) as the object: a feed
// switched or removed, or a name or address stored.
namespace RssNotification {

inline const std::string& rssArrayChanged() {
    static const std::string name("rssArrayChanged");
    return name;
}

inline const std::string& requestRss() {
    static const std::string name("requestRss");
    return name;
}

} // namespace RssNotification

} // namespace quantelo
