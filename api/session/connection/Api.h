#pragma once

#include "codec/requests/MessageBuilder.h"
#include "codec/transport/QLConnectionDelegate.h"
#include "foundation/concurrency/Mutex.h"
#include "messages/ClusterNodeGroup.h"
#include "protocol/ServerInfo.h"
#include "protocol/UserParams.h"
#include "session/connection/ApiDispatchTable.h"
#include "session/connection/ApiSessionContext.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class ApiDelegate;
class IMessage;
class Message;
class QLConnection;
class SerialQueue;

// The texts a logon answer gives with a verification request: its kind and a
// description for the user.
struct VerificationTexts {
    std::optional<std::string> type;
    std::optional<std::string> description;
};

// Why a request with a reply handler ended without a reply.
enum class ApiRequestError {
    // The connection was not connected when the request was sent.
    notConnected,
    // The connection closed, failed or connected anew before the reply came.
    connectionClosed,
    // No reply came within the connection's reply time-out.
    timedOut,
    // The request could not be built (a secret would go unprotected over a
    // connection without TLS, a value does not fit its field).
    refused,
};

const char* toString(ApiRequestError error) noexcept;

// The outcome of a request with a reply handler: the reply message (a
// business reject included; see decoders/ReplyDecoding.h), or the error.
struct ApiReply {
    std::shared_ptr<Message> message;
    std::optional<ApiRequestError> error;
};

using ApiReplyHandler = std::function<void(const ApiReply& reply)>;

// The intervals of a connection's timers. The defaults are the product's;
// tests make them short.
struct ApiTimings {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ApiTimings() = default;
    ApiTimings(std::chrono::milliseconds clientPing, std::chrono::milliseconds serverCheck,
               std::chrono::milliseconds reply, Clock clockSource = {})
        : clientPingInterval(clientPing), serverCheckInterval(serverCheck), replyTimeout(reply),
          clock(std::move(clockSource)) {}

    // Between two client pings.
    std::chrono::milliseconds clientPingInterval{10000};
    // Between two looks at the server's silence.
    std::chrono::milliseconds serverCheckInterval{5000};
    // How long a reply handler waits for its reply.
    std::chrono::milliseconds replyTimeout{60000};
    // The clock the silence of the server is measured with; none is the
    // steady clock. Tests move their own.
    Clock clock;

    std::chrono::steady_clock::time_point now() const {
        return clock ? clock() : std::chrono::steady_clock::now();
    }
};

// One protocol connection to one server node: connects, says hello and logs
// on, sends requests with optional reply handlers, pings the server and
// watches its silence, and turns every received message into one call of its
// ApiDelegate. What it reads of the session, and what it tells it, goes through
// its ApiSessionContext. TradeApi, QuoteApi and EntryPointApi differ in the messages
// they accept beyond the base set and in the connection mode of their logon.
//
// Threads: connect, disconnect, the logons and send may be called from any
// thread; everything received, the timers, the reply handlers and the
// delegate's calls run on "trade_queue". Every reply handler runs exactly
// once, on that queue: with its reply, or with an ApiRequestError.
//
// Create with create() (or a subclass's); the object is owned by a shared_ptr.
class Api : public QLConnectionDelegate, public std::enable_shared_from_this<Api> {
public:
    // Without a context the connection serves no session (ApiSessionContext::detached()).
    static std::shared_ptr<Api> create(std::weak_ptr<ApiDelegate> delegate = {}, ApiTimings timings = {},
                                       std::shared_ptr<ApiSessionContext> context = nullptr);
    ~Api() override;
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    // The id of a new reply handler, drawn from the process's one request
    // counter (IdGenerator) that every numbered request shares, folded into
    // 1...2^31-1 for the 32-bit field.
    static std::int32_t nextRequestId();

    // "<class name> <address> = <server info>"
    std::string description() const;
    // "NodeID(<node id or -1>) trade" or "... info".
    std::string nodeDescription() const;
    virtual const char* className() const { return "Api"; }
    virtual bool isTrade() const { return false; }
    // The connection mode of the logon request.
    virtual std::int32_t connectionMode() const { return 0; }

    // Opens the connection to the server info's current address, delivering on
    // "trade_queue". Reply handlers still waiting end with connectionClosed.
    bool connect(const ServerInfo& serverInfo, bool checkSSL, bool isSessionLess);
    // Drops the connection without a logout message; every flag false, the
    // user parameters cleared, reply handlers still waiting end with
    // connectionClosed.
    void disconnect();
    // Sends a logout with the text (when connected).
    void logout(const std::string& text);

    // Stores the handler under a new request id and writes the id into the
    // message's requestId.
    void registerResponseHandler(ApiReplyHandler handler, Message& message);
    // Sends the message when connected. A handler then runs once with the
    // reply or an error; while not connected nothing is sent and the handler
    // runs with notConnected.
    virtual void send(const std::shared_ptr<Message>& message, ApiReplyHandler handler = {});
    // Whether the connection runs over TLS (a request that carries a secret
    // is built for it).
    ChannelSecurity channelSecurity() const;

    // Hello, then the logon with the password (and the verification password
    // and external token when given).
    void logon(const UserParams& userParams, const std::optional<std::string>& verificationPassword,
               const std::optional<std::string>& source, const std::optional<std::string>& tokenId);
    // Hello, then the logon with the access token; the password of the
    // details is not kept.
    void logonWithToken(const UserParams& userParams, const std::optional<std::string>& source,
                        const std::string& accessToken);
    // Wipes the password of the logon details the connection keeps. A
    // password logon keeps it until its request is built (or the hello goes
    // unanswered); nothing later on the connection reads it.
    void wipePassword();
    void sendVerification(const std::string& login, ApiReplyHandler handler);
    void changePassword(const std::string& newPassword, const std::string& oldPassword,
                        const std::optional<std::string>& verificationPassword, std::int64_t userId,
                        const std::optional<std::string>& accessToken = std::nullopt);
    void changeTradingPassword(const std::string& newPassword, const std::string& oldPassword);
    // The initial-data request with the given instrument ids and names.
    void sendInitData(const std::vector<std::int32_t>& instrumentIDs,
                      const std::vector<std::string>& instrumentNames,
                      const std::optional<std::vector<std::int32_t>>& messageCodes, bool isAllowList);
    // One client ping; its send time is kept under its sequence id.
    void sendPing();
    void scheduleClientPing();
    void scheduleServerCheck();

    std::shared_ptr<ApiDelegate> delegate() const;
    void setDelegate(std::weak_ptr<ApiDelegate> delegate);
    bool isLoggedOn() const;
    virtual bool isConnected() const;
    bool isTransferFinished() const;
    bool isSessionLess() const;
    // When the last message or ping answer arrived (the connection's start
    // before any).
    std::chrono::steady_clock::time_point serverPingTime() const;
    // Whether anything came from the server on this connection: a server
    // that answered was reached, whatever ended the connection later.
    bool hasHeardFromServer() const;
    // The watchdog found the server silent: nothing came for one look at its
    // silence after a ping of the watchdog's own; false again with the next
    // message.
    bool isSilent() const;
    // The session id of the logon answer; empty before one.
    std::string currentSessionId() const;
    std::optional<ServerInfo> serverInfo() const;
    std::optional<UserParams> userParams() const;
    std::int64_t verificationId() const;
    // The tokenId of the last logon answer that asked for a verification.
    std::optional<std::string> verificationTokenId() const;
    // The verification texts of the logon answers (each kept from the last
    // answer that carried it); a password logon sends them back. The server
    // hands them on to the next connection of the same logon.
    VerificationTexts verificationTexts() const;
    void setVerificationTexts(VerificationTexts texts);
    // A plain connection that the user configured as not secure: the token and
    // the password may then travel on it in clear. Off by default.
    void setPlainChosenByUser(bool chosen);
    std::optional<ClusterNodeGroup> node() const;
    void setNode(std::optional<ClusterNodeGroup> node);
    // The transport, for its settings (message tracing, highest field id).
    QLConnection& connection() const { return *connection_; }
    // Reply handlers waiting for their replies.
    std::size_t pendingReplyCount() const;
    // Client pings waiting for their answers.
    std::size_t pendingPingCount() const;

    // QLConnectionDelegate
    void connectionDidFailCoding(QLConnection& connection, const CodingError& error) override;
    void connectionDidReceiveMessage(QLConnection& connection, std::shared_ptr<Message> message) override;
    void connectionDidReadRecord(QLConnection& connection, ReadRecord record) override;
    void connectionSocketDidFail(QLConnection& connection, std::error_code error) override;
    std::optional<std::string> sessionId() const override;
    void connectionNotice(QLConnection& connection) override;
    std::string name() const override { return nodeDescription(); }

    // The typed message a frame reader of an Api's connection made: every
    // reader an Api registers wraps one (asRecord). Inline: it runs once per
    // quote a reader reads.
    static std::shared_ptr<IMessage> typedMessageOf(ReadRecord record) {
        return std::static_pointer_cast<IMessage>(std::move(record));
    }
    static ReadRecord asRecord(std::shared_ptr<IMessage> message) { return message; }

    static constexpr const char* KXTransferFinishedProperty = "finishblocktransfer";
    static constexpr const char* KXRuleProperty = "RULE";
    static constexpr const char* KXReportProperty = "_REPORTKEY_";

protected:
    Api(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
        std::shared_ptr<ApiSessionContext> context = nullptr);

    // The messages beyond the base set: Api ignores them; TradeApi and QuoteApi
    // handle their own sets.
    virtual void handleMessage(const std::shared_ptr<Message>& message);
    // Runs the row of the message's type in `set`; false when the set has none.
    bool dispatch(ApiMessageSet set, const std::shared_ptr<Message>& message);

private:
    enum class HelloPath { password, token };

    void sayHello(HelloPath path, std::optional<std::string> verificationPassword,
                  std::optional<std::string> source, std::optional<std::string> tokenId,
                  std::optional<std::string> accessToken);
    void onHelloReply(const Message& reply, HelloPath path,
                      const std::optional<std::string>& verificationPassword,
                      const std::optional<std::string>& source, const std::optional<std::string>& tokenId,
                      const std::optional<std::string>& accessToken);
    void sendBuilt(const char* what, const std::function<std::shared_ptr<Message>()>& build,
                   ApiReplyHandler handler = {});

    // Message handling (ApiDispatch.cpp).
    // What every received message does first: the server's last word is now,
    // and the delegate hears of it.
    void noteReceived();
    void handleReceived(const std::shared_ptr<Message>& message);
    // A typed message a frame reader made: handled as handleReceived handles
    // the message of its frame.
    void handleRead(const std::shared_ptr<IMessage>& message);
    bool handleBaseMessage(const std::shared_ptr<Message>& message);
    void handleLogonAnswer(const Message& message);
    void handleLogout(const Message& message);
    void handleProperty(const Message& message);
    void handleChangePassword(const Message& message);
    void handlePingAnswer(const Message& message);
    void requestVerification(VerificationType type);
    // Hands a typed message to the delegate; nullptr is dropped.
    void hand(const std::shared_ptr<IMessage>& message);

    void completeReply(std::int32_t requestId, ApiReply reply);
    void failPendingReplies(ApiRequestError error);
    void onServerCheck();

    const std::shared_ptr<ApiSessionContext> context_;
    const std::shared_ptr<QLConnection> connection_;
    const MessageBuilder messageFactory_;
    const ApiTimings timings_;

    mutable Mutex mutex_;
    std::weak_ptr<ApiDelegate> delegate_ GUARDED_BY(mutex_);
    std::int64_t verificationIdCounter_ GUARDED_BY(mutex_) = 1;
    bool isLoggedOn_ GUARDED_BY(mutex_) = false;
    // A logon went out and its answer has not come: an answer without one
    // (a platform that repeats its reply) answers nothing.
    bool logonAnswerAwaited_ GUARDED_BY(mutex_) = false;
    std::optional<ServerInfo> serverInfo_ GUARDED_BY(mutex_);
    std::optional<UserParams> userParams_ GUARDED_BY(mutex_);
    std::string sessionId_ GUARDED_BY(mutex_);
    bool isConnected_ GUARDED_BY(mutex_) = false;
    bool isTransferFinished_ GUARDED_BY(mutex_) = false;
    std::map<std::int32_t, ApiReplyHandler> handlers_ GUARDED_BY(mutex_);
    std::chrono::steady_clock::time_point serverPingTime_ GUARDED_BY(mutex_);
    bool hasHeardFromServer_ GUARDED_BY(mutex_) = false;
    bool isClientPingScheduled_ GUARDED_BY(mutex_) = false;
    bool isServerCheckScheduled_ GUARDED_BY(mutex_) = false;
    // When the watchdog sent its ping to a quiet server; none once anything
    // came after it.
    std::optional<std::chrono::steady_clock::time_point> probeSentAt_ GUARDED_BY(mutex_);
    bool isSilent_ GUARDED_BY(mutex_) = false;
    std::int64_t verificationId_ GUARDED_BY(mutex_) = 0;
    bool isSessionLess_ GUARDED_BY(mutex_) = false;
    std::optional<ClusterNodeGroup> node_ GUARDED_BY(mutex_);
    std::optional<std::string> verificationTokenId_ GUARDED_BY(mutex_);
    VerificationTexts verificationTexts_ GUARDED_BY(mutex_);
    bool plainChosenByUser_ GUARDED_BY(mutex_) = false;
    std::map<std::int64_t, std::chrono::steady_clock::time_point> pingDictionary_ GUARDED_BY(mutex_);
};

} // namespace quantelo
