#include "tables/cells/TablePropertyEditors.h"

#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"
#include "properties/kinds/ColoringMethodVolumeTableDynProperty.h"
#include "tables/cells/ColoringMethodSourceCell.h"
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

// The rules table of a source rules property, offering its source names and
// filled from its rules; every edit reaches the property (held weakly).
QWidget* makeSourceRulesEditor(DynProperty& property) {
    auto& kind = static_cast<ColoringMethodSourceTableDynProperty&>(property);
    auto* table = new ColoringMethodSourceTable;
    table->setFixedSize(ColoringMethodSourceTableDynProperty::kEditorWidth, static_cast<int>(kind.height));
    table->coloringRules = kind.coloringRules;
    table->sourcesNames = kind.sourcesNames;
    table->reloadData();
    std::weak_ptr<ColoringMethodSourceTableDynProperty> weak =
        std::static_pointer_cast<ColoringMethodSourceTableDynProperty>(kind.shared_from_this());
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
    installDynPropertyEditor("ColoringMethodSourceTableDynProperty", &makeSourceRulesEditor);
    installDynPropertyEditor("ColoringMethodVolumeTableDynProperty", &makeVolumeRulesEditor);
}

} // namespace quantelo
