#pragma once

#include "messages/ClusterNodeGroup.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One candidate quote server of a route: the address chosen for its node, the
// node's load (lower is better), whether the address is the TLS one, and the
// cluster's record of the node.
struct QuoteServerDetails {
    std::string server;
    std::int64_t load = 0;
    bool isSecure = false;
    std::optional<ClusterNodeGroup> node;
};

} // namespace quantelo
