#include "tables/engine/model/DualRow.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/CheckListDynProperty.h"

#include <utility>

namespace quantelo {

DualRow::DualRow(std::string name, std::optional<std::string> key, std::optional<std::string> shortName,
                 std::optional<std::string> overview)
    : overview(std::move(overview)), key(key.value_or(name)), name(name),
      shortName(shortName.value_or(std::move(name))) {}

DualRow DualRow::copying(const DualRow* source) {
    DualRow copy{std::string(), std::string()};
    if (source == nullptr) {
        return copy;
    }
    copy.name = source->name;
    copy.shortName = source->shortName;
    copy.overview = source->overview;
    copy.nameTextColor = source->nameTextColor;
    copy.nameBackgroundColor = source->nameBackgroundColor;
    copy.valueTextColor = source->valueTextColor;
    copy.valueBackgroundColor = source->valueBackgroundColor;
    copy.value = source->value;
    copy.alternativeValue = source->alternativeValue;
    copy.hidden = source->hidden;
    return copy;
}

void DualRow::setDelegate(DualRowDelegate* delegate, QObject* lifetime) {
    delegate_ = lifetime != nullptr ? delegate : nullptr;
    delegateLifetime_ = lifetime;
}

DualRowDelegate* DualRow::delegate() const { return delegateLifetime_.isNull() ? nullptr : delegate_; }

void DualRow::visibilityChecked(bool checked) {
    if (hidden != checked) {
        return;
    }
    hidden = !checked;
    if (auto* owner = delegate()) {
        owner->dualRowVisibilityChanged(*this);
    }
}

DynPropertyList DualRow::getProperties() {
    const std::weak_ptr<DualRow> weak = weak_from_this();
    auto store = [weak](std::optional<KXColor> DualRow::*field) {
        return [weak, field](const std::optional<KXColor>& color) {
            if (const auto row = weak.lock(); row && color) {
                (*row).*field = *color;
            }
        };
    };
    auto check = std::make_shared<CheckListDynProperty>(!hidden, name, localized(name), EPropertyGroupID::row,
                                                        EPropertySubGroupID::view, [weak](bool checked) {
                                                            if (const auto row = weak.lock()) {
                                                                row->visibilityChecked(checked);
                                                            }
                                                        });
    check->properties.push_back(std::make_shared<ColorDoubleDynProperty>(
        nameTextColor, nameBackgroundColor, "property.LabelColors", "property.textColor",
        "property.backColor", std::nullopt, EPropertyGroupID::row, EPropertySubGroupID::view,
        store(&DualRow::nameTextColor), store(&DualRow::nameBackgroundColor)));
    check->properties.push_back(std::make_shared<ColorDoubleDynProperty>(
        valueTextColor, valueBackgroundColor, "property.ValueColors", "property.textColor",
        "property.backColor", std::nullopt, EPropertyGroupID::row, EPropertySubGroupID::view,
        store(&DualRow::valueTextColor), store(&DualRow::valueBackgroundColor)));
    return {check};
}

} // namespace quantelo
