#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class Message;
class ServerInfo;

// One request of a password recovery over a connection of its own (the
// certificate checked), made before any logon. The reply runs on the main
// thread.
class RecoveryRequest {
public:
    using Reply = std::function<void(std::shared_ptr<Message>)>;

    virtual ~RecoveryRequest() = default;

    // Step 1: asks for a key e-mailed to the user; false, with nothing sent,
    // when the connection cannot be made.
    virtual bool recover(const std::string& login, const std::string& email, const ServerInfo& server,
                         Reply reply) = 0;
    // Step 2: sets the new password with the key.
    virtual bool change(const std::string& key, const std::string& login, const std::string& newPassword,
                        const ServerInfo& server, Reply reply) = 0;
};

// The library's RecoveryPassword on a serial queue of its own ("Branding
// request queue"): a new connection for each request.
std::shared_ptr<RecoveryRequest> makeLibraryRecoveryRequest();

} // namespace quantelo
