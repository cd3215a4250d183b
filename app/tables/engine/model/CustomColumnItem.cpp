/*
 * Builds the settings of a depth view column as a single group. It replaces the base column's list
 * instead of extending it, so there is no check box and no alignment row. The colour editors write
 * into the column through a shared setter, which then tells the delegate.
 */
#include "tables/engine/model/CustomColumnItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "tables/engine/model/ColumnItemDelegate.h"

namespace quantelo {

DynPropertyList CustomColumnItem::getProperties() {
    auto group =
        std::make_shared<GroupDynProperty>(DynProperty::Init{.key = identifier,
                                                             .label = title,
                                                             .descrip = std::string{},
                                                             .descrip2 = std::string{},
                                                             .groupID = EPropertyGroupID::column,
                                                             .subGroupId = EPropertySubGroupID::view});
    group->properties.push_back(
        std::make_shared<LabelDynProperty>(DynProperty::Init{.key = std::string{},
                                                             .label = localized("property.ColumnIndex"),
                                                             .descrip = std::string{},
                                                             .descrip2 = std::string{},
                                                             .groupID = EPropertyGroupID::general,
                                                             .subGroupId = EPropertySubGroupID::view}));

    // Held weakly because the settings may outlive the column; each setter locks it again when a
    // colour is chosen.
    std::weak_ptr<ColumnItem> weak = weak_from_this();
    // Takes a pointer to the colour field, so the same code serves the background and the text
    // colour.
    const auto colourSetter = [weak](KXColor ColumnItem::*field) {
        return [weak, field](const std::optional<KXColor>& colour) {
            const auto column = weak.lock();
            // An absent colour leaves the field as it was and sends no notice.
            if (!column || !colour) {
                return;
            }
            (*column).*field = *colour;
            // Told only after the field is stored, so the delegate reads the new colour. There may
            // be no delegate, or its lifetime object may have gone.
            if (auto* delegate = column->columnItemDelegate()) {
                delegate->columnAppearanceDidChange(*column);
            }
        };
    };
    // Read once, while the list is built: a later change of hideTextColor shows only in settings
    // built after it. Both branches use the name "property.columnColors".
    if (!hideTextColor) {
        group->properties.push_back(std::make_shared<ColorDoubleDynProperty>(
            backgroundColor, textColor, "property.columnColors", "property.backColor", "property.textColor",
            std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::view,
            colourSetter(&ColumnItem::backgroundColor), colourSetter(&ColumnItem::textColor)));
    } else {
        // The single-colour editor passes a plain colour while the setter takes an optional one,
        // hence the wrapper. The colour is then always present, so only a column that has gone
        // stops the write.
        auto background = colourSetter(&ColumnItem::backgroundColor);
        group->properties.push_back(std::make_shared<ColorDynProperty>(
            backgroundColor, "property.columnColors", "property.backColor", std::nullopt,
            EPropertyGroupID::general, EPropertySubGroupID::view,
            [background](const KXColor& colour) { background(colour); }));
    }
    return {group};
}

} // namespace quantelo
