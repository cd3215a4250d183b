/*
 * Carries one server connection from the hello through the logon to ordinary requests, and watches
 * it for silence. sayHello sends the hello with a reply handler; its answer leads to onHelloReply,
 * which builds the logon through sendBuilt and send. A request with a handler is filed in
 * handlers_ under a request id, and whichever of completeReply, failPendingReplies or the
 * destructor takes it out first decides its outcome. State shared between threads sits behind
 * mutex_, which is released before the connection, the delegate or a handler is called. The ping
 * and server-check timers run on the delivery queue and re-arm themselves while the connection
 * holds.
 */
#include "session/connection/Api.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "codec/transport/QLConnection.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/IdGenerator.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "platform/SerialQueue.h"
#include "session/connection/ApiDelegate.h"

#include <iostream>
#include <limits>
#include <sstream>

namespace quantelo {

namespace {

// Posts the handler instead of calling it in place: callers may be on any thread, while handlers
// belong on the delivery queue. The lambda owns the handler, so it can still run after the Api
// that filed it is gone. An empty handler posts nothing.
void runWithError(SerialQueue& queue, ApiReplyHandler handler, ApiRequestError error) {
    if (!handler)
        return;
    queue.async([handler = std::move(handler), error] { handler(ApiReply{nullptr, error}); });
}

} // namespace

const char* toString(ApiRequestError error) noexcept {
    switch (error) {
    case ApiRequestError::notConnected: return "notConnected";
    case ApiRequestError::connectionClosed: return "connectionClosed";
    case ApiRequestError::timedOut: return "timedOut";
    case ApiRequestError::refused: return "refused";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator is left out.
    return "unknown";
}

std::shared_ptr<Api> Api::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
                                 std::shared_ptr<ApiSessionContext> context) {
    // The constructor is protected, which std::make_shared cannot reach, hence the plain new. The
    // shared_ptr has to exist before connect, a logon or a timer is used, since they rely on
    // weak_from_this or shared_from_this.
    return std::shared_ptr<Api>(new Api(std::move(delegate), timings, std::move(context)));
}

// Members are initialised in their declaration order: context_ comes first because connection_ and
// messageFactory_ are made from it, and timings_ before serverPingTime_, which reads its clock.
// The connection gets no delegate yet, as weak_from_this yields nothing inside a constructor;
// connect sets it.
Api::Api(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings, std::shared_ptr<ApiSessionContext> context)
    : context_(context ? std::move(context) : ApiSessionContext::detached()),
      connection_(QLConnection::create({}, context_->connectionObservers())),
      messageFactory_(context_->requestContext()), timings_(timings), delegate_(std::move(delegate)),
      serverPingTime_(timings_.now()) {}

Api::~Api() {
    // The delegate goes first, so that dropping the connection cannot call back into an object
    // being destroyed.
    connection_->setDelegate({});
    connection_->disconnect();
    // Nobody can answer them any more.
    std::map<std::int32_t, ApiReplyHandler> pending;
    {
        MutexLock lock(mutex_);
        // Swapping empties the map in one step under the lock; the handlers are then posted
        // without it.
        pending.swap(handlers_);
    }
    for (auto& entry : pending)
        runWithError(context_->deliveryQueue(), std::move(entry.second), ApiRequestError::connectionClosed);
}

std::int32_t Api::nextRequestId() {
    // The stores and the message builder's callers number their requests
    // (subscriptions among them) from the same counter, so no answer to one of
    // theirs can carry the id of a waiting reply handler. The field is 32 bits
    // wide: past its largest value the ids start again at 1.
    constexpr std::int64_t span = std::numeric_limits<std::int32_t>::max();
    // The fold maps 1 to 1, 2147483647 to itself and 2147483648 back to 1. Adding span before the
    // second remainder keeps the result positive for a draw below 1 too: 0 gives -1, then
    // 2147483646, and so the id 2147483647.
    const std::int64_t drawn = IdGenerator::nextID();
    return static_cast<std::int32_t>(((drawn - 1) % span + span) % span + 1);
}

std::string Api::description() const {
    std::ostringstream out;
    out << className() << " <" << static_cast<const void*>(this) << "> = ";
    const auto info = serverInfo();
    out << (info && info->activeServerStr() ? *info->activeServerStr() : std::string("-"));
    return out.str();
}

std::string Api::nodeDescription() const {
    // node() returns a copy taken under the lock, so the test and the read of nodeId see the same
    // value. Without a node a plain Api gives "NodeID(-1) info".
    const auto serving = node();
    return "NodeID(" + std::to_string(serving ? serving->nodeId : -1) + ") " + (isTrade() ? "trade" : "info");
}

bool Api::connect(const ServerInfo& serverInfo, bool checkSSL, bool isSessionLess) {
    {
        MutexLock lock(mutex_);
        // Silence is measured from here until the first message comes. Without the reset, a
        // connection made long after the object was created would look silent at its first server
        // check.
        serverPingTime_ = timings_.now();
        serverInfo_ = serverInfo;
        isSessionLess_ = isSessionLess;
    }
    // Set again on each connect, because disconnect takes the delegate away.
    connection_->setDelegate(weak_from_this());
    const int port = serverInfo.port();
    // The range test stands before the cast, which would otherwise turn 65536 into port 0. A port
    // out of range never reaches the connection: isConnected_ becomes false and the caller gets
    // false, as with a failed connect.
    const bool connected =
        port >= 0 && port <= std::numeric_limits<std::uint16_t>::max() &&
        connection_->connect(serverInfo.host().value_or(std::string()), static_cast<std::uint16_t>(port),
                             serverInfo.secure(), checkSSL, context_->deliveryQueue());
    {
        MutexLock lock(mutex_);
        isConnected_ = connected;
    }
    failPendingReplies(ApiRequestError::connectionClosed);
    return connected;
}

// The flags fall before the socket is dropped, so a send from another thread is already refused
// with notConnected. The server info, node and verification texts stay. Timers already set are not
// cancelled; they find isConnected_ false when they fire and do not re-arm.
void Api::disconnect() {
    {
        MutexLock lock(mutex_);
        userParams_.reset();
        isLoggedOn_ = false;
        logonAnswerAwaited_ = false;
        isConnected_ = false;
        isTransferFinished_ = false;
    }
    // Taken away before the drop, so that nothing the closing connection reports reaches this
    // object or its delegate.
    connection_->setDelegate({});
    connection_->disconnect();
    failPendingReplies(ApiRequestError::connectionClosed);
}

void Api::logout(const std::string& text) {
    sendBuilt("The logout", [&] { return messageFactory_.logout(text); });
}

// The handler must be filed and the id written before the message is sent; a reply could otherwise
// come while nobody waits for it.
void Api::registerResponseHandler(ApiReplyHandler handler, Message& message) {
    std::int32_t id = nextRequestId();
    {
        MutexLock lock(mutex_);
        // Only after the ids have wrapped round can one still be waiting.
        while (handlers_.contains(id))
            id = nextRequestId();
        handlers_[id] = std::move(handler);
    }
    setInt32(message, FieldID::requestId, id);
    // The timer is not cancelled when the reply comes. It then finds no entry under its id and
    // completeReply does nothing. The weak pointer keeps a waiting timer from holding the
    // connection alive.
    context_->deliveryQueue().after(timings_.replyTimeout, [weak = weak_from_this(), id] {
        if (auto self = weak.lock())
            self->completeReply(id, ApiReply{nullptr, ApiRequestError::timedOut});
    });
}

// The handler takes exactly one road: refused for a null message, notConnected without a
// connection, otherwise handlers_. Without a handler the first two cases drop the message silently
// and the message gets no request id here.
void Api::send(const std::shared_ptr<Message>& message, ApiReplyHandler handler) {
    if (!message) {
        runWithError(context_->deliveryQueue(), std::move(handler), ApiRequestError::refused);
        return;
    }
    if (!isConnected()) {
        runWithError(context_->deliveryQueue(), std::move(handler), ApiRequestError::notConnected);
        return;
    }
    if (handler)
        registerResponseHandler(std::move(handler), *message);
    connection_->send(message);
}

// `build` runs before this method returns, so callers may let their lambdas capture locals by
// reference. A builder that throws is logged and ends the handler with refused; one that returns
// null ends the same way in send, but without the log line.
void Api::sendBuilt(const char* what, const std::function<std::shared_ptr<Message>()>& build,
                    ApiReplyHandler handler) {
    std::shared_ptr<Message> message;
    try {
        message = build();
    } catch (const std::exception& error) {
        std::cout << nodeDescription() << ": " << what << " not sent: " << error.what() << std::endl;
        runWithError(context_->deliveryQueue(), std::move(handler), ApiRequestError::refused);
        return;
    }
    send(message, std::move(handler));
}

// TLS wins over the user's choice: plainChosenByUser_ counts only when the server info is not
// secure or when there is none yet. Callers read the result before building a request that carries
// a secret and hand it to the builder.
ChannelSecurity Api::channelSecurity() const {
    MutexLock lock(mutex_);
    if (serverInfo_ && serverInfo_->secure())
        return ChannelSecurity::tls;
    return plainChosenByUser_ ? ChannelSecurity::plainChosenByUser : ChannelSecurity::plain;
}

// ---- hello and logon

void Api::logon(const UserParams& userParams, const std::optional<std::string>& verificationPassword,
                const std::optional<std::string>& source, const std::optional<std::string>& tokenId) {
    {
        // Kept until the hello is answered and the logon built from it.
        MutexLock lock(mutex_);
        userParams_ = userParams;
    }
    sayHello(HelloPath::password, verificationPassword, source, tokenId, std::nullopt);
}

void Api::logonWithToken(const UserParams& userParams, const std::optional<std::string>& source,
                         const std::string& accessToken) {
    {
        // The token stands for the password: none is kept.
        MutexLock lock(mutex_);
        userParams_ = userParams;
        userParams_->clearPassword();
    }
    sayHello(HelloPath::token, std::nullopt, source, std::nullopt, accessToken);
}

void Api::wipePassword() {
    MutexLock lock(mutex_);
    if (userParams_) {
        userParams_->clearPassword();
    }
}

// The handler holds only a weak pointer to the connection. It is stored in the connection's own
// handlers_, so a strong one would form a cycle lasting until the reply or the time-out.
void Api::sayHello(HelloPath path, std::optional<std::string> verificationPassword,
                   std::optional<std::string> source, std::optional<std::string> tokenId,
                   std::optional<std::string> accessToken) {
    auto hello = messagebuilder::makeRequest(MessageID::hello);
    messagebuilder::setMaxFieldIndex(*hello);
    messagebuilder::setProtocolId(*hello);
    // The code rides in the reply's handler until the logon is built.
    HeldSecret code(verificationPassword);
    // The parameter is this method's own copy; wiping it leaves the caller's string as it was.
    wipeSecret(verificationPassword);
    send(hello, [weak = weak_from_this(), path, code = std::move(code), source = std::move(source),
                 tokenId = std::move(tokenId), accessToken = std::move(accessToken)](const ApiReply& reply) {
        auto self = weak.lock();
        if (!self)
            return;
        // A reply without a message carries an error, so reading *reply.error here is valid. After
        // timedOut or refused this branch wipes the password and logs, without telling the
        // delegate.
        if (!reply.message) {
            // No logon goes out on this connection: its password has no use.
            self->wipePassword();
            std::cout << self->nodeDescription() << ": no hello reply (" << toString(*reply.error) << ")"
                      << std::endl;
            // A node of a first logon closed before its hello was answered: the
            // logon cannot finish, so it ends at once, naming that server.
            const bool unreachable = *reply.error == ApiRequestError::notConnected ||
                                     *reply.error == ApiRequestError::connectionClosed;
            if (unreachable && self->context_->sessionStatus() == SessionStatus::connecting) {
                const char* reason = self->isTrade() ? "connection.alert.tradeServerDidNotAnswer"
                                                     : "connection.alert.quoteServerDidNotAnswer";
                if (auto target = self->delegate())
                    target->apiDidLogoutWithReason(*self, localized(reason), true, LogoutType::disconnect, 0);
            }
            return;
        }
        self->onHelloReply(*reply.message, path, code.text(), source, tokenId, accessToken);
    });
}

void Api::onHelloReply(const Message& reply, HelloPath path,
                       const std::optional<std::string>& verificationPassword,
                       const std::optional<std::string>& source, const std::optional<std::string>& tokenId,
                       const std::optional<std::string>& accessToken) {
    // The field limit and the protocol are taken over on the password path only, and each only if
    // the answer names it. They are set before the logon below is built.
    if (path == HelloPath::password) {
        if (auto maxFieldIndex = getInt32(reply, FieldID::maxFieldIndex)) {
            connection_->setMaxServerFieldID(*maxFieldIndex);
            context_->setMaxFieldIndex(*maxFieldIndex);
        }
        if (auto protocolId = getString(reply, FieldID::protocolId))
            context_->setServerProtocol(ServerProtocol(*protocolId));
    }
    const std::int64_t protectionMode = getInt64(reply, FieldID::id).value_or(0);
    const std::string protectionKey = getString(reply, FieldID::password).value_or(std::string());
    // The copy has to be taken before the wipe, since the logon is built from it; in the other
    // order it would hold no password.
    auto user = userParams();
    // The logon carries the password from here: the connection keeps none.
    wipePassword();
    // disconnect clears the user parameters, so a hello answer handled after it starts no logon.
    if (!user)
        return;
    const ChannelSecurity security = channelSecurity();
    const std::int32_t mode = connectionMode();
    {
        MutexLock lock(mutex_);
        logonAnswerAwaited_ = true;
    }
    if (path == HelloPath::password) {
        const VerificationTexts texts = verificationTexts();
        const auto& verificationType = texts.type;
        const auto& verificationDescription = texts.description;
        sendBuilt("The logon", [&] {
            return messageFactory_.logonWithPassword(*user, verificationPassword, mode, protectionMode,
                                                     protectionKey, source, verificationType,
                                                     verificationDescription, tokenId, security);
        });
    } else {
        sendBuilt("The token logon", [&] {
            return messageFactory_.tokenLogon(*user, mode, source, protectionMode, protectionKey,
                                              accessToken.value_or(std::string()), security);
        });
    }
}

void Api::sendVerification(const std::string& login, ApiReplyHandler handler) {
    sendBuilt(
        "The verification request", [&] { return messageFactory_.verification(login); }, std::move(handler));
}

// The id travels in 32 bits. An id such as 2147483648 is logged and dropped, since the cast would
// change it into another number. There is no handler, so the caller is not told that nothing went
// out.
void Api::changePassword(const std::string& newPassword, const std::string& oldPassword,
                         const std::optional<std::string>& verificationPassword, std::int64_t userId,
                         const std::optional<std::string>& accessToken) {
    if (userId < std::numeric_limits<std::int32_t>::min() ||
        userId > std::numeric_limits<std::int32_t>::max()) {
        std::cout << nodeDescription() << ": the password change not sent: user id " << userId
                  << " does not fit" << std::endl;
        return;
    }
    const ChannelSecurity security = channelSecurity();
    sendBuilt("The password change", [&] {
        return messageFactory_.changePassword(newPassword, oldPassword, verificationPassword,
                                              static_cast<std::int32_t>(userId), accessToken, security);
    });
}

void Api::changeTradingPassword(const std::string& newPassword, const std::string& oldPassword) {
    const ChannelSecurity security = channelSecurity();
    sendBuilt("The trading password change",
              [&] { return messageFactory_.changeTradingPassword(newPassword, oldPassword, security); });
}

void Api::sendInitData(const std::vector<std::int32_t>& instrumentIDs,
                       const std::vector<std::string>& instrumentNames,
                       const std::optional<std::vector<std::int32_t>>& messageCodes, bool isAllowList) {
    sendBuilt("The initial-data request", [&] {
        return messageFactory_.initDataRequest(instrumentIDs, instrumentNames, messageCodes, isAllowList);
    });
}

// ---- ping and server check

void Api::sendPing() {
    if (!isConnected())
        return;
    auto ping = messagebuilder::makeRequest(MessageID::ping);
    connection_->send(ping);
    MutexLock lock(mutex_);
    pingDictionary_[ping->sequenceID()] = timings_.now();
}

// The flag allows one timer at a time, so repeated calls do not multiply the pings. The timer
// holds a strong pointer: the object lives at least until it fires, up to 10 seconds with the
// default interval. Once disconnected, the chain ends at its next firing; a reconnect before then
// carries on with the same timer.
void Api::scheduleClientPing() {
    {
        MutexLock lock(mutex_);
        if (isClientPingScheduled_)
            return;
        isClientPingScheduled_ = true;
    }
    context_->deliveryQueue().after(timings_.clientPingInterval, [self = shared_from_this()] {
        bool connected = false;
        {
            MutexLock lock(self->mutex_);
            self->isClientPingScheduled_ = false;
            connected = self->isConnected_;
        }
        if (connected) {
            self->sendPing();
            self->scheduleClientPing();
        }
    });
}

// Like the client ping, at most one check is pending, but its weak pointer lets the connection go
// away while it waits.
void Api::scheduleServerCheck() {
    {
        MutexLock lock(mutex_);
        if (isServerCheckScheduled_)
            return;
        isServerCheckScheduled_ = true;
    }
    context_->deliveryQueue().after(timings_.serverCheckInterval, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->onServerCheck();
    });
}

void Api::onServerCheck() {
    std::chrono::duration<double> silence{};
    {
        MutexLock lock(mutex_);
        // Cleared first, or the scheduleServerCheck at the end would see a pending check and arm
        // nothing. The early returns leave it cleared, so the watch stops until someone schedules
        // it again.
        isServerCheckScheduled_ = false;
        if (!isConnected_)
            return;
        silence = timings_.now() - serverPingTime_;
    }
    // The count is in seconds, fractions included. Silence of exactly the limit still passes.
    if (silence.count() > context_->serverCheckDuration()) {
        // A node of a first logon that took the logon and then fell silent:
        // there is no session to reconnect yet, so the logon ends, naming
        // that server, as when a node never answers.
        if (!isTransferFinished() && context_->sessionStatus() == SessionStatus::connecting) {
            std::cout << nodeDescription() << ": silent since its logon" << std::endl;
            const char* reason = isTrade() ? "connection.alert.tradeServerDidNotAnswer"
                                           : "connection.alert.quoteServerDidNotAnswer";
            if (auto target = delegate())
                target->apiDidLogoutWithReason(*this, localized(reason), true, LogoutType::disconnect, 0);
            return;
        }
        // Outside a first logon, or once its transfer has finished, the same silence asks for a
        // reconnect instead of ending the logon.
        if (auto target = delegate())
            target->apiDidLogoutWithReason(*this, localized("SERVER_TIMEOUT"), false, LogoutType::reconnect,
                                           0);
        return;
    }
    // Long before the timeout the watchdog tells a quiet server from a silent
    // one: quiet for half of its interval, it pings; nothing back by its next
    // look, the connection is silent (its prices are stale) until a message
    // comes. A silent server is so found within two and a half intervals.
    bool probe = false;
    bool fellSilent = false;
    {
        MutexLock lock(mutex_);
        const std::chrono::duration<double> halfInterval = timings_.serverCheckInterval / 2;
        // With the default 5-second interval the half is 2.5 seconds. If looks fall 2.4, 7.4 and
        // 12.4 seconds after the last message, the first does nothing, the second pings and the
        // third marks the connection silent. One look never does both, and isSilent_ keeps later
        // looks from telling the delegate again.
        if (silence >= halfInterval) {
            if (!probeSentAt_) {
                probe = true;
            } else if (!isSilent_) {
                isSilent_ = true;
                fellSilent = true;
            }
        }
    }
    // sendPing takes mutex_ itself, so it runs between the two locked blocks.
    if (probe) {
        sendPing();
        MutexLock lock(mutex_);
        probeSentAt_ = timings_.now();
    }
    if (fellSilent) {
        if (auto target = delegate())
            target->apiDidChangeSilence(*this, true);
    }
    scheduleServerCheck();
}

// ---- reply handlers

void Api::completeReply(std::int32_t requestId, ApiReply reply) {
    ApiReplyHandler handler;
    {
        MutexLock lock(mutex_);
        auto found = handlers_.find(requestId);
        if (found == handlers_.end())
            return;
        handler = std::move(found->second);
        handlers_.erase(found);
    }
    if (handler)
        handler(reply);
}

// Only handlers filed before the swap are ended; one filed afterwards stays in the map. An ended
// handler's time-out later finds nothing.
void Api::failPendingReplies(ApiRequestError error) {
    std::map<std::int32_t, ApiReplyHandler> pending;
    {
        MutexLock lock(mutex_);
        pending.swap(handlers_);
    }
    for (auto& entry : pending)
        runWithError(context_->deliveryQueue(), std::move(entry.second), error);
}

// ---- connection callbacks

void Api::connectionDidFailCoding(QLConnection&, const CodingError& error) {
    if (auto target = delegate())
        target->apiDidReceiveCoderError(*this, error);
}

void Api::connectionDidReceiveMessage(QLConnection&, std::shared_ptr<Message> message) {
    if (message)
        handleReceived(message);
}

void Api::connectionDidReadRecord(QLConnection&, ReadRecord record) {
    handleRead(typedMessageOf(std::move(record)));
}

// The waiting replies end in every case, but the delegate is not told for a session-less
// connection or while the session waits for its verification password.
void Api::connectionSocketDidFail(QLConnection&, std::error_code error) {
    // What was asked on this socket will not be answered on it.
    failPendingReplies(ApiRequestError::connectionClosed);
    if (isSessionLess())
        return;
    if (context_->sessionStatus() == SessionStatus::verificationPassword)
        return;
    if (auto target = delegate())
        target->apiDidFailConnectionWithError(*this, error);
}

// Unlike a socket failure, this reaches the delegate whatever the session's state.
void Api::connectionNotice(QLConnection&) {
    failPendingReplies(ApiRequestError::connectionClosed);
    if (auto target = delegate())
        target->apiDidDisconnect(*this);
}

// The optional always holds a value: before a logon answer it is an empty string, not nullopt.
std::optional<std::string> Api::sessionId() const {
    MutexLock lock(mutex_);
    return sessionId_;
}

// ---- state

std::shared_ptr<ApiDelegate> Api::delegate() const {
    MutexLock lock(mutex_);
    return delegate_.lock();
}

void Api::setDelegate(std::weak_ptr<ApiDelegate> delegate) {
    MutexLock lock(mutex_);
    delegate_ = std::move(delegate);
}

bool Api::isLoggedOn() const {
    MutexLock lock(mutex_);
    return isLoggedOn_;
}

bool Api::isConnected() const {
    MutexLock lock(mutex_);
    return isConnected_;
}

bool Api::isTransferFinished() const {
    MutexLock lock(mutex_);
    return isTransferFinished_;
}

bool Api::isSessionLess() const {
    MutexLock lock(mutex_);
    return isSessionLess_;
}

bool Api::hasHeardFromServer() const {
    MutexLock lock(mutex_);
    return hasHeardFromServer_;
}

std::chrono::steady_clock::time_point Api::serverPingTime() const {
    MutexLock lock(mutex_);
    return serverPingTime_;
}

bool Api::isSilent() const {
    MutexLock lock(mutex_);
    return isSilent_;
}

std::string Api::currentSessionId() const {
    MutexLock lock(mutex_);
    return sessionId_;
}

std::optional<ServerInfo> Api::serverInfo() const {
    MutexLock lock(mutex_);
    return serverInfo_;
}

// Gives a copy, password included while one is kept. wipePassword clears the stored details only,
// not copies handed out earlier.
std::optional<UserParams> Api::userParams() const {
    MutexLock lock(mutex_);
    return userParams_;
}

std::int64_t Api::verificationId() const {
    MutexLock lock(mutex_);
    return verificationId_;
}

VerificationTexts Api::verificationTexts() const {
    MutexLock lock(mutex_);
    return verificationTexts_;
}

void Api::setVerificationTexts(VerificationTexts texts) {
    MutexLock lock(mutex_);
    verificationTexts_ = std::move(texts);
}

std::optional<std::string> Api::verificationTokenId() const {
    MutexLock lock(mutex_);
    return verificationTokenId_;
}

// Takes effect with the next request built: channelSecurity reads it anew for each logon and
// password change.
void Api::setPlainChosenByUser(bool chosen) {
    MutexLock lock(mutex_);
    plainChosenByUser_ = chosen;
}

std::optional<ClusterNodeGroup> Api::node() const {
    MutexLock lock(mutex_);
    return node_;
}

void Api::setNode(std::optional<ClusterNodeGroup> node) {
    MutexLock lock(mutex_);
    node_ = std::move(node);
}

// A handler counts until it is taken from the map, so one already posted with an error but not yet
// run is no longer included.
std::size_t Api::pendingReplyCount() const {
    MutexLock lock(mutex_);
    return handlers_.size();
}

std::size_t Api::pendingPingCount() const {
    MutexLock lock(mutex_);
    return pingDictionary_.size();
}

} // namespace quantelo
