#pragma once

#include <string_view>

namespace quantelo {

// Writes the text to the system log as one entry, never as a format: "%" signs
// are written as they are.
void writeToSystemLog(std::string_view text);

} // namespace quantelo
