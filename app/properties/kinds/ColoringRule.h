#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// How a colouring rule compares a cell's text with its condition.
enum class ComparationType {
    notEqual = 0,
    equal = 1,
    greaterThanOrEqual = 2,
    greater = 3,
    lessThanOrEqual = 4,
    less = 5
};

// The type of a raw value; none outside 0 to 5.
std::optional<ComparationType> comparationTypeFromRaw(long long raw);

// Whether the cell's text compares with the condition as the type says: as
// numbers when both texts are whole numbers in the C locale (optional sign,
// a full stop as decimal point, optional exponent, no blanks), otherwise as
// texts by their Unicode scalar values after canonical normalisation.
bool compare(ComparationType type, std::string_view cellText, std::string_view condition);

// One rule of a column coloured by rules: a comparison of the cell's text with
// the condition text, and the text and background colours it gives.
struct ColoringRule {
    ComparationType comparationType = ComparationType::equal;
    std::string condition;
    QColor textColor;
    QColor backgroundColor;

    bool operator==(const ColoringRule&) const = default;

    // The rule a rules table adds: equal to an empty condition, in the
    // palette's text-field text colour on its light background.
    static ColoringRule makeDefault();
    // The rules by comparison type (notEqual first, less last); rules of one
    // type keep their order.
    static std::vector<ColoringRule> sortedRules(std::vector<ColoringRule> rules);

    // {"comparationType", "condition", "textColor", "backgroundColor"}, the
    // colours as {"red", "green", "blue", "alpha"} (a colour without an RGB
    // form as four zeros).
    nlohmann::ordered_json encode() const;
    // None when a key is missing or of the wrong type. A comparison outside
    // 0 to 5 reads as notEqual; colours written as "#AARRGGBB" texts read too.
    static std::optional<ColoringRule> decode(const nlohmann::ordered_json& in);
};

} // namespace quantelo
