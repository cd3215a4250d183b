#include "messages/RuleMessages.h"

#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string_view>

namespace quantelo {

namespace {

constexpr char kListSeparator = '|';

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool allDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::optional<std::int64_t> parseInteger(const std::string& piece) {
    std::string_view digits = piece;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || negative))
        digits.remove_prefix(1);
    if (!allDigits(digits))
        return std::nullopt;
    // from_chars takes the minus sign itself, so the most negative value parses.
    const char* first = negative ? piece.data() : digits.data();
    const char* last = piece.data() + piece.size();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// The C locale, whatever the process's locale is; none only when it cannot be
// made (then the process's locale serves).
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::optional<double> parseDouble(const std::string& piece) {
    if (piece.empty() || isCSpace(piece.front()))
        return std::nullopt;
    char* end = nullptr;
    const locale_t c = cLocale();
    const double value = c ? strtod_l(piece.c_str(), &end, c) : std::strtod(piece.c_str(), &end);
    if (end != piece.c_str() + piece.size())
        return std::nullopt;
    return value;
}

} // namespace

bool RuleMessage::boolValue() const { return value == "1"; }

std::vector<std::string> RuleMessage::stringValues() const {
    std::vector<std::string> pieces;
    std::string_view rest = value;
    for (;;) {
        const auto bar = rest.find(kListSeparator);
        pieces.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    return pieces;
}

std::vector<std::int64_t> RuleMessage::integerValues() const {
    std::vector<std::int64_t> numbers;
    for (const auto& piece : stringValues()) {
        if (auto number = parseInteger(piece))
            numbers.push_back(*number);
    }
    return numbers;
}

std::vector<double> RuleMessage::doubleValues() const {
    std::vector<double> numbers;
    for (const auto& piece : stringValues()) {
        if (auto number = parseDouble(piece))
            numbers.push_back(*number);
    }
    return numbers;
}

std::string RuleMessage::ruleDescription() const {
    std::string text = "ruleName: ";
    text += name;
    text += ", value:";
    text += value;
    text += ", ownerType:";
    text += caseName(ownerType);
    text += ", ownerID:";
    text += std::to_string(ownerId);
    return text;
}

} // namespace quantelo
