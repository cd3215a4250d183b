#pragma once

// The market data of a quote connection: level 1 quotes, market-depth entries
// and packages, and trades. Every message names its instrument: a missing
// tradable id or route id reads as 0.

#include "messages/QuoteMessages.h"

#include <cstdint>
#include <memory>
#include <span>

namespace quantelo {

class FieldOwner;
class Message;

// Level 1 quotes, of both the level 1 and the level 4 message types.
class QuoteMessageDecoder {
public:
    static std::shared_ptr<QuoteMessage> decode(const Message& message);
    // The quote of a received frame of type `type`, read from its body in the
    // pass that checks it (a FrameReader's work): the record decode makes of
    // the message the frame would otherwise give. Null, to leave the frame to
    // that road, when the body is not one a message would keep, its last type
    // is not `type`, or it holds an id of `leftIds` (a mask of
    // FieldOwner::idMaskBit bits).
    static std::shared_ptr<QuoteMessage> readFrame(std::span<const std::uint8_t> body, std::int16_t type,
                                                   std::uint64_t leftIds = 0);
};

// One market-depth entry: a message of its own, or an element of a package.
class Level2QuoteMessageDecoder {
public:
    static std::shared_ptr<Level2QuoteMessage> decode(const Message& message);
    // The entry held by a message or by one element of a package's price groups.
    static Level2QuoteMessage decodeEntry(const FieldOwner& owner);
};

// A package of depth entries: each entry of the price groups is decoded as a
// depth entry, takes the package's instrument and goes to the bids or the asks
// by its side, in the order received; an entry without a bid or ask side is
// dropped. A package without a type is incremental; an unknown type is a
// snapshot.
class Level2QuotePackageMessageDecoder {
public:
    static std::shared_ptr<Level2QuotePackageMessage> decode(const Message& message);
};

// One trade of the tape. The packed buyer-seller id holds the buyer's id in
// its upper and the seller's in its lower 16 bits; a half above 32767 is no id
// and stays absent. The numeric source id is the source text read as a whole
// number, absent when it is none.
class Level3QuoteMessageDecoder {
public:
    static std::shared_ptr<Level3QuoteMessage> decode(const Message& message);
};

} // namespace quantelo
