#pragma once

#include "protocol/ServerSetting.h"

#include <string>
#include <vector>

namespace quantelo {

class UserDefaults;

// The connections the user added, as the user defaults keep them: under
// "serverSettings", a JSON array of ServerSetting::toJson objects whose
// "brandingKey" is written as "" (the demo password is never stored). The key
// itself is read back from the secret store, one item per connection alias.
class SavedConnections {
public:
    static constexpr const char* kDefaultsKey = "serverSettings";
    static constexpr const char* kKeychainService = "Quantelo.serverSettings";

    // The stored connections in their stored order, each with its branding key
    // from the secret store ("" while there is none). Nothing stored gives none;
    // a stored value that is not such a list gives none and one console line.
    static std::vector<ServerSetting> read(const UserDefaults& defaults);
};

} // namespace quantelo
