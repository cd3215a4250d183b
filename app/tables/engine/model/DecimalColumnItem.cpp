/*
 * Colours decimal cells by how they changed or by their sign, and builds the settings for it.
 * textChange and backgroundChange reduce a cell to a signed number under the current coloringMode,
 * and the two colour methods map a positive number to the increase colour, a negative one to the
 * decrease colour and the rest to none. getProperties adds a mode pop-up and two colour editors to
 * the inherited group; choosing a mode updates the column and then shows or hides the editors.
 */
#include "tables/engine/model/DecimalColumnItem.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "tables/engine/model/CellItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <QWidget>

#include <utility>

namespace quantelo {

DecimalColumnItem::DecimalColumnItem(std::string identifier, std::string title, double width)
    : SimpleDecimalColumnItem(std::move(identifier), std::move(title), width),
      increaseTextColor(themedColor(ColorEntry::bidTextColor)),
      decreaseTextColor(themedColor(ColorEntry::askTextColor)) {}

DecimalColumnItem::DecimalColumnItem(std::string identifier, bool hidden, bool available,
                                     Qt::Alignment alignment, ColumnFilterType filterType, bool isConstant)
    : SimpleDecimalColumnItem(std::move(identifier), hidden, available, alignment, filterType, isConstant),
      increaseTextColor(themedColor(ColorEntry::bidTextColor)),
      decreaseTextColor(themedColor(ColorEntry::askTextColor)) {}

// Only the sign of the result matters to textColorForCell, so differences and raw values are
// returned unscaled. A cell without a value has no change in any mode.
std::optional<double> DecimalColumnItem::textChange(const DecimalCellItem& cell) const {
    const auto value = cell.realValue();
    if (!value) {
        return std::nullopt;
    }
    switch (coloringMode) {
    case ColoringMode::none: return std::nullopt;
    case ColoringMode::difference:
        // A known direction wins over the old value, even when it is 0: the result is then 0,
        // which gives no colour, and the values are not compared.
        if (cell.direction) {
            return *cell.direction;
        }
        if (cell.oldValue) {
            // A value of 10 after 12 gives -2, so the text takes the decrease colour.
            return *value - *cell.oldValue;
        }
        return std::nullopt;
    case ColoringMode::sign: return *value;
    }
    // Reached only if coloringMode holds a number outside its enumerators.
    return std::nullopt;
}

std::optional<double> DecimalColumnItem::backgroundChange(const DecimalCellItem& cell) const {
    const auto value = cell.realValue();
    if (!value) {
        return std::nullopt;
    }
    switch (coloringMode) {
    case ColoringMode::none: return std::nullopt;
    case ColoringMode::difference:
        if (cell.direction) {
            return *cell.direction;
        }
        // There is no fallback to the old value here, unlike in textChange: 10 after 12 without a
        // direction colours the text but not the background.
        return std::nullopt;
    case ColoringMode::sign: return *value;
    }
    return std::nullopt;
}

std::optional<QColor> DecimalColumnItem::textColorForCell(const DecimalCellItem& cell) const {
    const auto change = textChange(cell);
    if (change && *change > 0) {
        return increaseTextColor.currentColor();
    }
    if (change && *change < 0) {
        return decreaseTextColor.currentColor();
    }
    // A change of exactly 0 ends here as well as a missing one, leaving the choice of colour to
    // the caller.
    return std::nullopt;
}

std::optional<QColor> DecimalColumnItem::backgroundColorForCell(const DecimalCellItem& cell) const {
    const auto change = backgroundChange(cell);
    // The result can be present and still transparent, since both background colours start with
    // alpha 0.
    if (change && *change > 0) {
        return increaseBackgroundColor.currentColor();
    }
    if (change && *change < 0) {
        return decreaseBackgroundColor.currentColor();
    }
    return std::nullopt;
}

DynPropertyList DecimalColumnItem::getProperties() {
    auto properties = SimpleDecimalColumnItem::getProperties();
    auto group =
        properties.empty() ? nullptr : std::dynamic_pointer_cast<CheckListDynProperty>(properties.front());
    // The new rows need the check box group at the front of the inherited list. Without it the
    // result is an empty list, not the inherited one.
    if (!group) {
        return {};
    }
    // shared_from_this throws when no shared_ptr owns the column, so it must be owned before its
    // settings are built. The static cast holds because this object is a DecimalColumnItem.
    const std::weak_ptr<DecimalColumnItem> weak =
        std::static_pointer_cast<DecimalColumnItem>(shared_from_this());
    const auto colourSetter = [weak](KXColor DecimalColumnItem::*field) {
        return [weak, field](const std::optional<KXColor>& colour) {
            const auto column = weak.lock();
            if (column && colour) {
                (*column).*field = *colour;
            }
        };
    };
    auto upColours = std::make_shared<ColorDoubleDynProperty>(
        increaseBackgroundColor, increaseTextColor, "property.valueUpColors", "property.backColor",
        "property.textColor", std::nullopt, EPropertyGroupID::column, EPropertySubGroupID::view,
        colourSetter(&DecimalColumnItem::increaseBackgroundColor),
        colourSetter(&DecimalColumnItem::increaseTextColor));
    auto downColours = std::make_shared<ColorDoubleDynProperty>(
        decreaseBackgroundColor, decreaseTextColor, "property.valueDownColors", "property.backColor",
        "property.textColor", std::nullopt, EPropertyGroupID::column, EPropertySubGroupID::view,
        colourSetter(&DecimalColumnItem::decreaseBackgroundColor),
        colourSetter(&DecimalColumnItem::decreaseTextColor));
    // The pop-up's callback reaches its sibling editors weakly, so it does not keep them alive and
    // skips any that have gone.
    const std::weak_ptr<DynProperty> weakUp = upColours;
    const std::weak_ptr<DynProperty> weakDown = downColours;
    DynProperty::Init init;
    init.key = "property.ColouringMode";
    init.groupID = EPropertyGroupID::column;
    init.subGroupId = EPropertySubGroupID::view;
    // The order of the choices must match the raw values of ColoringMode, because the index is
    // converted directly: index 2, "property.bySign", becomes sign.
    auto mode = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{"property.None", "property.byDifference", "property.bySign"},
        static_cast<int>(coloringMode), init, [weak, weakUp, weakDown](int index) {
            const auto column = weak.lock();
            if (!column) {
                return;
            }
            const auto chosen = coloringModeFromRaw(index);
            const auto up = weakUp.lock();
            const auto down = weakDown.lock();
            if (chosen) {
                column->coloringMode = *chosen;
                for (const auto& item : {up, down}) {
                    if (item) {
                        item->setEnable(*chosen != ColoringMode::none);
                    }
                }
            }
            // Read from the column, not from the index, so an index outside the range keeps the
            // old mode and merely applies its visibility again.
            const bool hide = column->coloringMode == ColoringMode::none;
            for (const auto& item : {up, down}) {
                if (item) {
                    item->setHidden(hide);
                    // An editor that already has a widget needs that hidden too; otherwise only
                    // the property's own flag is set.
                    if (auto* view = item->innerView()) {
                        view->setHidden(hide);
                    }
                }
            }
        });
    // Puts the editors in the same starting state that choosing no colouring would give them,
    // since the callback handles only later choices.
    if (coloringMode == ColoringMode::none) {
        for (const auto& item : {upColours, downColours}) {
            item->setEnable(false);
            item->setHidden(true);
        }
    }
    // The group is shared with the returned list, so adding to it is enough. The mode comes before
    // the two editors it controls.
    group->properties.push_back(mode);
    group->properties.push_back(upColours);
    group->properties.push_back(downColours);
    return properties;
}

} // namespace quantelo
