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
    // The broker's branding server: the branding rules and files, each on a
    // connection of its own, answered from the scenario's reply rules.
    branding,
    // The password recovery server: the recovery request, the change with the
    // e-mailed key and the password change, answered from the scenario's reply
    // rules.
    recovery,
    // A quote node: token logon, market-data subscriptions and the quotes,
    // trades, depth, day prices and cross rates of the scenario's instruments.
    quoteNode,
    // A history node: a historyFilesRequest on a connection of its own,
    // answered in historyFilesResponse parts from the scenario's history; a
    // token logon is taken as on the quote node, but not needed.
    historyNode,
};

inline constexpr SimRole kAllSimRoles[] = {SimRole::entryPoint, SimRole::tradeNode, SimRole::branding,
                                           SimRole::recovery,   SimRole::quoteNode, SimRole::historyNode};

// "entry", "trade", "branding", "recovery", "quote" or "history".
std::string_view toString(SimRole role) noexcept;
std::optional<SimRole> simRoleFromText(std::string_view text) noexcept;

} // namespace quantelo::sim
