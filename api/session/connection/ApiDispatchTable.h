#pragma once

// Which ApiDelegate requirement receives each message type, by message set:
// the base set that every connection handles, the trade set of TradeApi (and
// EntryPointApi) and the quote set of QuoteApi. The rows are data, in
// ApiDispatchTable.cpp; the logon, logout, ping, password-change and property
// messages of the base set are handled by Api itself and have no row.

#include "codec/wire/MessageIDFwd.h"

#include <memory>
#include <span>

namespace quantelo {

class Api;
class ApiDelegate;
class IMessage;
class Message;

enum class ApiMessageSet { base, trade, quote };

struct ApiDispatchRow {
    MessageID type;
    // A decoded row: the decoder catalogue's typed message goes to the
    // requirement. A typed message of another class is dropped.
    void (*deliver)(ApiDelegate& delegate, Api& api, const std::shared_ptr<IMessage>& message);
    // A row read from the received message itself (no typed message), or
    // nullptr for a decoded row.
    void (*readInPlace)(ApiDelegate& delegate, Api& api, const Message& message);
};

std::span<const ApiDispatchRow> apiDispatchRows(ApiMessageSet set) noexcept;

// The row of `type` in `set`; nullptr when the set has none.
const ApiDispatchRow* findApiDispatchRow(ApiMessageSet set, MessageID type) noexcept;

} // namespace quantelo
