/*
 * Decodes hexadecimal escapes by two routes. hexAnyDecoded hands the text to ICU's Hex-Any
 * transliterator, which knows several notations, while decodingHexEscapes scans by hand for the
 * two-digit form alone, copies everything else byte for byte, and then shortens escaped quotes in
 * a second pass.
 */
#include "foundation/text/HexEscapes.h"
#include "foundation/text/IcuText.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace quantelo {

namespace {

using icutext::toUnicode;
using icutext::toUtf8;

void appendCodePoint(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    // U8_APPEND sets error instead of writing when c has no UTF-8 form; out then stays as it was.
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, U8_MAX_LENGTH, c, error);
    if (!error)
        out.append(buffer, static_cast<size_t>(length));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at the same place again and again without moving on.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    size_t position = 0;
    while ((position = text.find(from, start)) != std::string_view::npos) {
        out.append(text.substr(start, position - start));
        out.append(to);
        start = position + from.size();
    }
    out.append(text.substr(start));
    return out;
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

std::optional<std::string> hexAnyDecoded(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transform(
        icu::Transliterator::createInstance("Hex-Any", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transform)
        return std::nullopt;
    icu::UnicodeString subject = toUnicode(text);
    transform->transliterate(subject);
    return toUtf8(subject);
}

std::string decodingHexEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // i + 3 is the last digit, so an escape that ends the text still counts. \x41 gives 4 * 16
        // + 1 = 65, "A"; \xE9 gives 233, written as two UTF-8 bytes.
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
    // Runs after the decoding, so backslashes and quotes that came from escapes are matched too.
    return replaceAll(out, "\\\\\"", "\\\"");
}

} // namespace quantelo
