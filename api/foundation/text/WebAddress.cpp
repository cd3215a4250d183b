/*
 * Splits an address into views of its scheme, host and query, and answers two questions from them.
 * The validity check glues scheme and host back together and matches that against a pattern, while
 * the query lookup walks the items and decodes them one at a time. Nothing is copied until a
 * result or a decoded piece is built, so the caller's text has to stay alive during the call.
 */
#include "foundation/text/WebAddress.h"

#include "foundation/text/HexEscapes.h"
#include "foundation/text/IcuText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace quantelo {

namespace {

using icutext::compile;
using icutext::toUnicode;

// A pattern that does not compile counts as no match. The matcher refers to the subject rather
// than copying it, so the subject is a named local declared earlier and outlives it.
bool fullMatch(std::string_view pattern, std::string_view text) {
    auto compiled = compile(toUnicode(pattern));
    if (!compiled)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status))
        return false;
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

// Views into the parsed address, valid only as long as its characters are. hasQuery tells an
// address ending in "?" (empty query) from one without a query.
struct ParsedAddress {
    std::string_view scheme;
    std::string_view host;
    std::string_view query;
    bool hasQuery = false;
};

bool isSchemeChar(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

ParsedAddress parseAddress(std::string_view address) {
    ParsedAddress parsed;
    std::string_view rest = address;
    const size_t colon = rest.find(':');
    // A colon preceded by a character no scheme may hold, as in "a/b:c", leaves the scheme empty
    // and the text uncut.
    if (colon != std::string_view::npos && colon > 0) {
        bool valid = true;
        for (size_t i = 0; i < colon; ++i)
            valid = valid && isSchemeChar(rest[i], i == 0);
        if (valid) {
            parsed.scheme = rest.substr(0, colon);
            rest.remove_prefix(colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        const size_t at = authority.rfind('@');
        if (at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        // A bracketed host contains colons of its own, so its end is the bracket and not the first
        // colon, which elsewhere starts the port.
        if (authority.starts_with('[')) {
            const size_t close = authority.find(']');
            parsed.host =
                authority.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        } else {
            parsed.host = authority.substr(0, authority.find(':'));
        }
    }
    // The fragment goes first, so that a "?" behind "#" is not taken for the start of a query.
    const size_t fragment = rest.find('#');
    rest = rest.substr(0, fragment);
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parsed.hasQuery = true;
        parsed.query = rest.substr(question + 1);
    }
    return parsed;
}

// Works on bytes: "%41" gives 4 * 16 + 1 = 65, "A". An incomplete or non-hexadecimal escape is
// copied as it stands, and "+" stays a plus.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

bool isValidWebAddress(std::string_view address) {
    const ParsedAddress parsed = parseAddress(address);
    if (parsed.scheme.empty() || parsed.host.empty())
        return false;
    std::string candidate(parsed.scheme);
    candidate += "://";
    candidate += parsed.host;
    return fullMatch(R"(((https|http)://)((\w|-)+)(([.]|[/])((\w|-)+))+)", candidate);
}

std::optional<std::string> queryValue(std::string_view address, std::string_view name) {
    const ParsedAddress parsed = parseAddress(address);
    if (!parsed.hasQuery)
        return std::nullopt;
    // Items are split before decoding, so an escaped "%26" inside a value does not end the item.
    std::string_view query = parsed.query;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const size_t eq = item.find('=');
        if (percentDecoded(item.substr(0, eq)) != name)
            continue;
        // The first item of that name decides: "a&a=1" gives nothing for "a", whereas "a=" gives
        // the empty text.
        if (eq == std::string_view::npos)
            return std::nullopt;
        return percentDecoded(item.substr(eq + 1));
    }
    return std::nullopt;
}

} // namespace quantelo
