#pragma once

#include "codec/wire/MessageDecoder.h"
#include "protocol/LogoutType.h"

#include <memory>
#include <string>
#include <system_error>
#include <variant>

namespace quantelo {

class Server;

// What failed on one of a server's connections: the socket (or the server's own
// refusal, see serverErrorCategory()), or the coding of a message.
struct ServerFailure {
    std::variant<std::error_code, CodingError> cause;

    bool isCodingError() const { return std::holds_alternative<CodingError>(cause); }
    // A node left out because the secure logon found no TLS address for it;
    // the logon goes on without it.
    bool isNodeRefused() const;
    // The reason alone, as the user reads it.
    std::string reason() const;
    // A readable text for logs and the console.
    std::string description() const;
};

// The errors the server raises itself.
enum class ServerErrc {
    // The connection could not be made or failed.
    connectionError = 1,
    // The connection is secure, but the node offers no TLS address.
    noEncryptedTradeAddress,
    noEncryptedQuoteAddress,
    noEncryptedHistoryAddress,
    // The initial transfer did not finish in time.
    transferTimedOut,
};
const std::error_category& serverErrorCategory() noexcept;
std::error_code make_error_code(ServerErrc errc) noexcept;

// What a Server reports of its own to its owner, the session: the cluster's
// transfer, logon and failure events. Every received message goes to the
// server's MessageSink instead. Called on "trade_queue", one at a time; every
// requirement has a default that does nothing.
class ServerDelegate {
public:
    virtual ~ServerDelegate() = default;

    // The trade connections have all finished their initial transfer.
    virtual void serverDidFinishTradesTransfer(Server& server);
    // Every quote connection is logged on.
    virtual void serverDidLogonQuoteConnections(Server& server);
    // Every connection has finished its initial transfer.
    virtual void serverDidFinishTransfer(Server& server);
    virtual void serverDidFailWithError(Server& server, const ServerFailure& error);
    // A connection logged out (or was found silent), the transfer timed out
    // or the token can no longer be renewed.
    virtual void serverDidLogoutWithReason(Server& server, const std::string& reason, bool needEvent,
                                           LogoutType type);
    // Any message arrived on one of the connections.
    virtual void serverDidReceiveMessage(Server& server);
    // Some connection of the server is silent (its watchdog hears nothing),
    // or none is any more.
    virtual void serverDidChangeSilence(Server& server, bool anySilent);
};

} // namespace quantelo

template <>
struct std::is_error_code_enum<quantelo::ServerErrc> : std::true_type {};
