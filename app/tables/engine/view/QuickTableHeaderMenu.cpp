// The header menu, the column order and the settings of QuickTable.
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableGridRenderer.h"
#include "theme/ThemedColor.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace quantelo {

namespace {

// A column registered under this identifier stands for a separator in the menu and takes no part
// in the column order.
constexpr const char* kHeaderMenuSeparatorIdentifier = "SEPARATOR_ITEM_IDENTIFIER";

std::string headerMenuItemIdentifier(const QAction* item) {
    return item != nullptr ? item->data().toString().toStdString() : std::string();
}

} // namespace

// Created on first use and then kept, with the table as its parent. The header renderer swaps the
// submenu of this same item at each right click, so callers must not build a second one.
QAction* QuickTable::filteringMenu() {
    if (filteringMenu_ == nullptr) {
        filteringMenu_ = new QAction(QString::fromStdString(localized("table.filtering")), this);
        filteringMenu_->setCheckable(true);
        filteringMenu_->setChecked(true);
        const QImage image = namedImage("filterTableIcon");
        if (!image.isNull()) {
            filteringMenu_->setIcon(QIcon(QPixmap::fromImage(image)));
        }
    }
    return filteringMenu_;
}

// Items without data, and the filtering item, name no column and are ignored. `setChecked` emits
// `toggled`, not `triggered`, so changing the mark inside the handler does not call it again.
void QuickTable::connectHeaderMenu() {
    connect(headerMenu_, &QMenu::triggered, this, [this](QAction* item) {
        if (item == filteringMenu_ || item->data().isNull()) {
            return;
        }
        // A checkable item has already flipped its own check mark; the toggle
        // reads the state the user saw and flips it itself.
        item->setChecked(!item->isChecked());
        toggleColumnFromMenu(item);
    });
}

// The call in the condition also creates the filtering item, which is why the next line can use
// the member directly. That item is added once, while separators and column items are appended on
// each call.
void QuickTable::buildHeaderMenu(const std::vector<std::string>& identifiers) {
    if (!headerMenu_->actions().contains(filteringMenu())) {
        headerMenu_->addAction(filteringMenu_);
    }
    headerMenu_->addSeparator();
    for (const auto& identifier : identifiers) {
        const auto column = adapter_ ? adapter_->columnsDictionary.column(identifier) : nullptr;
        if (!column) {
            continue;
        }
        // Tested after the lookup, so a separator appears only if the dictionary holds a column
        // under this identifier.
        if (identifier == kHeaderMenuSeparatorIdentifier) {
            headerMenu_->addSeparator();
            continue;
        }
        if (!column->available) {
            continue;
        }
        auto* item = new QAction(QString::fromStdString(localized(identifier)), headerMenu_);
        // The identifier kept as data, not the localized title, is what ties the item to its
        // column in `toggleColumnFromMenu` and `columnHiddenChanged`.
        item->setData(QString::fromStdString(identifier));
        item->setCheckable(true);
        item->setChecked(!column->hidden);
        headerMenu_->addAction(item);
    }
    headerMenu_->addSeparator();
}

// Expects the check mark to show the state before the change: checked means the column is shown
// and is now to be hidden. An item with no matching column leads only to a new layout and repaint.
void QuickTable::toggleColumnFromMenu(QAction* item) {
    const auto column = adapter_ && item != nullptr
                            ? adapter_->columnsDictionary.column(headerMenuItemIdentifier(item))
                            : nullptr;
    if (!column) {
        layoutColumns();
        update();
        return;
    }
    bool hide = false;
    if (item->isChecked()) {
        item->setChecked(false);
        column->hiddenCell = true;
        hide = true;
    } else {
        item->setChecked(true);
        column->hiddenCell = false;
        // Ticking the item clears `hiddenCell`, but a column that is not available still stays
        // hidden.
        hide = !column->available;
    }
    column->setHidden(hide);
    if (const auto tableDelegate = delegate()) {
        tableDelegate->quickTableColumnVisibilityChanged(*this, item);
    }
    // A column shown again needs current texts in its cells.
    for (const auto& row : adapter_->filteredArrayRowItems) {
        // `adapter_` needs no test here, because the column was found through it.
        row->updateCells();
    }
    layoutColumns();
    update();
}

// Brings the menu and the layout in line with a column's new visibility. A column without a menu
// item changes nothing here, not even the layout.
void QuickTable::columnHiddenChanged(ColumnItem& column, bool isHidden) {
    // Items are matched by the column's identifier, which stays unique when
    // two columns share a title.
    QAction* found = nullptr;
    for (auto* item : headerMenu_->actions()) {
        if (!item->isSeparator() && item != filteringMenu_ &&
            headerMenuItemIdentifier(item) == column.identifier) {
            found = item;
            break;
        }
    }
    if (found == nullptr) {
        return;
    }
    found->setChecked(!isHidden);
    layoutColumns();
    // Looks at `arrayRowItems` rather than the filtered rows, so a filter that leaves no row does
    // not by itself bring up the empty content.
    setEmptyContentIsHidden(adapter_ ? !adapter_->arrayRowItems.empty() : true);
    if (!columns_.empty()) {
        // All shown columns get equal widths, replacing any set by hand: a content width of 600
        // over four columns gives 150 each. The test above keeps the divisor from being zero, and
        // the second layout applies the new widths.
        const double share = contentWidth() / static_cast<double>(columns_.size());
        for (const auto& visible : columns_) {
            visible.column->width = share;
        }
        layoutColumns();
    }
    update();
}

void QuickTable::columnHiddenDidChange(ColumnItem& column, bool isHidden) {
    columnHiddenChanged(column, isHidden);
}

void QuickTable::columnAppearanceDidChange(ColumnItem& /*column*/) { update(); }

// Each column takes the position of its identifier in the list as its order: with {"b", "a"}, b
// gets 0 and a gets 1. For a repeated identifier the first position counts. Columns missing from
// the list keep their old number, which may equal one given here.
void QuickTable::applyColumnOrder(const std::vector<std::string>& identifiers) {
    if (!adapter_) {
        return;
    }
    for (const auto& column : adapter_->columnsDictionary.orderedColumns()) {
        if (column->identifier == kHeaderMenuSeparatorIdentifier) {
            continue;
        }
        const auto found = std::find(identifiers.begin(), identifiers.end(), column->identifier);
        if (found != identifiers.end()) {
            column->columnOrder = static_cast<int>(found - identifiers.begin());
        }
    }
    adapter_->columnsDictionary.sortByColumnOrder();
}

// The property callbacks can outlive both this call and the table, so they hold a `QPointer` and
// do nothing once the table is gone. A secondary table adds a suffix to its keys, which keeps them
// apart from the main table's.
DynPropertyList QuickTable::colorProperties(bool isDefault) {
    const std::string secondaryString = isSecondary_ ? ".secondary" : "";
    const QPointer<QuickTable> weak(this);
    // The member pointer selects which colour the property starts from and later writes. The inner
    // callback copies `field` and `entry`, since the references captured here end with this call.
    auto single = [&](const std::string& key, KXColor QuickTable::*field, ColorEntry entry) {
        auto property = std::make_shared<ColorDynProperty>(
            this->*field, key, "property.backColor", std::nullopt, EPropertyGroupID::colors,
            EPropertySubGroupID::colors, [weak, field, entry](const KXColor& color) {
                if (weak) {
                    (*weak).*field = followingPalette(color, entry);
                    weak->update();
                }
            });
        property->priority = 800;
        return property;
    };
    DynProperty::Init gridInit;
    gridInit.key = "property.gridShow" + secondaryString;
    gridInit.groupID = EPropertyGroupID::view;
    gridInit.subGroupId = EPropertySubGroupID::view;
    auto grid = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{"property.gridType.none", "property.gridType.all",
                                 "property.gridType.vertical", "property.gridType.horisontal"},
        static_cast<int>(gridType), gridInit, [weak](int choice) {
            if (!weak) {
                return;
            }
            // The choice is cast straight to `GridType`, so the four titles above must stay in the
            // order of the enumerators' values. An index outside 0 to 3 leaves the grid type as it
            // was.
            if (choice >= 0 && choice <= 3) {
                weak->gridType = static_cast<GridType>(choice);
                // The renderer draws from its own copy of the grid type, so both must be set.
                weak->gridRenderer().gridType = weak->gridType;
            }
            weak->update();
        });
    grid->priority = 900;
    auto rowColors = std::make_shared<ColorDoubleDynProperty>(
        rowBackgroundColor, rowTextColor, "property.rowColors" + secondaryString, "property.backColor",
        "property.textColor", std::nullopt, EPropertyGroupID::colors, EPropertySubGroupID::colors,
        [weak](const std::optional<KXColor>& color) {
            // An absent colour leaves the current one in place.
            if (weak && color) {
                weak->rowBackgroundColor = followingPalette(*color, ColorEntry::tableCellBackgroundColor);
                weak->update();
            }
        },
        [weak](const std::optional<KXColor>& color) {
            if (weak && color) {
                weak->rowTextColor = followingPalette(*color, ColorEntry::columnTextColor);
                // A new text colour also lays the columns out again; the background above needs
                // only a repaint.
                weak->layoutColumns();
                weak->update();
            }
        });
    rowColors->priority = 800;

    DynPropertyList properties{
        grid,
        single("property.backgroundColors" + secondaryString, &QuickTable::backgroundColor,
               ColorEntry::lightBackgroundColor),
        single("property.gridColors" + secondaryString, &QuickTable::gridColor, ColorEntry::tableGridColor),
        columnsHeaderColorsDynProperty,
        rowColors,
        alternativeRowDynProperty,
        selectedRowDynProperty,
        rightClickColorsDynProperty,
        totalColorsDynProperty};
    // Without an adapter there are no columns to ask, and the list ends with the table's own
    // properties.
    if (!adapter_) {
        return properties;
    }
    const auto& dictionary = adapter_->columnsDictionary.dictionary;
    for (const auto& entry : isDefault ? dictionary.defaultEntries : dictionary.entries) {
        // Unavailable columns add no settings, whichever of the two entry lists is walked.
        if (entry->value->available) {
            const auto columnProperties = entry->value->getProperties();
            properties.insert(properties.end(), columnProperties.begin(), columnProperties.end());
        }
    }
    return properties;
}

} // namespace quantelo
