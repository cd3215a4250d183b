#pragma once

#include "foundation/locale/LibraryEnums.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// Texts are UTF-8 throughout; "characters" are extended grapheme clusters.

// The value of one hexadecimal digit (either letter case); -1 for any other
// character.
int hexDigitValue(char c);

// The chart ruler's short text of a duration: days, hours, minutes and (only
// when neither days nor hours were written) seconds, each as the number, the
// localized unit and one blank.
std::string shortPeriodText(int64_t milliseconds, const TextLocalizer& localize = {});

// True when the address has a scheme and a host and "scheme://host" is an
// http or https address with at least two name parts.
bool isValidWebAddress(std::string_view address);

// The value of the first query item named exactly `name`; nothing when there
// is no query, no such item or the item has no value. Percent escapes are
// resolved.
std::optional<std::string> queryValue(std::string_view address, std::string_view name);

// Removes every opening or closing tag of the element `tagName`, in any letter
// case, attributes included. Tags whose names only begin with it stay.
std::string removingHTMLTag(std::string_view tagName, std::string_view text);

// The plain text of an HTML fragment; the empty text when it cannot be read.
std::string htmlToPlainText(std::string_view html);

// Hexadecimal escapes (\uXXXX, \x{…}, U+XXXX …) turned into characters;
// nothing when the transform is not available.
std::optional<std::string> hexAnyDecoded(std::string_view text);

// "\xHH" escapes turned into their characters, then every \\" into \".
std::string decodingHexEscapes(std::string_view text);

// True for no text and for a text of white space and line ends only.
bool isBlank(std::optional<std::string_view> text);

// Character offsets counted from the start. Offsets beyond the text are
// clamped to its end; negative offsets count as 0.
size_t characterIndex(std::string_view text, int offset); // byte position
std::string substringFrom(std::string_view text, int from);
std::string substringTo(std::string_view text, int to);
std::string substringFromTo(std::string_view text, int from, int to);

// True when both texts have the same characters in the same order; characters
// compare as canonically equivalent (precomposed "é" equals "e" + accent).
bool isCharacterwiseEqual(std::string_view a, std::string_view b);

// For every match of `pattern` in `text`: the texts of all its capture groups,
// the whole match first; the empty text for a group that took no part. An
// invalid pattern gives no matches.
std::vector<std::vector<std::string>> regexMatches(std::string_view pattern, std::string_view text);

} // namespace quantelo
