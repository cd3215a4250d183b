#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class Message;
class ServerInfo;

// The road of a password change made before a logon: one protocol connection
// of its own to one address, over TLS with the certificate checked, that sends
// one request and hands back what comes. The handlers run on the main thread.
class PasswordChangeChannel {
public:
    struct Handlers {
        // A message arrived.
        std::function<void(std::shared_ptr<Message>)> received;
        // The connection failed or closed before an answer; the reason is a
        // text for the user (a certificate refusal names itself).
        std::function<void(const std::string& reason)> failed;
    };

    virtual ~PasswordChangeChannel() = default;

    // Connects to the server's current address and sends the request; false,
    // with nothing sent, when the connection cannot be started.
    virtual bool send(const ServerInfo& server, std::shared_ptr<Message> request, Handlers handlers) = 0;
    // Drops the connection; no handler runs afterwards.
    virtual void close() = 0;
};

// The channel over a QLConnection on a serial queue of its own ("Branding
// request queue"), which never waits on the main thread.
std::shared_ptr<PasswordChangeChannel> makeSocketPasswordChangeChannel();

} // namespace quantelo
