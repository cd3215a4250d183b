#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Checks and parts of web addresses.

// True when the address has a scheme and a host and "scheme://host" is an
// http or https address with at least two name parts.
bool isValidWebAddress(std::string_view address);

// The value of the first query item named exactly `name`; nothing when there
// is no query, no such item or the item has no value. Percent escapes are
// resolved.
std::optional<std::string> queryValue(std::string_view address, std::string_view name);

} // namespace quantelo
