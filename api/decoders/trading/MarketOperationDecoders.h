#pragma once

// Orders, positions and trades of the trade connection. Each decoder reads its
// own fields, then the fields every market operation has, whose values are
// final; the instrument is always set (a missing tradable id or route id reads
// as 0).

#include "messages/MarketOperationMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The part common to orders, positions and trades.
class MarketOperationDecoder {
public:
    static void decode(MarketOperationMessage& operation, const FieldOwner& owner);
};

// A present stop-loss or take-profit trigger that is neither ask nor bid reads
// as noValue.
class OrderMessageDecoder {
public:
    static std::shared_ptr<OrderMessage> decode(const Message& message);
};

// The order id is the position's last order; the commission is kept as sent.
class PositionMessageDecoder {
public:
    static std::shared_ptr<PositionMessage> decode(const Message& message);
};

// The commission is kept with the opposite sign to the server's (a zero as sent).
class TradeMessageDecoder {
public:
    static std::shared_ptr<TradeMessage> decode(const Message& message);
};

} // namespace quantelo
