#pragma once

#include "foundation/dates/DateUtils.h"
#include "messages/QuoteGroups.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

class SubscribeResponseMessage;

// The quote server's answer to a market-data subscription of one symbol. The
// derived values look at the first answered group only.
class SubscribeResponse {
public:
    SubscribeResponse() = default;
    // The five values of the message; its request id is not kept.
    explicit SubscribeResponse(const SubscribeResponseMessage& message);

    std::optional<SymbolID> symbolID;
    std::int64_t quoteDelay = 0;
    bool isDataSource = false;
    std::vector<SubscribeResponseGroup> group;
    std::optional<Date> date;

    bool isDelayed() const { return quoteDelay > 0; }
    bool isSnapshotEnabled() const { return !group.empty() && group.front().enableSnapshot; }
    KXSubscriptionStatus status() const {
        return group.empty() ? KXSubscriptionStatus::ok : group.front().status;
    }
    KXSubscriptionType subscriptionType() const {
        return group.empty() ? KXSubscriptionType::none : group.front().subscriptionType;
    }
};

} // namespace quantelo
