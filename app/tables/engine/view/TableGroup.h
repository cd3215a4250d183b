#pragma once

#include "tables/engine/model/RowItem.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

// A group header line of a grouped table and the rows under it. Main thread only.
struct TableGroup {
    QString name;
    bool isOpen = true;
    bool isExpandable = true;
    std::vector<RowItemPtr> objects;
    // The group's own totals row, kept from one grouping pass to the next.
    RowItemPtr totalRowItem;
    // A note behind the group's info icon, and where the icon was last drawn.
    std::optional<QString> infoStr;
    std::optional<QRectF> infoRect;
    // Tells a group apart from a later one of the same name; copies share it.
    std::uint64_t identity = 0;
};

} // namespace quantelo
