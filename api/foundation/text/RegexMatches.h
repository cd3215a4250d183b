#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// Regular-expression matches with their capture groups.

// For every match of `pattern` in `text`: the texts of all its capture groups,
// the whole match first; the empty text for a group that took no part. An
// invalid pattern gives no matches.
std::vector<std::vector<std::string>> regexMatches(std::string_view pattern, std::string_view text);

} // namespace quantelo
