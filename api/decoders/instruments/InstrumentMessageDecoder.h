#pragma once

#include "messages/InstrumentInfoGroup.h"
#include "messages/InstrumentMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The full definition of one instrument. Enumerations stay absent when their
// field is missing or names no case, except the instrument type, which is
// `unknown` for a number it does not know. A missing instrument id is -1, a
// missing coupon rate NaN, a missing last trade date -1. The lists of groups
// are absent unless they have at least one element; the price bands of the
// tick table never hold a tick size or cost of 0 or less (1 stands in).
class InstrumentMessageDecoder {
public:
    static std::shared_ptr<InstrumentMessage> decode(const Message& message);
};

// One warning band of prices away from the last price.
class WarningForChangeFromLastPriceGroupDecoder {
public:
    static WarningForChangeFromLastPriceGroup decode(const FieldOwner& element);
};

} // namespace quantelo
