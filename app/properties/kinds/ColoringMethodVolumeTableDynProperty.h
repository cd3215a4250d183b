#pragma once

#include "properties/kinds/ColoringRule.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <vector>

namespace quantelo {

// The market depth's volume colouring rules, in display order, edited in a
// rules table (installed by the tables folder). Stored as "coloringRules";
// the editor's edits reach the handler and then the rules, never the
// reverse: rules given, restored or copied do not reach a built editor.
class ColoringMethodVolumeTableDynProperty : public DynProperty {
public:
    static constexpr const char* kKey = "ColoringMethodVolumeTableDynProperty";
    static constexpr int kEditorWidth = 330;

    // The handler is not called here.
    explicit ColoringMethodVolumeTableDynProperty(
        std::vector<ColoringRule> rules,
        std::function<void(const std::vector<ColoringRule>&)> changingHandler = {});
    QUANTELO_DYN_PROPERTY_CLASS(ColoringMethodVolumeTableDynProperty)

    // The editor's list changed: the handler hears it, then the rules take it.
    void rulesDidChange(const std::vector<ColoringRule>& rules);

    // Another volume rules property's list reaches the handler (also when it
    // equals the current one) and becomes the rules; the editor keeps its rows.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "coloringRules" (each rule with its four keys) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::vector<ColoringRule>&)> changingHandler;
    std::vector<ColoringRule> coloringRules;
};

} // namespace quantelo
