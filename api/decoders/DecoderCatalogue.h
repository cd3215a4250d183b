#pragma once

// Which decoder and which handler run for each received message type.
//
// A server connection's base handler looks a type up in the api table; a type
// it does not list goes to the connection's own handler, which looks it up in
// the trade or quote table. The side connections (token refresh, password
// recovery, history nodes) have tables of their own. A type that the tables a
// handler consults do not list is dropped. The tables themselves are data, in
// DecoderCatalogueTable.cpp.

#include "codec/wire/MessageIDFwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace quantelo {

class IMessage;
class Message;

// The code that runs a decoder on a received message.
enum class HandlerSet : std::uint8_t {
    // The base handler of every server connection.
    api,
    // The trade connection, for the types the base handler does not list.
    trade,
    // The quote connection, likewise.
    quote,
    // The access-token refresh, on its own connection.
    token,
    // Password recovery, on its own connection.
    passwordRecovery,
    // A history node's connection.
    historyLoader,
};

// A typed message made from a received one; never fails, never null.
using MessageDecodeFunction = std::shared_ptr<IMessage> (*)(const Message&);

struct DecoderCatalogueEntry {
    MessageID type;
    MessageDecodeFunction decode;
};

// The server connections whose handler consults the api table first and then
// a table of its own.
enum class ConnectionKind : std::uint8_t {
    // The cluster entry point: the api table only.
    entryPoint,
    // api, then trade.
    trade,
    // api, then quote.
    quote,
};

// The decoder that a table names for a type, and the table.
struct CatalogueMatch {
    HandlerSet handler;
    MessageDecodeFunction decode;
};

// The rows of one table.
std::span<const DecoderCatalogueEntry> decoderCatalogue(HandlerSet handler) noexcept;

// The decoder of `type` in the table of `handler`; nothing when it lists none.
std::optional<MessageDecodeFunction> findDecoder(HandlerSet handler, MessageID type) noexcept;

// The decoder a connection of `kind` runs for `type` and the handler that runs
// it; nothing when the message is dropped.
std::optional<CatalogueMatch> findConnectionDecoder(ConnectionKind kind, MessageID type) noexcept;

} // namespace quantelo
