/*
 * Decides whether a cell's text meets a rule's condition, and stores and restores such rules.
 * compare first tries to read both texts as numbers and falls back to ordering them by code point
 * when either is not one. Decoding refuses a rule that lacks a key or has an unreadable colour,
 * but keeps one whose comparison number is unknown. Sorting orders rules by comparison type alone.
 */
#include "properties/kinds/ColoringRule.h"

#include "foundation/numbers/StoredInteger.h"

#include "theme/ColorWrapper.h"
#include "theme/Colors.h"

#include <QString>

#include <algorithm>
#include <charconv>

namespace quantelo {

namespace {

// The whole text as a number in the C locale; none otherwise.
std::optional<double> numberOf(std::string_view text) {
    // std::from_chars takes no leading plus, so "+5" is stripped to "5". A second sign is refused,
    // since "+-5" would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto* end = text.data() + text.size();
    // "1e3" reads as 1000, but "12 " and "1,000" stop before the end and count as text, as does a
    // number too large for a double.
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// -1, 0 or 1 as a sorts before, equals or sorts after b.
int textOrder(std::string_view a, std::string_view b) {
    // Normalising makes an accented letter equal to the same letter followed by a combining
    // accent. Code points are compared because UTF-16 units would put characters above U+FFFF,
    // held as surrogates, before U+FF21. Case counts: "Z" (90) sorts before "a" (97).
    const auto first = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
                           .normalized(QString::NormalizationForm_C)
                           .toUcs4();
    const auto second = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()))
                            .normalized(QString::NormalizationForm_C)
                            .toUcs4();
    if (std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end())) {
        return -1;
    }
    return first == second ? 0 : 1;
}

template <typename Order>
bool holds(ComparationType type, const Order& order) {
    switch (type) {
    case ComparationType::notEqual: return order != 0;
    case ComparationType::equal: return order == 0;
    case ComparationType::greaterThanOrEqual: return order >= 0;
    case ComparationType::greater: return order > 0;
    case ComparationType::lessThanOrEqual: return order <= 0;
    case ComparationType::less: return order < 0;
    }
    // Reached only by a value outside the enum, which matches nothing.
    return false;
}

std::optional<QColor> colorFrom(const nlohmann::ordered_json& in) {
    // A colour may be stored as a string QColor can parse, such as "#ff0000", or as an object of
    // components.
    if (in.is_string()) {
        const QColor color = QColor::fromString(QString::fromStdString(in.get<std::string>()));
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    }
    const auto wrapper = ColorWrapper::decode(nlohmann::json::parse(in.dump()));
    if (!wrapper) {
        return std::nullopt;
    }
    return QColor::fromRgbF(static_cast<float>(wrapper->red), static_cast<float>(wrapper->green),
                            static_cast<float>(wrapper->blue), static_cast<float>(wrapper->alpha));
}

} // namespace

std::optional<ComparationType> comparationTypeFromRaw(long long raw) {
    // Tested as long long before the cast, so a large number cannot be cut down into a valid one.
    if (raw < 0 || raw > static_cast<long long>(ComparationType::less)) {
        return std::nullopt;
    }
    return static_cast<ComparationType>(raw);
}

bool compare(ComparationType type, std::string_view cellText, std::string_view condition) {
    const auto a = numberOf(cellText);
    const auto b = numberOf(condition);
    // Both have to be numbers: "10" is greater than "9", yet "10" is less than "9a", since that
    // pair is compared as text and '1' sorts before '9'. Likewise "1.0" equals "1" as numbers.
    if (a && b) {
        // NaN compares as the numbers do: unequal, neither above nor below.
        switch (type) {
        case ComparationType::notEqual: return *a != *b;
        case ComparationType::equal: return *a == *b;
        case ComparationType::greaterThanOrEqual: return *a >= *b;
        case ComparationType::greater: return *a > *b;
        case ComparationType::lessThanOrEqual: return *a <= *b;
        case ComparationType::less: return *a < *b;
        }
        return false;
    }
    return holds(type, textOrder(cellText, condition));
}

ColoringRule ColoringRule::makeDefault() {
    ColoringRule rule;
    rule.comparationType = ComparationType::equal;
    rule.textColor = Colors::shared().color(ColorEntry::textFieldTextColor);
    rule.backgroundColor = Colors::shared().color(ColorEntry::lightBackgroundColor);
    return rule;
}

std::vector<ColoringRule> ColoringRule::sortedRules(std::vector<ColoringRule> rules) {
    // Stable, so rules with the same comparison type keep their relative order.
    std::stable_sort(rules.begin(), rules.end(), [](const ColoringRule& a, const ColoringRule& b) {
        return static_cast<int>(a.comparationType) < static_cast<int>(b.comparationType);
    });
    return rules;
}

nlohmann::ordered_json ColoringRule::encode() const {
    return {{"comparationType", static_cast<int>(comparationType)},
            {"condition", condition},
            {"textColor", ColorWrapper::rgbaComponents(textColor).encode()},
            {"backgroundColor", ColorWrapper::rgbaComponents(backgroundColor).encode()}};
}

std::optional<ColoringRule> ColoringRule::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto type = in.find("comparationType");
    const auto condition = in.find("condition");
    const auto text = in.find("textColor");
    const auto background = in.find("backgroundColor");
    // The colours are tested just for presence here; colorFrom judges their form.
    if (type == in.end() || !type->is_number_integer() || condition == in.end() || !condition->is_string() ||
        text == in.end() || background == in.end()) {
        return std::nullopt;
    }
    const auto textColor = colorFrom(*text);
    const auto backgroundColor = colorFrom(*background);
    if (!textColor || !backgroundColor) {
        return std::nullopt;
    }
    ColoringRule rule;
    // A number no integer holds is as unknown as any other.
    const std::optional<long long> rawType = storedIntegerIfFits<long long>(*type);
    // A stored -1 gives a notEqual rule, while a missing type or the text "1" has already refused
    // the rule above.
    rule.comparationType =
        (rawType ? comparationTypeFromRaw(*rawType) : std::nullopt).value_or(ComparationType::notEqual);
    rule.condition = condition->get<std::string>();
    rule.textColor = *textColor;
    rule.backgroundColor = *backgroundColor;
    return rule;
}

} // namespace quantelo
