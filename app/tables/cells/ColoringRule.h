#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

#include <optional>
#include <string>

namespace quantelo {

// How a colouring rule compares a cell's value with its condition.
enum class ComparationType {
    notEqual = 0,
    equal = 1,
    greaterThanOrEqual = 2,
    greater = 3,
    lessThanOrEqual = 4,
    less = 5
};

// One rule of a column coloured by rules: a comparison of the cell's value
// with the condition text, and the text and background colours it gives.
struct ColoringRule {
    ComparationType comparationType = ComparationType::equal;
    std::string condition;
    QColor textColor;
    QColor backgroundColor;

    bool operator==(const ColoringRule&) const = default;

    // {"comparationType", "condition", "textColor", "backgroundColor"}, colours as "#AARRGGBB".
    nlohmann::ordered_json encode() const;
    // None when a key is missing or of the wrong type, or the comparison unknown.
    static std::optional<ColoringRule> decode(const nlohmann::ordered_json& in);
};

} // namespace quantelo
