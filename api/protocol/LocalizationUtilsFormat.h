#pragma once

// Filling a localized format with its arguments. A localized format comes from
// the string files and may hold any placeholder; the filler never reads past
// the arguments it was given, and a text from the server is only ever an
// argument, never the format.

#include <initializer_list>
#include <string>
#include <string_view>

namespace quantelo {

// Replaces each placeholder of `format` by the next argument as text:
// "%@", "%s", "%d", "%i", "%u", "%f" with the length modifiers "h", "hh", "l",
// "ll", "q", "z", and their positional forms ("%2$@"); flags, width and
// precision ("%.2f", "%5d") are read over. "%%" gives "%". A
// placeholder without an argument gives the empty text; anything else after a
// "%" is kept as it stands.
std::string fillLocalizedFormat(std::string_view format, std::initializer_list<std::string_view> arguments);

// The localized text of `key` used as a format and filled with the arguments.
std::string localizedFormat(std::string_view key, std::initializer_list<std::string_view> arguments);

} // namespace quantelo
