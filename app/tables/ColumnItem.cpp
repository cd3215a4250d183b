/*
 * Base behaviour of a table column: it stores whether it is hidden, tells a delegate about it and
 * makes plain cells. The check-list property from getProperties goes back through setHidden, so a
 * change in the settings reaches the delegate just as a direct call does.
 */
#include "tables/ColumnItem.h"

#include "properties/model/CheckListDynProperty.h"
#include "tables/CellItem.h"
#include "tables/ColumnItemDelegate.h"

#include <utility>

namespace quantelo {

ColumnItem::ColumnItem(std::string identifier, std::string title, double width)
    : identifier(std::move(identifier)), title(std::move(title)), width(width) {}

ColumnItem::~ColumnItem() = default;

void ColumnItem::setHidden(bool isHidden) {
    hidden = isHidden;
    if (auto* delegate = columnItemDelegate()) {
        delegate->columnHiddenDidChange(*this, isHidden);
    }
}

void ColumnItem::setColumnItemDelegate(ColumnItemDelegate* delegate, QObject* lifetime) {
    delegate_ = lifetime != nullptr ? delegate : nullptr;
    delegateLifetime_ = lifetime;
}

// The QPointer turns null when the lifetime object is destroyed, which keeps the raw delegate
// pointer from being handed out after that. The delegate must therefore live at least as long as
// that object.
ColumnItemDelegate* ColumnItem::columnItemDelegate() const {
    return delegateLifetime_.isNull() ? nullptr : delegate_;
}

std::shared_ptr<CellItem> ColumnItem::makeCellItem(const std::shared_ptr<RowItem>& row,
                                                   const std::shared_ptr<ColumnItem>& column) const {
    return std::make_shared<CellItem>(row, column);
}

DynPropertyList ColumnItem::getProperties() {
    std::weak_ptr<ColumnItem> weak = weak_from_this();
    // Checked means shown, the inverse of `hidden`. The weak capture lets the property outlive the
    // column; a later toggle then does nothing.
    auto group = std::make_shared<CheckListDynProperty>(!hidden, identifier, title, EPropertyGroupID::column,
                                                        EPropertySubGroupID::tables, [weak](bool shown) {
                                                            if (const auto column = weak.lock()) {
                                                                column->setHidden(!shown);
                                                            }
                                                        });
    return {group};
}

} // namespace quantelo
