#pragma once

// Initial public offerings, the dividend calendar, trading signals and the
// strategies behind them.

#include "messages/ConnectionMessages.h"
#include "messages/SignalMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The request number is 0 when not sent; one offering per element, each with
// its route rankings.
class IPOsMessageDecoder {
public:
    static std::shared_ptr<IPOsMessage> decode(const Message& message);
};

class IPOGeneralGroupDecoder {
public:
    static IPOGeneralGroup decode(const FieldOwner& element);
};

class IPORankingGroupDecoder {
public:
    static IPORankingGroup decode(const FieldOwner& element);
};

class DividendResponseMessageDecoder {
public:
    static std::shared_ptr<DividendsResponseMessage> decode(const Message& message);
};

class DividendCalendarGroupDecoder {
public:
    static DividendCalendarGroup decode(const FieldOwner& element);
};

// One signal. Prices are decimals of 10 places; the expiry is the sent
// milliseconds as a date. An order type that is not sent is manual; kinds that
// name no case stay absent. The signal always names its instrument (a missing
// tradable id or route id reads as 0).
class TradingSignalMessageDecoder {
public:
    static std::shared_ptr<TradingSignalMessage> decode(const Message& message);
};

// The strategy id is -1 when not sent.
class TradingStrategyMessageDecoder {
public:
    static std::shared_ptr<TradingStrategyMessage> decode(const Message& message);
};

// The strategy id is -1 when not sent; a status that names no case (or is not
// sent) is removed.
class SubscriptionStrategyMessageDecoder {
public:
    static std::shared_ptr<SubscriptionStrategyMessage> decode(const Message& message);
};

class TradingSystemRemoveMessageDecoder {
public:
    static std::shared_ptr<TradingSystemRemoveMessage> decode(const Message& message);
};

class SeenTradingSignalMessageDecoder {
public:
    static std::shared_ptr<SeenTradingSignalMessage> decode(const Message& message);
};

// A withdrawn signal; its id is 0 when not sent (or sent as another kind).
class CancelTradingSignalMessageDecoder {
public:
    static std::shared_ptr<CancelTradingSignalMessage> decode(const Message& message);
};

} // namespace quantelo
