#pragma once

#include <string>
#include <string_view>

namespace quantelo {

// A name that stays inside the folder it is joined to: not empty, not "." or
// "..", without a path separator or a control character. Index entries that
// name anything else are never opened or deleted.
bool isPlainFileName(std::string_view name);

// `text` as a part of a file name: every path separator and control character
// becomes "_", so a connection alias such as "../x" cannot leave the folder.
std::string fileNameComponent(std::string_view text);

} // namespace quantelo
