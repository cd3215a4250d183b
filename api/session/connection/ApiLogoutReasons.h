#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// What a server's logout message means for the user, by error code and text.
struct LogoutReason {
    // Error code 1: no logout; the user is asked for the activation instead.
    bool asksForActivation = false;
    std::string reason;
    bool needEvent = false;
    std::int64_t errorCode = 0;
};

// The reason of a logout with the code and text (the rows are data, in
// ApiLogoutReasons.cpp). The server's text is looked up as a key or shown as
// it stands; it never becomes a format.
LogoutReason logoutReason(std::int64_t errorCode, const std::string& text, bool showPasswordNotValidAttempt);

} // namespace quantelo
