#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Texts are UTF-8; "characters" are extended grapheme clusters: blank tests,
// character offsets and character-wise comparison.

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

} // namespace quantelo
