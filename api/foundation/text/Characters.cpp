/*
 * Answers questions about UTF-8 texts in the units a reader sees, with ICU finding the cluster
 * boundaries. The substring functions turn character offsets into byte offsets through
 * characterIndex and then cut the original bytes. Comparison instead converts both texts to UTF-16
 * and walks two iterators in step. No state is kept between calls; each one builds the iterators
 * it needs.
 */
#include "foundation/text/Characters.h"
#include "foundation/text/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace quantelo {

namespace {

using icutext::toUnicode;

} // namespace

bool isBlank(std::optional<std::string_view> text) {
    if (!text)
        return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->data());
    const auto length = static_cast<int32_t>(text->size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT moves i past the sequence and sets c below 0 for ill-formed bytes, so broken
        // UTF-8 counts as content, not as blank.
        if (c < 0 || !u_isUWhiteSpace(c))
            return false;
    }
    return true;
}

size_t characterIndex(std::string_view text, int offset) {
    if (offset <= 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    // Opening the UTF-8 directly makes the iterator's positions byte offsets: with "e", a
    // combining accent of 2 bytes and then "x", offset 1 gives 3.
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without an iterator the offset is taken as a count of bytes.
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
    // The iterator reads through ut, so it must go before ut is closed.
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

std::string substringFromTo(std::string_view text, int from, int to) {
    const size_t start = characterIndex(text, from);
    const size_t end = characterIndex(text, to);
    // Also covers reversed offsets, where end - start would wrap around as size_t.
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
        // Equal only when both run out in the same step; if one still has a cluster, its end
        // differs from DONE.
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

} // namespace quantelo
