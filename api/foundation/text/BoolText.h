#pragma once

#include <string>

namespace quantelo {

// The texts of a boolean.

// "1" or "0".
inline std::string numericText(bool value) { return value ? "1" : "0"; }
// "true" or "false".
inline std::string boolText(bool value) { return value ? "true" : "false"; }

} // namespace quantelo
