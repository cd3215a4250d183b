/*
 * Copies the answer's values out of the message, so the response does not refer to it afterwards.
 */
#include "instruments/SubscribeResponse.h"

#include "messages/PriceMessages.h"

namespace quantelo {

SubscribeResponse::SubscribeResponse(const SubscribeResponseMessage& message)
    : symbolID(message.symbolID), quoteDelay(message.quoteDelay), isDataSource(message.isDataSource),
      group(message.group), date(message.date) {}

} // namespace quantelo
