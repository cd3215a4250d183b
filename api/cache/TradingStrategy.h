#pragma once

#include "foundation/text/ByteBuffer.h"
#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class TradingStrategyMessage;

// An analyst's strategy, which issues trading signals, with the user's
// subscription state. Published whole (a shared_ptr<const TradingStrategy>).
class TradingStrategy {
public:
    explicit TradingStrategy(std::int64_t strategyID) : strategyID(strategyID) {}

    // Takes the analyst's fields the message carries; the others keep their
    // values.
    void update(const TradingStrategyMessage& message);

    std::int64_t strategyID;
    std::string analystLogin;
    std::string analystFullName;
    // The analyst's company.
    std::string compatyName;
    // The analyst's picture.
    std::optional<Bytes> userLogo;
    std::string riskDisclosure;
    TradingStrategySubscriptionStatus subscriptionStatus = TradingStrategySubscriptionStatus::needSubsribed;
};

} // namespace quantelo
