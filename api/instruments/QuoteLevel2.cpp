#include "instruments/QuoteLevel2.h"

#include "messages/QuoteMessages.h"

namespace quantelo {

void QuoteLevel2::update(const Level2QuoteMessage& message) {
    if (message.symbolId) {
        symbolId = *message.symbolId;
    }
    quoteId = message.quoteId;
    if (message.side) {
        side = *message.side;
    }
    if (message.price) {
        price = *message.price;
    }
    if (message.size) {
        size = *message.size;
    }
    if (message.date) {
        date = message.date;
    }
    if (message.source) {
        source = message.source;
    }
    if (message.numberOfOrders) {
        numberOfOrders = message.numberOfOrders;
    }
    mdOrderId = message.mdOrderId;
    isClosed = false;
}

} // namespace quantelo
