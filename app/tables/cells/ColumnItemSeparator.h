#pragma once

#include "tables/engine/model/ColumnItem.h"

namespace quantelo {

// A separator between groups of columns: identifier "SEPARATOR_ITEM_IDENTIFIER",
// shown, available, centred, with no filter. Main thread only.
class ColumnItemSeparator : public ColumnItem {
public:
    ColumnItemSeparator();
};

// A separator whose settings check box sits among the row settings: its
// check box alone, keyed "SEPARATOR_ITEM_IDENTIFIER".
class RowItemSeparator : public ColumnItemSeparator {
public:
    RowItemSeparator() = default;

    DynPropertyList getProperties() override;
};

} // namespace quantelo
