/*
 * Builds separator columns with fixed settings and, for the row kind, a check box that shows or
 * hides the separator.
 */
#include "tables/cells/ColumnItemSeparator.h"

#include "properties/model/CheckListDynProperty.h"

namespace quantelo {

ColumnItemSeparator::ColumnItemSeparator()
    : ColumnItem(separatorIdentifier, false, true, Qt::AlignHCenter, ColumnFilterType::none, false) {}

DynPropertyList RowItemSeparator::getProperties() {
    // The callback holds the column weakly, so the property doesn't keep it alive and a late
    // toggle does nothing. The column has to be owned by a shared_ptr, or the weak pointer is
    // empty from the start.
    std::weak_ptr<ColumnItem> weak = weak_from_this();
    return {std::make_shared<CheckListDynProperty>(!hiddenCell, std::string(separatorIdentifier), title,
                                                   EPropertyGroupID::row, EPropertySubGroupID::view,
                                                   [weak](bool shown) {
                                                       if (const auto column = weak.lock()) {
                                                           column->setShownFromSettings(shown);
                                                       }
                                                   })};
}

} // namespace quantelo
