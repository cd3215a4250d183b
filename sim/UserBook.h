#pragma once

#include "sim/Scenario.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo::sim {

// The users' passwords of one run: read by the logons, written by password
// changes and recoveries, starting from the scenario's users. Runs on the
// simulator's thread only.
class UserBook {
public:
    explicit UserBook(const std::vector<ScenarioUser>& users);

    // The user's current password; none for an unknown login.
    const std::string* password(std::string_view login) const;
    bool passwordExpired(std::string_view login) const;
    // The login of the user id (the first of several that share it).
    std::optional<std::string> loginOf(int32_t userId) const;
    // Sets the password and clears its expiry.
    void setPassword(std::string_view login, std::string password);

private:
    struct Entry {
        std::string password;
        bool expired = false;
    };
    std::map<std::string, Entry, std::less<>> byLogin_;
    std::vector<std::pair<int32_t, std::string>> ids_;
};

} // namespace quantelo::sim
