#pragma once

#include "tables/engine/model/ColumnItem.h"

#include <QRectF>

namespace quantelo {

// A column of the depth views: a table column that remembers where its view
// draws it and offers one settings group with its colours (the background
// only when the text colour is not the user's to choose). Main thread only.
class CustomColumnItem : public ColumnItem {
public:
    using ColumnItem::ColumnItem;

    // Written by the depth view's layout, read by its renderers.
    QRectF rect;
    bool hideTextColor = false;

    // One group keyed by the column's identifier and titled by its header:
    // the column index label and the colour well(s). A colour chosen after
    // the column has gone changes nothing.
    DynPropertyList getProperties() override;
};

} // namespace quantelo
