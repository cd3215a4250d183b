#pragma once

#include "protocol/ServerSetting.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

class UserDefaults;

// The user default that holds the index of the connection chosen for the login.
inline constexpr const char* kSelectedServerIndexKey = "selectedServerIndex";

// The index a stored "selectedServerIndex" selects among `count` connections:
// the stored one, 0 when it is missing, negative or past the end.
std::size_t selectedConnectionIndex(std::optional<std::int64_t> stored, std::size_t count);

// The connection chosen for the login among `connections` (the branding's):
// the one at the user default "selectedServerIndex" (see above); none when
// the list is empty.
std::optional<ServerSetting> selectedConnection(const std::vector<ServerSetting>& connections,
                                                const UserDefaults& defaults);

} // namespace quantelo
