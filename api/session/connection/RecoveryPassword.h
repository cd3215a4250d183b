#pragma once

#include "codec/transport/QLConnectionDelegate.h"
#include "foundation/concurrency/Mutex.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class Message;
class SerialQueue;
class ServerInfo;

// Receives the answers of a password recovery.
class RecoveryPasswordDelegate {
public:
    virtual ~RecoveryPasswordDelegate() = default;
    // The answer to a change with the e-mailed key (message type 462), whole.
    virtual void recoveryChangeResponse(std::shared_ptr<Message> message) = 0;
    // The text of the server's XML reply element ("recoveryPasswordReturn" or,
    // with isChangeReply, "changeRecoveryPasswordReturn"), once read.
    virtual void recoveryReplyText(const std::string& /*text*/, bool /*isChangeReply*/) {}
};

// Asks a server, over a connection of its own, to send a recovery key to the
// user's e-mail address, and to set a new password with that key. The
// connection checks the server's certificate like every other connection of
// the library; the change, which carries the new password, is sent over TLS
// only.
//
// The reply's XML is read with libxml2 without network access, without
// loading a DTD and without substituting entities.
//
// Thread-safe; the answers arrive on the connections' queue ("trade_queue").
// Create with shared() or create().
class RecoveryPassword final : public QLConnectionDelegate,
                               public std::enable_shared_from_this<RecoveryPassword> {
public:
    static constexpr const char* kRecoveryReturnElement = "recoveryPasswordReturn";
    static constexpr const char* kChangeReturnElement = "changeRecoveryPasswordReturn";

    using ErrorReport = std::function<void(const std::string&)>;

    // `queue` carries the connections (the trade queue outside tests);
    // `errorReport` receives the failures (standard error when empty).
    static std::shared_ptr<RecoveryPassword> create(SerialQueue& queue, ErrorReport errorReport = {});

    // Connects and sends the recovery request (460). True when it was sent;
    // false, with nothing sent, when the connection cannot be made.
    bool recoverPassword(const std::string& login, const std::string& email, const ServerInfo& server,
                         std::shared_ptr<RecoveryPasswordDelegate> delegate);
    // Connects and sends the change with the key (461). False, with nothing
    // sent, when the connection cannot be made or is not protected by TLS.
    bool changeRecoveryPassword(const std::string& key, const std::string& login,
                                const std::string& newPassword, const ServerInfo& server,
                                std::shared_ptr<RecoveryPasswordDelegate> delegate);

    std::shared_ptr<RecoveryPasswordDelegate> delegate() const;
    // What was read of the last reply element.
    std::string parsedStr() const;
    bool isChangeRecoveryPasswordResponce() const;

    // Reads a reply's XML as the connection does.
    void parseReply(std::string_view xml);

    // QLConnectionDelegate
    void connectionDidFailCoding(QLConnection& connection, const CodingError& error) override;
    void connectionDidReceiveMessage(QLConnection& connection, std::shared_ptr<Message> message) override;

private:
    RecoveryPassword(SerialQueue& queue, ErrorReport errorReport);
    std::shared_ptr<QLConnection> connectTo(const ServerInfo& server);
    void report(const std::string& text) const;
    void startElement(std::string_view name);
    void characters(std::string_view text);

    SerialQueue& queue_;
    const ErrorReport errorReport_;

    mutable Mutex mutex_;
    std::shared_ptr<RecoveryPasswordDelegate> delegate_ GUARDED_BY(mutex_);
    std::optional<std::string> key_ GUARDED_BY(mutex_);
    std::optional<std::string> login_ GUARDED_BY(mutex_);
    std::optional<std::string> email_ GUARDED_BY(mutex_);
    std::shared_ptr<QLConnection> connection_ GUARDED_BY(mutex_);
    std::string eName_ GUARDED_BY(mutex_);
    std::string parsedStr_ GUARDED_BY(mutex_);
    bool isChangeRecoveryPasswordResponce_ GUARDED_BY(mutex_) = false;
};

} // namespace quantelo
