#pragma once

// Instrument lists and option chains: the replies to instrument-list and
// strikes requests, and the records of instruments, expirations and option
// contracts that the instrument message shares.

#include "messages/ExpirationDateGroup.h"
#include "messages/InstrumentInfoGroup.h"
#include "messages/InstrumentMessages.h"
#include "messages/OptionContractGroup.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The instruments found and the option contracts of their expirations.
class InstrumentListResponseMessageDecoder {
public:
    static std::shared_ptr<InstrumentListResponseMessage> decode(const Message& message);
};

// The option contracts of one contract. Its reply handler runs it on any
// reply; another type gives a response of defaults.
class InstrumentStrikeResponseDecoder {
public:
    static std::shared_ptr<InstrumentStrikeResponse> decode(const Message& message);
};

// One instrument of a list. A missing instrument id is 0, a missing or
// unknown type `unknown`; the route ids come from the route-id group, in
// order (an element without a route id adds none).
class InstrumentInfoGroupDecoder {
public:
    static InstrumentInfoGroup decode(const FieldOwner& element);
};

// One expiration contract. Missing dates and tradable id are -1, a missing lot
// size 0, missing lot step, tick size and tick cost NaN; a missing or unknown
// price-limit measure is `disable`, a delivery status `waitForPrice` when
// missing and `null` when unknown. The option chain is left for the model.
class ExpirationDateGroupDecoder {
public:
    static ExpirationDateGroup decode(const FieldOwner& element);
};

// One option contract. A missing or unknown option type is `undefined`, a
// missing or unknown price-limit measure `disable`.
class OptionContractGroupDecoder {
public:
    static std::shared_ptr<OptionContractGroup> decode(const FieldOwner& element);
};

// One option instrument of an underlier.
class OptionForUnderlierGroupDecoder {
public:
    static OptionForUnderlierGroup decode(const FieldOwner& element);
};

} // namespace quantelo
