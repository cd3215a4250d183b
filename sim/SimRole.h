#pragma once

#include <optional>
#include <string_view>

namespace quantelo::sim {

// The kinds of server the simulator plays, one listening socket each.
enum class SimRole {
    // The cluster entry point: hello, credential and token logon, cluster nodes,
    // access tokens and their refresh. With no nodes in its logon reply it also
    // serves as the single node of the cluster.
    entryPoint,
    // A trading node: token logon, the initial data and the requests after it.
    tradeNode,
};

// "entry" or "trade".
std::string_view toString(SimRole role) noexcept;
std::optional<SimRole> simRoleFromText(std::string_view text) noexcept;

} // namespace quantelo::sim
