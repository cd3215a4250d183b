/*
 * Fills placeholders in one pass from left to right, copying other text through. At each "%" it
 * looks ahead with j, and i moves past the placeholder only once a conversion letter is found.
 * Plain placeholders take arguments in order, while positional ones pick their own.
 * localizedFormat looks the format up first and then runs the same pass.
 */
#include "protocol/LocalizationUtilsFormat.h"

#include "foundation/locale/LanguageSwitch.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace quantelo {

namespace {

constexpr std::string_view kConversions = "@sdiuf";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string fillLocalizedFormat(std::string_view format, std::initializer_list<std::string_view> arguments) {
    const std::string_view* const args = arguments.begin();
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0; // the next argument of a plain placeholder
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Tested before placeholders, so "%%d" gives "%d" and uses no argument.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        // Optional position "n$".
        std::optional<std::size_t> position;
        std::size_t k = j;
        std::size_t number = 0;
        // The cap keeps a long digit run from overflowing number. In "%12345$@" the loop stops
        // after 1234, no "$" follows, and the digits count as a width.
        while (k < format.size() && isDigit(format[k]) && number < 1000) {
            number = number * 10 + static_cast<std::size_t>(format[k] - '0');
            ++k;
        }
        if (k > j && k < format.size() && format[k] == '$' && number > 0) {
            position = number - 1;
            j = k + 1;
        }
        // Flags, width and precision: the argument is already text, so they are
        // read over and not applied.
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos)
            ++j;
        while (j < format.size() && isDigit(format[j]))
            ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && isDigit(format[j]))
                ++j;
        }
        // Length modifiers.
        while (j < format.size() &&
               (format[j] == 'l' || format[j] == 'h' || format[j] == 'q' || format[j] == 'z'))
            ++j;
        if (j < format.size() && kConversions.find(format[j]) != std::string_view::npos) {
            // Only a plain placeholder advances next: "%2$@ %@" with "a" and "b" gives "b a".
            const std::size_t index = position ? *position : next++;
            if (index < arguments.size())
                out.append(args[index]);
            i = j + 1;
            continue;
        }
        // Not a placeholder: keep the "%" and go on after it.
        out.push_back('%');
        // next is untouched, and the characters after the "%" are scanned as ordinary text: "5%x"
        // stays "5%x".
        ++i;
    }
    return out;
}

std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments) {
    return fillLocalizedFormat(localized(key), arguments);
}

} // namespace quantelo
