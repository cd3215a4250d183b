#pragma once

// Routes and their quote sources.

#include "messages/RouteMessages.h"

#include <memory>

namespace quantelo {

class Message;

// One route. Every field but the route id stays absent when not sent; the
// cluster nodes are a list whenever the group is present, even an empty one.
//
// The validities per order type arrive packed as "type:validity" pairs joined
// by ";" (for example "2:1;2:2;3:1"). Each number is read leniently (leading
// blanks, a sign and the digits up to the first other character; no digits
// read as 0). A piece that is not exactly a pair is skipped, and so is a pair
// whose type names no order type; a known type always gets its entry, with its
// validities in the order first met and without repeats (0 and unknown
// numbers name no validity). A present text always gives a table, an empty
// one included.
//
// The flag bytes (activeFlag, tradeMode) become the raw masks of their sets;
// a negative byte keeps its eight bits.
class RouteMessageDecoder {
public:
    static std::shared_ptr<RouteMessage> decode(const Message& message);
};

// The quote sources of a route, one per source group, none skipped; the route
// is -1 when not sent.
class SourceListDecoder {
public:
    static std::shared_ptr<SourceListMessage> decode(const Message& message);
};

} // namespace quantelo
