#pragma once

#include "tables/RowItem.h"

#include <QString>

#include <vector>

namespace quantelo {

// A group header line of a grouped table and the rows under it. Main thread only.
struct TableGroup {
    QString name;
    bool isOpen = true;
    bool isExpandable = true;
    std::vector<RowItemPtr> objects;
};

} // namespace quantelo
