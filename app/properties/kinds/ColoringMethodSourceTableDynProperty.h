#pragma once

#include "properties/kinds/ColoringRule.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <string>
#include <vector>

namespace quantelo {

// The market depth's source colouring rules ("=" or "!=" a source name), in
// display order, edited in a rules table (installed by the tables folder)
// that offers the instrument's source names. Stored as "coloringRules"; the
// source names are not stored. The editor's edits reach the handler and then
// the rules, never the reverse: rules given, restored or copied do not reach
// a built editor.
class ColoringMethodSourceTableDynProperty : public DynProperty {
public:
    static constexpr const char* kKey = "ColoringMethodSourceTableDynProperty";
    static constexpr int kEditorWidth = 330;

    // The handler is not called here.
    explicit ColoringMethodSourceTableDynProperty(
        std::vector<ColoringRule> rules, std::vector<std::string> sourcesNames = {},
        std::function<void(const std::vector<ColoringRule>&)> changingHandler = {});
    QUANTELO_DYN_PROPERTY_CLASS(ColoringMethodSourceTableDynProperty)

    // The editor's list changed: the handler hears it, then the rules take it.
    void rulesDidChange(const std::vector<ColoringRule>& rules);

    // Another source rules property's list reaches the handler (also when it
    // equals the current one) and becomes the rules; the source names and the
    // editor stay.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "coloringRules" (each rule with its four keys) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::vector<ColoringRule>&)> changingHandler;
    std::vector<ColoringRule> coloringRules;
    // The names offered in each rule's source pop-up, as given.
    std::vector<std::string> sourcesNames;
};

} // namespace quantelo
