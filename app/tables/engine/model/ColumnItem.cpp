/*
 * Holds a column's visibility rules, its link to the table and the settings the user edits.
 * Visibility has two inputs, the user's choice in hiddenCell and available, and the result goes
 * through setHidden, which tells the delegate. getProperties builds a check box group and
 * appendAppearanceProperties fills it; their callbacks write back into the column and report
 * through the same delegate. The column must be owned by a shared_ptr for those callbacks to reach
 * it.
 */
#include "tables/engine/model/ColumnItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "tables/engine/model/CellBlock.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItemDelegate.h"

#include <utility>

namespace quantelo {

ColumnItem::ColumnItem(std::string identifier, std::string title, double width)
    : identifier(std::move(identifier)), title(std::move(title)), width(width) {
    // The parameter of the same name has been moved from by now, so the member is read through
    // this.
    localizabeStringKey = this->identifier;
}

ColumnItem::ColumnItem(std::string identifier, bool hidden, bool available, Qt::Alignment alignment,
                       ColumnFilterType filterType, bool isConstant)
    : identifier(std::move(identifier)), width(minimumWidth), hiddenCell(hidden), isConstant(isConstant),
      available(available), filterType(filterType), alignment(alignment) {
    title = localized(this->identifier);
    localizabeStringKey = this->identifier;
    // The user's choice and availability stay apart: with hidden false and available false the
    // column is hidden, yet hiddenCell still records that the user wants it shown.
    this->hidden = hiddenCell || !available;
}

ColumnItem::~ColumnItem() = default;

void ColumnItem::setHidden(bool isHidden) {
    // Stored before the delegate is called, so the delegate already sees the new state. hiddenCell
    // is left alone, since this may not be the user's choice.
    hidden = isHidden;
    if (auto* delegate = columnItemDelegate()) {
        delegate->columnHiddenDidChange(*this, isHidden);
    }
}

void ColumnItem::setShownFromSettings(bool visible) {
    // The two flags have opposite senses, so unequal means nothing changed: hiddenCell true with
    // visible false returns, hiddenCell true with visible true goes on.
    if (hiddenCell != visible) {
        return;
    }
    hiddenCell = !visible;
    // Showing an unavailable column records the choice but still passes true here, so the column
    // stays hidden.
    setHidden(hiddenCell || !available);
}

void ColumnItem::setColumnItemDelegate(ColumnItemDelegate* delegate, QObject* lifetime) {
    // Without a lifetime object there is nothing to watch, so the delegate is dropped too.
    delegate_ = lifetime != nullptr ? delegate : nullptr;
    delegateLifetime_ = lifetime;
}

ColumnItemDelegate* ColumnItem::columnItemDelegate() const {
    // QPointer turns null when its object is destroyed, which keeps the raw delegate pointer from
    // being handed out after that. Callers must check for null.
    return delegateLifetime_.isNull() ? nullptr : delegate_;
}

std::shared_ptr<CellItem> ColumnItem::makeCellItem(const std::shared_ptr<RowItem>& row,
                                                   const std::shared_ptr<ColumnItem>& column) const {
    return makeCellIn<CellItem>(row, column);
}

DynPropertyList ColumnItem::getProperties() {
    // Two columns of a pair share an identifier, so the suffix keeps their keys apart: "price" and
    // "price.secondary".
    if (isSecondary) {
        secondaryString = ".secondary";
    }
    const std::string suffix = secondaryString;
    // The callbacks hold the column weakly, so open settings neither keep it alive nor touch it
    // once it has gone.
    std::weak_ptr<ColumnItem> weak = weak_from_this();
    // The box starts from hiddenCell rather than hidden, so an unavailable column still shows the
    // user's own choice.
    auto group = std::make_shared<CheckListDynProperty>(!hiddenCell, identifier + suffix, title,
                                                        EPropertyGroupID::column, EPropertySubGroupID::view,
                                                        [weak](bool shown) {
                                                            if (const auto column = weak.lock()) {
                                                                column->setShownFromSettings(shown);
                                                            }
                                                        });
    DynPropertyList properties{group};
    // The rows go into the group's own list, so the returned list still has one entry.
    appendAppearanceProperties(properties, suffix);
    return properties;
}

void ColumnItem::appendAppearanceProperties(DynPropertyList& properties, const std::string& suffix) {
    // The check box group must come first in the list; with an empty list or another kind in
    // front, nothing is added.
    auto group =
        properties.empty() ? nullptr : std::dynamic_pointer_cast<CheckListDynProperty>(properties.front());
    if (!group) {
        return;
    }
    std::weak_ptr<ColumnItem> weak = weak_from_this();
    const auto appearanceChanged = [](ColumnItem& column) {
        if (auto* delegate = column.columnItemDelegate()) {
            delegate->columnAppearanceDidChange(column);
        }
    };
    group->properties.push_back(std::make_shared<LabelDynProperty>(
        localized("property.ColumnIndex"), EPropertyGroupID::column, EPropertySubGroupID::view));
    // An absent alignment is shown as right, but the column's field stays absent until the user
    // picks a value.
    group->properties.push_back(std::make_shared<AlignmentDynProperty>(
        textAlignment(alignment.value_or(Qt::AlignRight)), "property.ContentAlignment" + suffix, std::nullopt,
        EPropertyGroupID::column, EPropertySubGroupID::view, [weak, appearanceChanged](TextAlignment value) {
            if (const auto column = weak.lock()) {
                column->alignment = qtAlignment(value);
                appearanceChanged(*column);
            }
        }));
    // One setter serves both colours through a pointer to member. An absent colour means no
    // change, so the delegate is not told either.
    const auto colourSetter = [weak, appearanceChanged](KXColor ColumnItem::*field) {
        return [weak, appearanceChanged, field](const std::optional<KXColor>& colour) {
            const auto column = weak.lock();
            if (!column || !colour) {
                return;
            }
            (*column).*field = *colour;
            appearanceChanged(*column);
        };
    };
    group->properties.push_back(std::make_shared<ColorDoubleDynProperty>(
        backgroundColor, textColor, "property.columnColors" + suffix, "property.backColor",
        "property.textColor", std::nullopt, EPropertyGroupID::column, EPropertySubGroupID::view,
        colourSetter(&ColumnItem::backgroundColor), colourSetter(&ColumnItem::textColor)));
}

} // namespace quantelo
