#pragma once

#include <string>
#include <string_view>

namespace quantelo {

// The reason shown for a logout with error code 5, whose text is a small JSON
// object {"code", "minutes", "message"} saying why the user is locked. The
// server's texts are only ever arguments of the localized formats.
class LogoutUserLockedParser {
public:
    static std::string reason(std::string_view text);
};

} // namespace quantelo
