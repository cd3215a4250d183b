/*
 * Turns a colouring rule into a JSON object and back, refusing any object that would give an
 * incomplete rule.
 */
#include "tables/cells/ColoringRule.h"

namespace quantelo {

nlohmann::ordered_json ColoringRule::encode() const {
    // The comparison is saved as its enum number, so renumbering ComparationType would change the
    // meaning of saved rules. Colours keep their alpha: opaque red becomes "#ffff0000".
    return {{"comparationType", static_cast<int>(comparationType)},
            {"condition", condition},
            {"textColor", textColor.name(QColor::HexArgb).toStdString()},
            {"backgroundColor", backgroundColor.name(QColor::HexArgb).toStdString()}};
}

std::optional<ColoringRule> ColoringRule::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto type = in.find("comparationType");
    const auto condition = in.find("condition");
    const auto text = in.find("textColor");
    const auto background = in.find("backgroundColor");
    if (type == in.end() || !type->is_number_integer() || condition == in.end() || !condition->is_string() ||
        text == in.end() || !text->is_string() || background == in.end() || !background->is_string()) {
        return std::nullopt;
    }
    const int raw = type->get<int>();
    // The bound relies on less being the highest value: 5 is accepted, 6 and -1 are refused.
    if (raw < 0 || raw > static_cast<int>(ComparationType::less)) {
        return std::nullopt;
    }
    ColoringRule rule;
    rule.comparationType = static_cast<ComparationType>(raw);
    rule.condition = condition->get<std::string>();
    rule.textColor = QColor::fromString(QString::fromStdString(text->get<std::string>()));
    rule.backgroundColor = QColor::fromString(QString::fromStdString(background->get<std::string>()));
    // Text that names no colour gives an invalid QColor, which refuses the whole rule. An empty
    // condition is accepted.
    if (!rule.textColor.isValid() || !rule.backgroundColor.isValid()) {
        return std::nullopt;
    }
    return rule;
}

} // namespace quantelo
