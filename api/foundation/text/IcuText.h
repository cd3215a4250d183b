#pragma once

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <string_view>

// Conversions between UTF-8 and ICU's strings, and ICU's regular expressions,
// for the text helpers that work through ICU.
namespace quantelo::icutext {

inline icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The compiled pattern, or null when it does not compile.
inline std::unique_ptr<icu::RegexPattern> compile(const icu::UnicodeString& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern, 0, parseError, status));
    if (U_FAILURE(status))
        return nullptr;
    return compiled;
}

} // namespace quantelo::icutext
