/*
 * Stores the tokens of one logon and renews them over a connection made afresh for each request.
 * update() starts a chain of delayed ticks on queue_; a tick calls refresh(), and the reply comes
 * back through handleMessage() to update(), which begins a new chain. A refusal or an unreadable
 * message goes to the owner to end the logon instead. Completions wait in handlers_ by request id
 * and are taken out before they run. mutex_ guards the shared state and is released before the
 * owner, the connection or a completion is called.
 */
#include "session/connection/Token.h"

#include "codec/requests/MessageBuilder.h"
#include "codec/requests/MessageBuilderSupport.h"
#include "codec/transport/QLConnection.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/session/SessionMessageDecoders.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReplyMessages.h"
#include "messages/SessionMessages.h"
#include "platform/SerialQueue.h"
#include "protocol/KXEBusinessReject.h"
#include "session/connection/Api.h"

#include <iostream>
#include <limits>

namespace quantelo {

namespace {

// The system clock is used because the result is a date that is handed out; a steady clock has no
// fixed epoch.
std::int64_t tokenNowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t kRefreshAhead = 10;

} // namespace

std::shared_ptr<Token> Token::create(std::shared_ptr<SerialQueue> queue, TokenTimings timings,
                                     ConnectionObservers observers) {
    return std::shared_ptr<Token>(new Token(std::move(queue), timings, std::move(observers)));
}

Token::Token(std::shared_ptr<SerialQueue> queue, TokenTimings timings, ConnectionObservers observers)
    : queue_(std::move(queue)), timings_(timings), observers_(std::move(observers)) {}

// The delegate is cleared before disconnecting so that closing the connection reports nothing to
// an object being destroyed. Waiting completions still get their failed outcome.
Token::~Token() {
    std::shared_ptr<QLConnection> connection;
    std::vector<Completion> pending;
    {
        MutexLock lock(mutex_);
        connection = std::move(connection_);
        for (auto& entry : handlers_)
            pending.push_back(std::move(entry.second));
        handlers_.clear();
    }
    if (connection) {
        connection->setDelegate({});
        connection->disconnect();
    }
    failLater(std::move(pending));
}

// The queued task holds only the completion, not the token, so it can run after the token is gone;
// the destructor relies on this. Empty completions, as from a timer refresh, are skipped.
void Token::failLater(std::vector<Completion> completions) const {
    for (auto& completion : completions) {
        if (completion)
            queue_->async([completion = std::move(completion)] { completion(RefreshOutcome::failed); });
    }
}

void Token::setOwner(std::weak_ptr<TokenOwner> owner) {
    MutexLock lock(mutex_);
    owner_ = std::move(owner);
}

std::optional<std::string> Token::accessToken() const {
    MutexLock lock(mutex_);
    return accessToken_;
}

std::optional<std::string> Token::refreshToken() const {
    MutexLock lock(mutex_);
    return refreshToken_;
}

std::optional<std::string> Token::externalToken() const {
    MutexLock lock(mutex_);
    return externalToken_;
}

void Token::setExternalToken(std::optional<std::string> token) {
    MutexLock lock(mutex_);
    externalToken_ = std::move(token);
}

std::optional<std::int64_t> Token::accessTokenLifeTimeSeconds() const {
    MutexLock lock(mutex_);
    return accessTokenLifeTimeSeconds_;
}

std::optional<std::int64_t> Token::refreshTokenLifeTimeSeconds() const {
    MutexLock lock(mutex_);
    return refreshTokenLifeTimeSeconds_;
}

std::int64_t Token::refreshTokenCreated() const {
    MutexLock lock(mutex_);
    return refreshTokenCreated_;
}

std::optional<std::int64_t> Token::refreshInterval() const {
    MutexLock lock(mutex_);
    return timerInterval_;
}

// Replaces all four values without merging: one that is absent erases what was stored, and an
// absent access token lifetime leaves the timer stopped.
void Token::update(std::optional<std::string> accessToken, std::optional<std::string> refreshToken,
                   std::optional<std::int64_t> accessTokenLifeTime,
                   std::optional<std::int64_t> refreshTokenLifeTime) {
    {
        MutexLock lock(mutex_);
        accessToken_ = std::move(accessToken);
        refreshToken_ = std::move(refreshToken);
        accessTokenLifeTimeSeconds_ = accessTokenLifeTime;
        refreshTokenLifeTimeSeconds_ = refreshTokenLifeTime;
        refreshTokenCreated_ = tokenNowMilliseconds();
    }
    startRefreshTimer();
}

void Token::clear() {
    MutexLock lock(mutex_);
    accessToken_.reset();
    refreshToken_.reset();
    accessTokenLifeTimeSeconds_.reset();
    refreshTokenLifeTimeSeconds_.reset();
    refreshTokenCreated_ = tokenNowMilliseconds();
    // A tick already queued cannot be taken back; it finds a newer generation and does nothing.
    ++timerGeneration_;
    timerInterval_.reset();
}

// For example 300 gives 290 and 11 gives 1, while 10 stays 10; 0 and negative lifetimes give 1.
std::int64_t Token::refreshIntervalFor(std::int64_t lifetimeSeconds) {
    // Ten seconds ahead of the expiry; a lifetime too short for that is used
    // whole, and the timer never runs without pause.
    if (lifetimeSeconds > kRefreshAhead)
        return lifetimeSeconds - kRefreshAhead;
    return lifetimeSeconds > 0 ? lifetimeSeconds : 1;
}

void Token::startRefreshTimer() {
    std::uint64_t generation = 0;
    std::int64_t interval = 0;
    {
        MutexLock lock(mutex_);
        // Raised before the lifetime is tested, so that the earlier chain ends even when no new
        // one follows.
        generation = ++timerGeneration_;
        timerInterval_.reset();
        if (!accessTokenLifeTimeSeconds_)
            return;
        interval = refreshIntervalFor(*accessTokenLifeTimeSeconds_);
        timerInterval_ = interval;
    }
    scheduleTick(generation, interval);
}

void Token::scheduleTick(std::uint64_t generation, std::int64_t intervalSeconds) {
    // Long lifetimes must not overflow the clock: a year is plenty.
    const std::int64_t capped = std::min<std::int64_t>(intervalSeconds, 366LL * 24 * 3600);
    // The cap limits only this delay; the next tick gets the uncapped interval and caps it again.
    // The weak capture lets the token be destroyed while a tick is waiting.
    queue_->after(timings_.second * capped, [weak = weak_from_this(), generation, intervalSeconds] {
        auto self = weak.lock();
        if (!self)
            return;
        {
            MutexLock lock(self->mutex_);
            if (self->timerGeneration_ != generation)
                return;
        }
        // The next tick is queued before the request, so a refresh that gets no answer is tried
        // again one interval later. With an interval of 290, the tick at 290 s queues one for 580
        // s; if a reply at 291 s brings another 300 s lifetime, the new chain ticks at 581 s and
        // the one at 580 s is dropped by its generation.
        self->scheduleTick(generation, intervalSeconds);
        self->refresh();
    });
}

// Gathers what it needs under the lock, then checks, connects and sends without it. Every early
// exit hands the completion to failLater(), so a caller on the queue sees it run only after this
// method has returned.
void Token::refresh(Completion completion) {
    std::shared_ptr<TokenOwner> owner;
    std::optional<std::string> refreshToken;
    {
        MutexLock lock(mutex_);
        owner = owner_.lock();
        refreshToken = refreshToken_;
    }
    if (!owner || !refreshToken) {
        failLater({std::move(completion)});
        return;
    }
    const ServerInfo serverInfo = owner->tokenServerInfo();
    const bool secure = serverInfo.secure();
    // The refresh token is a credential: it travels in clear only where the user chose a plain
    // connection.
    if (!secure && !owner->tokenPlainChosenByUser()) {
        std::cout << "Token: no refresh over an unprotected connection" << std::endl;
        failLater({std::move(completion)});
        return;
    }
    auto connection = QLConnection::create(weak_from_this(), observers_);
    std::shared_ptr<QLConnection> previous;
    std::vector<Completion> abandoned;
    {
        MutexLock lock(mutex_);
        // Stored before connecting, because connectionSocketDidFail() recognises the current
        // connection by this pointer.
        previous = std::exchange(connection_, connection);
        // The earlier requests travelled on the connection closed below.
        for (auto& entry : handlers_)
            abandoned.push_back(std::move(entry.second));
        handlers_.clear();
    }
    if (previous) {
        // Without its delegate the old connection can no longer report its closing or a late
        // message here.
        previous->setDelegate({});
        previous->disconnect();
    }
    failLater(std::move(abandoned));
    const int port = serverInfo.port();
    // The range is checked before the cast, which would otherwise turn 70000 into port 4464.
    if (port < 0 || port > std::numeric_limits<std::uint16_t>::max() ||
        !connection->connect(serverInfo.host().value_or(std::string()), static_cast<std::uint16_t>(port),
                             secure, false, *queue_)) {
        failLater({std::move(completion)});
        return;
    }

    auto request = messagebuilder::makeRequest(MessageID::refreshToken);
    request->addField(PasswordField(FieldID::refreshToken, *refreshToken));
    setInt32(*request, FieldID::maxFieldIndex, MessageBuilder::kMaxFieldIndex);
    setString(*request, FieldID::protocolId, MessageBuilder::kProtocolId);
    setInt32(*request, FieldID::clientType, MessageBuilder::kClientType);
    // Only a request with a completion carries an id. A timer refresh goes without one, and its
    // reply just updates the tokens.
    if (completion) {
        const std::int32_t id = Api::nextRequestId();
        setInt32(*request, FieldID::requestId, id);
        // The completion is registered before the request is sent, so that even an immediate
        // answer finds it. The lock ends with this block, ahead of send().
        MutexLock lock(mutex_);
        handlers_[id] = std::move(completion);
    }
    connection->send(request);
}

void Token::connectionDidFailCoding(QLConnection&, const CodingError&) { reportParseError(); }

// The tokens and the timer stay as they are, so a lost connection does not end the logon and the
// next tick tries again.
void Token::connectionSocketDidFail(QLConnection& connection, std::error_code) {
    // The requests on this connection will get no answer.
    std::vector<Completion> pending;
    {
        MutexLock lock(mutex_);
        // A late failure of a replaced connection must not fail the requests waiting on its
        // successor.
        if (connection_.get() != &connection)
            return;
        for (auto& entry : handlers_)
            pending.push_back(std::move(entry.second));
        handlers_.clear();
    }
    for (auto& completion : pending) {
        if (completion)
            completion(RefreshOutcome::failed);
    }
}

void Token::connectionDidReceiveMessage(QLConnection&, std::shared_ptr<Message> message) {
    if (message)
        handleMessage(*message);
}

void Token::handleMessage(const Message& message) {
    const auto requestId = getInt32(message, FieldID::requestId);
    // Takes the completion out of the map and returns it to be run without the lock; once erased,
    // it cannot be run by a second reply or a socket failure. The result is empty when the message
    // has no id or an unknown one.
    auto takeHandler = [&]() -> Completion {
        if (!requestId)
            return {};
        MutexLock lock(mutex_);
        auto found = handlers_.find(*requestId);
        if (found == handlers_.end())
            return {};
        Completion handler = std::move(found->second);
        handlers_.erase(found);
        return handler;
    };
    const auto type = message.type();
    if (type == static_cast<std::int16_t>(rawValue(MessageID::refreshToken))) {
        auto reply = RefreshTokenMessageDecoder::decode(message);
        if (!reply)
            return;
        // Stored before the completion runs, so that it already reads the new tokens.
        update(reply->accessToken, reply->refreshToken, reply->accessTokenLifeTime,
               reply->refreshTokenLifeTime);
        if (auto handler = takeHandler())
            handler(RefreshOutcome::refreshed);
        return;
    }
    if (type == static_cast<std::int16_t>(rawValue(MessageID::businessReject))) {
        auto reject = RejectMessageDecoder::decode(message);
        std::shared_ptr<TokenOwner> owner;
        {
            MutexLock lock(mutex_);
            owner = owner_.lock();
        }
        if (owner) {
            {
                MutexLock lock(mutex_);
                // Stops the ticks before the owner is told, so that the refused token is not sent
                // again by the timer.
                ++timerGeneration_;
                timerInterval_.reset();
            }
            // An empty session has no logon left to end.
            if (owner->tokenSessionStatus() != SessionStatus::empty) {
                // A reject that cannot be decoded is reported like an invalidated token, with the
                // localized text; any other error code passes on the comment of the reject.
                const bool invalidated =
                    reject && reject->errorCode == KXEBusinessReject::REFRESH_TOKEN_INVALIDATE;
                owner->tokenEndsLogon(invalidated || !reject ? localized("br_access_token_invalidate")
                                                             : reject->comment);
            }
        }
        // Runs after the owner has been told, and also when the owner is gone.
        if (auto handler = takeHandler())
            handler(RefreshOutcome::refused);
    }
}

// The owner is locked into a strong pointer under the mutex and called after it, so it stays alive
// for the call and may use the token from there.
void Token::reportParseError() {
    std::shared_ptr<TokenOwner> owner;
    {
        MutexLock lock(mutex_);
        owner = owner_.lock();
    }
    if (owner)
        owner->tokenEndsLogon("Error while parse token message");
}

} // namespace quantelo
