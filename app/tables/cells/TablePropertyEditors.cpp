#include "tables/cells/TablePropertyEditors.h"

#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/ColoringMethodVolumeTableDynProperty.h"
#include "tables/cells/ColoringMethodVolumeCell.h"

#include <memory>

namespace quantelo {

namespace {

// The rules table of a volume rules property, filled from its rules; every
// edit reaches the property (held weakly).
QWidget* makeVolumeRulesEditor(DynProperty& property) {
    auto& kind = static_cast<ColoringMethodVolumeTableDynProperty&>(property);
    auto* table = new ColoringMethodVolumeTable;
    table->setFixedSize(ColoringMethodVolumeTableDynProperty::kEditorWidth, static_cast<int>(kind.height));
    table->coloringRules = kind.coloringRules;
    table->reloadData();
    std::weak_ptr<ColoringMethodVolumeTableDynProperty> weak =
        std::static_pointer_cast<ColoringMethodVolumeTableDynProperty>(kind.shared_from_this());
    table->rulesChangedHandler = [weak](const std::vector<ColoringRule>& rules) {
        if (auto owner = weak.lock()) {
            owner->rulesDidChange(rules);
        }
    };
    table->setObjectName(QString::fromStdString(kind.key.value_or(std::string{})));
    return table;
}

} // namespace

void installTablePropertyEditors() {
    installDynPropertyEditor("ColoringMethodVolumeTableDynProperty", &makeVolumeRulesEditor);
}

} // namespace quantelo
