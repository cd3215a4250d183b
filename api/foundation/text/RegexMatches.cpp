#include "foundation/text/RegexMatches.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace quantelo {

namespace {

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::RegexPattern> compile(const icu::UnicodeString& pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern, 0, parseError, status));
    if (U_FAILURE(status))
        return nullptr;
    return compiled;
}

} // namespace

std::vector<std::vector<std::string>> regexMatches(std::string_view pattern, std::string_view text) {
    std::vector<std::vector<std::string>> matches;
    auto compiled = compile(toUnicode(pattern));
    if (!compiled)
        return matches;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status))
        return matches;
    const int32_t groups = matcher->groupCount();
    while (matcher->find(status) && U_SUCCESS(status)) {
        std::vector<std::string> match;
        match.reserve(static_cast<size_t>(groups) + 1);
        for (int32_t g = 0; g <= groups; ++g) {
            if (matcher->start(g, status) < 0)
                match.emplace_back();
            else
                match.push_back(toUtf8(matcher->group(g, status)));
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

} // namespace quantelo
