/*
 * Keeps a list of colouring rules and passes edits of it to a handler. An edit and a copy from
 * another property both go through rulesDidChange, so both reach the handler before the list
 * changes. In storage each rule is written by ColoringRule itself, and the base keys are added
 * beside the list.
 */
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

DynProperty::Init sourceRulesInit() {
    DynProperty::Init init;
    init.key = ColoringMethodSourceTableDynProperty::kKey;
    init.label = localized("MarketDepthPanel.SourceCondition");
    init.descrip = std::string{};
    init.descrip2 = std::string{};
    init.groupID = EPropertyGroupID::colors;
    init.subGroupId = EPropertySubGroupID::colors;
    return init;
}

} // namespace

ColoringMethodSourceTableDynProperty::ColoringMethodSourceTableDynProperty(
    std::vector<ColoringRule> rules, std::vector<std::string> sourcesNames,
    std::function<void(const std::vector<ColoringRule>&)> changingHandler)
    : DynProperty(sourceRulesInit()), changingHandler(std::move(changingHandler)),
      coloringRules(std::move(rules)), sourcesNames(std::move(sourcesNames)) {
    title = label();
    centeredLabel = false;
    height = 130;
}

void ColoringMethodSourceTableDynProperty::rulesDidChange(const std::vector<ColoringRule>& rules) {
    // The handler may be handed the list it was given; keep a copy first.
    std::vector<ColoringRule> changed = rules;
    if (changingHandler) {
        changingHandler(changed);
    }
    // Assigned last, so a handler that reads coloringRules still finds the old list, and one that
    // changes it is overruled. The list handed to the handler is local and must not be referred to
    // after this call.
    coloringRules = std::move(changed);
}

void ColoringMethodSourceTableDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const ColoringMethodSourceTableDynProperty*>(&other)) {
        rulesDidChange(source->coloringRules);
    }
}

void ColoringMethodSourceTableDynProperty::encode(nlohmann::json& out) const {
    nlohmann::json rules = nlohmann::json::array();
    for (const ColoringRule& rule : coloringRules) {
        // ColoringRule works with ordered_json and the property with json; the text form carries
        // the rule from one type to the other.
        rules.push_back(nlohmann::json::parse(rule.encode().dump()));
    }
    out["coloringRules"] = std::move(rules);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> ColoringMethodSourceTableDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("coloringRules") || !in["coloringRules"].is_array()) {
        return nullptr;
    }
    std::vector<ColoringRule> rules;
    for (const nlohmann::json& entry : in["coloringRules"]) {
        std::optional<ColoringRule> rule = ColoringRule::decode(nlohmann::ordered_json::parse(entry.dump()));
        // One unreadable rule refuses the whole property, while an empty array gives an empty
        // list.
        if (!rule) {
            return nullptr;
        }
        rules.push_back(std::move(*rule));
    }
    // Source names and handler are not restored and have to be set by the holder.
    auto property = std::make_shared<ColoringMethodSourceTableDynProperty>(std::move(rules));
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
