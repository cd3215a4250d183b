/*
 * Copies the message's fields one for one into a record that keeps no reference to the message;
 * nothing is defaulted or checked, so absent values stay absent.
 */
#include "messages/products/ProductSubscriptionManagementResponse.h"

#include "messages/ProductMessages.h"

namespace quantelo {

ProductSubscriptionManagementResponse::ProductSubscriptionManagementResponse(
    const ProductSubscriptionManagementResponseMessage& message)
    : productID(message.productID), productRequestStatus(message.productRequestStatus),
      productRequestType(message.productRequestType), productRequestTime(message.productRequestTime),
      requestID(message.requestID), responseEnd(message.responseEnd), comment(message.comment) {}

} // namespace quantelo
