#include "cache/NewsEntry.h"

#include "messages/InformationGroups.h"

namespace quantelo {

namespace {

template <typename T>
void take(T& field, const std::optional<T>& sent) {
    if (sent)
        field = *sent;
}

} // namespace

void NewsEntry::update(const NewsGroup& group) {
    take(priority, group.priority);
    take(routeID, group.routeID);
    take(category, group.category);
    take(time, group.time);
    take(theme, group.theme);
    take(source, group.source);
    take(symbol, group.symbol);
    if (group.link)
        link = group.link;
    if (group.content)
        content = group.content;
}

} // namespace quantelo
