/*
 * Runs an ICU regular expression over a text and copies what each find captures into rows of UTF-8
 * strings.
 */
#include "foundation/text/RegexMatches.h"
#include "foundation/text/IcuText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace quantelo {

namespace {

using icutext::compile;
using icutext::toUnicode;
using icutext::toUtf8;

} // namespace

// Each row has groupCount() + 1 entries, so an index means the same group in each: (a)|(b) on "ab"
// gives "a", "a", "" and then "b", "", "b".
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
            // ICU answers -1 for a group outside the match.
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
