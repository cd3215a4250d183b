/*
 * Turns the stored index into one of the given connections, falling back to the first.
 */
#include "theme/branding/SelectedConnection.h"

#include "platform/UserDefaults.h"

namespace quantelo {

std::size_t selectedConnectionIndex(std::optional<std::int64_t> stored, std::size_t count) {
    const std::int64_t index = stored.value_or(0);
    // With 3 connections a stored 2 stays 2, while 3 or -1 gives 0. With none the result is still
    // 0, so callers must rule out an empty list first.
    return index >= 0 && static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : 0;
}

std::optional<ServerSetting> selectedConnection(const std::vector<ServerSetting>& connections,
                                                const UserDefaults& defaults) {
    if (connections.empty()) {
        return std::nullopt;
    }
    return connections[selectedConnectionIndex(defaults.integerForKey(kSelectedServerIndexKey),
                                               connections.size())];
}

} // namespace quantelo
