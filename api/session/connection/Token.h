#pragma once

#include "codec/transport/ConnectionObservers.h"
#include "codec/transport/QLConnectionDelegate.h"
#include "foundation/concurrency/Mutex.h"
#include "protocol/ServerInfo.h"
#include "session/connection/SessionStatus.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Message;
class QLConnection;
class SerialQueue;

// What a token needs of the server that owns it.
class TokenOwner {
public:
    virtual ~TokenOwner() = default;
    // The entry point's address list; refresh requests go to its current address.
    virtual ServerInfo tokenServerInfo() const = 0;
    // Whether that connection is a plain one the user chose (then the refresh
    // token may travel in clear on it).
    virtual bool tokenPlainChosenByUser() const = 0;
    virtual SessionStatus tokenSessionStatus() const = 0;
    // The server refused the refresh or its answer could not be read: the
    // session's logout handling with this reason (event wanted, disconnect).
    virtual void tokenEndsLogon(const std::string& reason) = 0;
};

// The timer scale of a token: how long one second of a token lifetime lasts.
// The product's second is a second; tests make it short.
struct TokenTimings {
    std::chrono::milliseconds second{1000};
};

// The access, refresh and external tokens of one logon. Keeps the access token
// fresh: a timer asks the entry point for new tokens 10 s before the access
// token expires (the whole lifetime when that is 10 s or less, never less than
// one second), and every successful refresh starts the timer again from the
// new lifetime. Refresh requests travel on a connection of the token's own.
//
// Thread-safe; the timer, the refresh connection and the completions run on
// "trade_queue".
class Token : public QLConnectionDelegate, public std::enable_shared_from_this<Token> {
public:
    // How a refresh request ended.
    enum class RefreshOutcome {
        // New tokens are stored.
        refreshed,
        // The server refused; the token has already ended the logon.
        refused,
        // No answer: the request could not be sent or its connection failed.
        failed,
    };
    using Completion = std::function<void(RefreshOutcome outcome)>;

    // The timer, the refresh connection and the completions run on `queue`
    // (the session's "trade_queue").
    // Its connection is made with the observers handed (the session's).
    static std::shared_ptr<Token> create(std::shared_ptr<SerialQueue> queue, TokenTimings timings = {},
                                         ConnectionObservers observers = {});
    ~Token() override;

    void setOwner(std::weak_ptr<TokenOwner> owner);

    std::optional<std::string> accessToken() const;
    std::optional<std::string> refreshToken() const;
    std::optional<std::string> externalToken() const;
    void setExternalToken(std::optional<std::string> token);
    std::optional<std::int64_t> accessTokenLifeTimeSeconds() const;
    std::optional<std::int64_t> refreshTokenLifeTimeSeconds() const;
    // Milliseconds since 1970 of the last store or clear; -1 before either.
    std::int64_t refreshTokenCreated() const;
    // The period of the running refresh timer in lifetime seconds; none when
    // no timer runs.
    std::optional<std::int64_t> refreshInterval() const;

    // Stores the four values as given and (re)starts the refresh timer.
    void update(std::optional<std::string> accessToken, std::optional<std::string> refreshToken,
                std::optional<std::int64_t> accessTokenLifeTime,
                std::optional<std::int64_t> refreshTokenLifeTime);
    // Forgets the access and refresh tokens and their lifetimes and stops the
    // timer; the external token stays.
    void clear();
    // Asks the entry point for new tokens. The completion, when given, runs
    // exactly once on "trade_queue": with the server's answer, or as failed as
    // soon as the request cannot be sent or its connection fails.
    void refresh(Completion completion = {});
    void startRefreshTimer();

    // The refresh interval for an access token lifetime, in lifetime seconds.
    static std::int64_t refreshIntervalFor(std::int64_t lifetimeSeconds);

    // QLConnectionDelegate
    void connectionDidFailCoding(QLConnection& connection, const CodingError& error) override;
    void connectionDidReceiveMessage(QLConnection& connection, std::shared_ptr<Message> message) override;
    void connectionSocketDidFail(QLConnection& connection, std::error_code error) override;
    std::string name() const override { return "Token"; }

    void handleMessage(const Message& message);
    void reportParseError();

private:
    Token(std::shared_ptr<SerialQueue> queue, TokenTimings timings, ConnectionObservers observers);
    void scheduleTick(std::uint64_t generation, std::int64_t intervalSeconds);
    // Runs the completions later on "trade_queue" as failed.
    void failLater(std::vector<Completion> completions) const;

    const std::shared_ptr<SerialQueue> queue_;
    const TokenTimings timings_;
    const ConnectionObservers observers_;
    mutable Mutex mutex_;
    std::weak_ptr<TokenOwner> owner_ GUARDED_BY(mutex_);
    std::optional<std::string> accessToken_ GUARDED_BY(mutex_);
    std::optional<std::string> refreshToken_ GUARDED_BY(mutex_);
    std::optional<std::string> externalToken_ GUARDED_BY(mutex_);
    std::optional<std::int64_t> accessTokenLifeTimeSeconds_ GUARDED_BY(mutex_);
    std::int64_t refreshTokenCreated_ GUARDED_BY(mutex_) = -1;
    std::optional<std::int64_t> refreshTokenLifeTimeSeconds_ GUARDED_BY(mutex_);
    // A new generation cancels the ticks of the earlier ones.
    std::uint64_t timerGeneration_ GUARDED_BY(mutex_) = 0;
    std::optional<std::int64_t> timerInterval_ GUARDED_BY(mutex_);
    std::shared_ptr<QLConnection> connection_ GUARDED_BY(mutex_);
    std::map<std::int32_t, Completion> handlers_ GUARDED_BY(mutex_);
};

} // namespace quantelo
