#pragma once

#include "messages/AlortMessage.h"

#include <memory>

namespace quantelo {

class Message;

// One price alert. The alert's enumerations stay absent when not sent or when
// the number names no case; the account is -1 when not sent. The attached
// order is read from the first element of the order group (further elements
// are ignored): prices and amounts as decimals of 10 places, kinds that name
// no case as their fallbacks (general, server_Other, null), the instrument
// -1/-1 when not sent, and the position from the orderId group nested in that
// element (-1 without it).
class AlortMessageDecoder {
public:
    static std::shared_ptr<AlortMessage> decode(const Message& message);
};

} // namespace quantelo
