#pragma once

// The rest of a quote connection's market data, and the snapshot answer that
// any connection receives. The day prices and the instrument prices always
// name their instrument (a missing tradable id or route id reads as 0); the
// subscription answer and the snapshot carry the moment they were decoded.

#include "messages/PriceMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The day bar is the first quoteBar element; further elements are ignored. A
// bar type that names no case stays absent.
class InstrumentDayPricesMessageDecoder {
public:
    static std::shared_ptr<InstrumentDayPricesMessage> decode(const Message& message);
};

// A bar of a quote or history answer; every field absent until sent. The three
// sizes arrive as whole numbers and are kept as doubles.
class QuoteBarGroupDecoder {
public:
    static QuoteBarGroup decode(const FieldOwner& element);
};

// The time is 0 when not sent; an empty auction end time stays absent, and so
// does a remaining side that names no case.
class InstrumentPricesMessageDecoder {
public:
    static std::shared_ptr<InstrumentPricesMessage> decode(const Message& message);
};

// One result per fieldSubscribe element, in order.
class SubscribeResponseMessageDecoder {
public:
    static std::shared_ptr<SubscribeResponseMessage> decode(const Message& message);
};

// A status or a subscribed kind that names no case reads as ok or none.
class SubscribeResponseGroupDecoder {
public:
    static SubscribeResponseGroup decode(const FieldOwner& element);
};

// One rate per crossRate element, in order; missing numbers read as 0.
class CrossRatesMessageDecoder {
public:
    static std::shared_ptr<CrossRatesMessage> decode(const Message& message);
};

// The instrument and the request number are -1 when not sent.
class SnapshotMessageDecoder {
public:
    static std::shared_ptr<SnapshotMessage> decode(const Message& message);
};

} // namespace quantelo
