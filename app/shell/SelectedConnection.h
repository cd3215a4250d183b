#pragma once

#include <string>

namespace quantelo {

class UserDefaults;

// The connection chosen for the login: the branding's connection at the user
// default "selectedServerIndex" (0 when missing, negative or past the end);
// its alias, or "" when the branding lists no connection.
std::string selectedConnectionAlias(const UserDefaults& defaults);

} // namespace quantelo
