/*
 * Picks one entry of the branding's connection list by a stored index and returns its alias.
 */
#include "shell/SelectedConnection.h"

#include "platform/UserDefaults.h"
#include "protocol/ServerSetting.h"
#include "theme/branding/KXBrandingSettings.h"

#include <vector>

namespace quantelo {

std::string selectedConnectionAlias(const UserDefaults& defaults) {
    const std::vector<ServerSetting>& connections = KXBrandingSettings::shared().serverSettings;
    if (connections.empty()) {
        return {};
    }
    const std::int64_t index = defaults.integerForKey("selectedServerIndex").value_or(0);
    // The sign is tested before the cast, since -1 as std::size_t would be huge. With 3
    // connections, index 3 falls back to 0.
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < connections.size();
    return connections[inRange ? static_cast<std::size_t>(index) : 0].alias;
}

} // namespace quantelo
