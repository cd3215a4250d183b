#pragma once

#include "messages/QuoteGroups.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

// One node of the cluster as the logon reply and the route messages list it:
// its role, its load and its address for each protocol.
struct ClusterNodeGroup {
    // A node reached at `address` by both the plain and the TLS protocol; every
    // number 0, both flags false, no FIX address and no aggregations.
    explicit ClusterNodeGroup(std::string address = {})
        : adressKXIX(address), adressKXIXS(std::move(address)) {}

    std::int64_t nodeId = 0;
    bool isReportNode = false;
    bool isHostNode = false;
    std::int64_t loadIndex = 0;
    std::int32_t connectionMode = 0;
    // The node's address for the plain protocol.
    std::string adressKXIX;
    // The node's address for the TLS protocol.
    std::string adressKXIXS;
    std::string adressFIX;
    // The history aggregations the node serves, in the order received.
    std::vector<SupportedAggregationsGroup> supportedAggregations;
};

} // namespace quantelo
