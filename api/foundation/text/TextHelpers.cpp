/*
 * Gathers text helpers for period texts, web addresses, markup, escapes, characters and regular
 * expressions. parseAddress splits an address for both isValidWebAddress and queryValue, and
 * percentDecoded and decodingHexEscapes both read digits through hexDigitValue. Helpers built on
 * UnicodeString convert UTF-8 to UTF-16 on entry, while blank tests and character offsets work on
 * the bytes directly. Patterns, iterators and transliterators are made anew in each call and freed
 * with it.
 */
#include "foundation/text/TextHelpers.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/HtmlText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quantelo {

namespace {

// An empty localize is allowed and falls back to localized().
std::string localizedWith(const TextLocalizer& localize, const char* key) {
    return localize ? localize(key) : localized(key);
}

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

// matches() demands that the pattern cover the whole text, so callers need no anchors. A pattern
// that fails to compile counts as no match.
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

// The parts of an address as views into the caller's string, valid only as long as that string
// lives. hasQuery tells an address that ends in a bare question mark, with an empty query, from
// one without a query.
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

// Cuts the address from the left: scheme, authority, then fragment and query out of what remains.
// It rejects nothing; a part that is not found stays empty. The path is passed over, not stored.
ParsedAddress parseAddress(std::string_view address) {
    ParsedAddress parsed;
    std::string_view rest = address;
    const size_t colon = rest.find(':');
    // A colon ends a scheme only if everything before it is made of scheme characters, so the one
    // in a path such as /a:b leaves rest whole.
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
        // substr(npos) would throw, so an authority that runs to the end is handled apart.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // User information reaches up to the last @: u@h:80 becomes h:80, and the port is cut
        // below.
        const size_t at = authority.rfind('@');
        if (at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        // A bracketed IPv6 host holds colons itself, so the closing bracket ends it: [::1]:80
        // gives ::1.
        if (authority.starts_with('[')) {
            const size_t close = authority.find(']');
            parsed.host =
                authority.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        } else {
            parsed.host = authority.substr(0, authority.find(':'));
        }
    }
    // The fragment goes first, so a question mark inside it does not start a query.
    const size_t fragment = rest.find('#');
    rest = rest.substr(0, fragment);
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parsed.hasQuery = true;
        parsed.query = rest.substr(question + 1);
    }
    return parsed;
}

// Works on bytes: %41 gives 4 * 16 + 1 = 65, "A", and the escapes of a multi-byte UTF-8 character
// join into that character. A percent sign without two hex digits after it is copied, and a plus
// sign stays a plus.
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

void appendCodePoint(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, U8_MAX_LENGTH, c, error);
    if (!error)
        out.append(buffer, static_cast<size_t>(length));
}

// `from` must not be empty, since the search would then match without end. Moving on by to.size()
// keeps inserted text from being searched again.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
    return text;
}

} // namespace

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Zero parts are skipped, each written part ends with a space, and the remainder below a second is
// cut off. 90,061,000 ms is 1 day, 1 hour, 1 minute and 1 second, of which the seconds are left
// out; 61,500 ms gives 1 minute and 1 second.
std::string shortPeriodText(int64_t milliseconds, const TextLocalizer& localize) {
    constexpr int64_t kDay = 86'400'000;
    constexpr int64_t kHour = 3'600'000;
    constexpr int64_t kMinute = 60'000;
    constexpr int64_t kSecond = 1'000;
    const int64_t days = milliseconds / kDay;
    const int64_t afterDays = milliseconds % kDay;
    const int64_t hours = afterDays / kHour;
    const int64_t afterHours = afterDays % kHour;
    const int64_t minutes = afterHours / kMinute;
    const int64_t seconds = (afterHours % kMinute) / kSecond;

    std::string text;
    auto part = [&](int64_t count, const char* key) {
        text += std::to_string(count);
        text += localizedWith(localize, key);
        text += ' ';
    };
    if (days != 0)
        part(days, "chart.shortPeriodName.D");
    if (hours != 0)
        part(hours, "chart.shortPeriodName.H");
    if (minutes != 0)
        part(minutes, "chart.shortPeriodName.m");
    // Below an hour the seconds are written even when 0, so 0 ms does not give an empty text.
    if (days == 0 && hours == 0)
        part(seconds, "chart.shortPeriodName.s");
    return text;
}

// Only scheme and host are put to the pattern; port, path and query have no say. The pattern wants
// lower-case http or https and at least two labels joined by a dot, so the host a.b passes and
// localhost does not.
bool isValidWebAddress(std::string_view address) {
    const ParsedAddress parsed = parseAddress(address);
    if (parsed.scheme.empty() || parsed.host.empty())
        return false;
    std::string candidate(parsed.scheme);
    candidate += "://";
    candidate += parsed.host;
    return fullMatch(R"(((https|http)://)((\w|-)+)(([.]|[/])((\w|-)+))+)", candidate);
}

// The first item with the name decides. In a=1&a=2&b&c= the value of a is "1", b has none, and c
// has an empty text.
std::optional<std::string> queryValue(std::string_view address, std::string_view name) {
    const ParsedAddress parsed = parseAddress(address);
    if (!parsed.hasQuery)
        return std::nullopt;
    std::string_view query = parsed.query;
    while (!query.empty()) {
        // Items are split before they are decoded, so an encoded & or = stays part of a name or
        // value.
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const size_t eq = item.find('=');
        if (percentDecoded(item.substr(0, eq)) != name)
            continue;
        if (eq == std::string_view::npos)
            return std::nullopt;
        return percentDecoded(item.substr(eq + 1));
    }
    return std::nullopt;
}

// Matches are replaced by nothing, and the content between tags stays. Each failure path gives
// back the text unchanged.
std::string removingHTMLTag(std::string_view tagName, std::string_view text) {
    icu::UnicodeString pattern("(?i)</?");
    pattern += toUnicode(tagName);
    pattern += icu::UnicodeString("\\b[^<]*>");
    auto compiled = compile(pattern);
    if (!compiled)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString result = matcher->replaceAll(icu::UnicodeString(), status);
    if (U_FAILURE(status))
        return std::string(text);
    return toUtf8(result);
}

std::string htmlToPlainText(std::string_view html) { return htmlPlainText(Bytes(html.begin(), html.end())); }

std::optional<std::string> hexAnyDecoded(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transform(
        icu::Transliterator::createInstance("Hex-Any", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transform)
        return std::nullopt;
    // transliterate rewrites its argument in place, so it works on this converted copy.
    icu::UnicodeString subject = toUnicode(text);
    transform->transliterate(subject);
    return toUtf8(subject);
}

std::string decodingHexEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A backslash that does not open a full \xHH is copied alone, and the scan goes on with
        // the very next byte.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            const int high = hexDigitValue(text[i + 2]);
            const int low = hexDigitValue(text[i + 3]);
            if (high >= 0 && low >= 0) {
                // Two hexadecimal digits always name a valid scalar (below U+0100).
                appendCodePoint(out, static_cast<UChar32>(high * 16 + low));
                i += 4;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return replaceAll(std::move(out), "\\\\\"", "\\\"");
}

bool isBlank(std::optional<std::string_view> text) {
    if (!text)
        return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->data());
    const auto length = static_cast<int32_t>(text->size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // c below 0 marks ill-formed UTF-8, which makes the text not blank; an empty text skips
        // the loop and is blank.
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    return true;
}

// Steps over clusters from the start of the text, so the cost grows with the offset. With "e", a
// 2-byte combining accent and "x", offset 2 gives byte 4, the end.
size_t characterIndex(std::string_view text, int offset) {
    if (offset <= 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        utext_close(ut);
        return std::min(text.size(), static_cast<size_t>(offset));
    }
    it->setText(ut, status);
    int32_t position = it->first();
    for (int n = 0; n < offset; ++n) {
        const int32_t next = it->next();
        if (next == icu::BreakIterator::DONE)
            break;
        position = next;
    }
    // Frees the iterator while the UText it reads is still open.
    it.reset();
    utext_close(ut);
    return std::min(text.size(), static_cast<size_t>(position));
}

std::string substringFrom(std::string_view text, int from) {
    return std::string(text.substr(characterIndex(text, from)));
}

std::string substringTo(std::string_view text, int to) {
    return std::string(text.substr(0, characterIndex(text, to)));
}

// Both offsets count from the start of the text: 1 to 3 in "hello" gives "el". The result is empty
// when `to` does not lie after `from`.
std::string substringFromTo(std::string_view text, int from, int to) {
    const size_t start = characterIndex(text, from);
    const size_t end = characterIndex(text, to);
    if (end <= start)
        return std::string();
    return std::string(text.substr(start, end - start));
}

bool isCharacterwiseEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // Walk both texts cluster by cluster and compare each pair in canonical
    // composed form.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::UnicodeString ua = toUnicode(a);
    const icu::UnicodeString ub = toUnicode(b);
    std::unique_ptr<icu::BreakIterator> ia(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    std::unique_ptr<icu::BreakIterator> ib(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !ia || !ib)
        return false;
    ia->setText(ua);
    ib->setText(ub);
    int32_t startA = ia->first();
    int32_t startB = ib->first();
    while (true) {
        const int32_t endA = ia->next();
        const int32_t endB = ib->next();
        // "ab" against "abc" stops at the third step, where only the first is DONE, and gives
        // false.
        if (endA == icu::BreakIterator::DONE || endB == icu::BreakIterator::DONE)
            return endA == endB;
        const icu::UnicodeString ca = nfc->normalize(icu::UnicodeString(ua, startA, endA - startA), status);
        const icu::UnicodeString cb = nfc->normalize(icu::UnicodeString(ub, startB, endB - startB), status);
        if (U_FAILURE(status) || ca != cb)
            return false;
        startA = endA;
        startB = endB;
    }
}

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
    // A failure during the search ends the loop and keeps the rows found so far.
    while (matcher->find(status) && U_SUCCESS(status)) {
        std::vector<std::string> match;
        match.reserve(static_cast<size_t>(groups) + 1);
        for (int32_t g = 0; g <= groups; ++g) {
            // The empty entry keeps later groups at their own index.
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
