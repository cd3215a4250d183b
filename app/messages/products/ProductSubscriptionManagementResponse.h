#pragma once

#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class ProductSubscriptionManagementResponseMessage;

// The application's record of one product request or history entry, made
// from the server's answer (its error code is not kept). Every field is
// absent when the answer did not carry it.
class ProductSubscriptionManagementResponse {
public:
    explicit ProductSubscriptionManagementResponse(
        const ProductSubscriptionManagementResponseMessage& message);

    std::optional<std::int32_t> productID;
    std::optional<ProductRequestStatus> productRequestStatus;
    std::optional<ProductRequestType> productRequestType;
    std::optional<std::int64_t> productRequestTime;
    std::optional<std::int32_t> requestID;
    std::optional<bool> responseEnd;
    std::optional<std::string> comment;
};

} // namespace quantelo
