#pragma once

// The names a panel may be filed under in a workspace: the panel kinds the
// workspace knows (the panel registry fills their slots) and the three panels
// kept out of the workspace.

#include <array>
#include <cstddef>
#include <string_view>

namespace quantelo {

inline constexpr std::size_t kPanelRegistryNameCount = 23;
inline constexpr std::size_t kPanelNameCount = 26;

// The names a panel may be filed under, searched in this order.
const std::array<std::string_view, kPanelRegistryNameCount>& workspacePanelRegistryNames();
// The registry names and the three panels kept out of the workspace.
const std::array<std::string_view, kPanelNameCount>& workspacePanelNames();
// Whether the name is one of workspacePanelNames(), compared whole and by case.
bool isWorkspacePanelName(std::string_view name);
// The display name key of a panel name, what the add-panel menu and the
// messages naming a panel show; empty for any other name.
std::string_view workspacePanelDisplayNameKey(std::string_view name);

} // namespace quantelo
