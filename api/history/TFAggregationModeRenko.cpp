/*
 * Turns Renko settings into key text and back. The constructor splits the key at "$", reads the
 * fields it finds by position and then normalizes the percentages; makeKey writes the fields in
 * that same order. Equality and hashing in the base class go through this text, so both directions
 * have to change together.
 */
#include "history/TFAggregationModeRenko.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

namespace quantelo {

namespace {

// The shortest text that reads back to the value, with a digit after the point.
std::string renkoKeyDouble(double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 10 prints as "10" and becomes "10.0". An exponent form such as 1e+30 stays as it is, and the
    // letters i and n keep "inf" and "nan" from getting a suffix.
    if (text.find_first_of(".eEin") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::optional<double> renkoReadDouble(std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field has to be read: "12.5x" stops before the x and counts as unreadable.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> renkoReadInteger(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    // from_chars accepts no leading plus, so it is stepped over here; a lone "+" then leaves
    // nothing to read and is refused below.
    if (!text.empty() && text.front() == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (first == text.data() + text.size() || result.ec != std::errc() ||
        result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Yields one field more than there are separators, so fields[0] exists even for empty text, and
// "10$$5" has an empty middle field. The views point into the key and must not outlive it.
std::vector<std::string_view> renkoKeyFields(std::string_view key) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = key.find('$', start);
        fields.push_back(
            key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

bool isAdvanced(RenkoStyle style) {
    return style == RenkoStyle::advancedClassic || style == RenkoStyle::advancedHighLow;
}

} // namespace

TFAggregationModeRenko::TFAggregationModeRenko(std::string_view key) {
    if (!key.empty()) {
        const std::vector<std::string_view> fields = renkoKeyFields(key);
        size = renkoReadDouble(fields[0]).value_or(10.0);
        if (fields.size() > 1) {
            const auto raw = renkoReadInteger(fields[1]);
            // The range is tested before the cast, so a key can only yield one of the four
            // declared styles.
            style = raw && *raw >= 0 && *raw <= 3 ? static_cast<RenkoStyle>(*raw) : RenkoStyle::classic;
        }
        if (fields.size() > 2) {
            rExtension = renkoReadDouble(fields[2]).value_or(100.0);
        }
        if (fields.size() > 3) {
            rInversion = renkoReadDouble(fields[3]).value_or(100.0);
        }
        if (fields.size() > 4) {
            showWicks = fields[4] == "true";
        }
        if (fields.size() > 5) {
            buildCurrentBar = fields[5] == "true";
        }
        if (fields.size() > 6) {
            newBoxOnBreak = fields[6] == "true";
        }
    }
    // Runs after all fields are read, since it depends on the final style: "10$0$50$50" ends with
    // both percentages at 100 and so equals "10$0".
    if (!isAdvanced(style)) {
        rExtension = 100.0;
        rInversion = 100.0;
    }
}

std::string TFAggregationModeRenko::makeKey() const {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    return renkoKeyDouble(size) + "$" + std::to_string(static_cast<std::int64_t>(style)) + "$" +
           renkoKeyDouble(rExtension) + "$" + renkoKeyDouble(rInversion) + "$" + flag(showWicks) + "$" +
           flag(buildCurrentBar) + "$" + flag(newBoxOnBreak);
}

std::string TFAggregationModeRenko::shortLabel(std::int64_t brickSize, RenkoStyle style, bool showWicks) {
    std::string label;
    switch (style) {
    case RenkoStyle::classic: label = "CL"; break;
    case RenkoStyle::highLow: label = "HL"; break;
    case RenkoStyle::advancedClassic: label = "ADV"; break;
    case RenkoStyle::advancedHighLow: label = "ADVHL"; break;
    }
    label += std::to_string(brickSize);
    if (showWicks) {
        label += "&W";
    }
    return label;
}

} // namespace quantelo
