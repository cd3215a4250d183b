#pragma once

// Which message types a connection hands on as typed messages
// (ApiDelegate::apiDidReceiveMessage), by message set: the base set that every
// connection handles, the trade set of TradeApi (and EntryPointApi) and the
// quote set of QuoteApi. The rows are data, in ApiDispatchTable.cpp; the
// logon, logout, ping, password-change and property messages of the base set
// are handled by Api itself and have no row.

#include "codec/wire/MessageIDFwd.h"

#include <memory>
#include <span>

namespace quantelo {

class IMessage;
class Message;

enum class ApiMessageSet { base, trade, quote };

struct ApiDispatchRow {
    MessageID type;
    // A row read from the received message itself (a message of
    // messages/ConnectionMessages.h, or nullptr when there is nothing to hand
    // on), or nullptr for a decoded row, whose typed message the decoder
    // catalogue makes.
    std::shared_ptr<IMessage> (*readInPlace)(const Message& message);
};

std::span<const ApiDispatchRow> apiDispatchRows(ApiMessageSet set) noexcept;

// The row of `type` in `set`; nullptr when the set has none.
const ApiDispatchRow* findApiDispatchRow(ApiMessageSet set, MessageID type) noexcept;

} // namespace quantelo
