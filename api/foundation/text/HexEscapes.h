#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Hexadecimal digits and escapes in UTF-8 texts.

// The value of one hexadecimal digit (either letter case); -1 for any other
// character.
int hexDigitValue(char c);

// Hexadecimal escapes (\uXXXX, \x{…}, U+XXXX …) turned into characters;
// nothing when the transform is not available.
std::optional<std::string> hexAnyDecoded(std::string_view text);

// "\xHH" escapes turned into their characters, then every \\" into \".
std::string decodingHexEscapes(std::string_view text);

} // namespace quantelo
