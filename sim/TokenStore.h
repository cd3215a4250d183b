#pragma once

#include "foundation/concurrency/Mutex.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quantelo::sim {

// The access and refresh tokens the entry point has issued. Tokens are random
// (128 bits, hexadecimal) and valid until their lifetime has passed; a refresh
// replaces both tokens of the pair and retires the old ones. Thread-safe.
class TokenStore {
public:
    using Clock = std::chrono::steady_clock;

    struct Grant {
        std::string login;
        int32_t userId = 0;
    };

    struct Pair {
        std::string accessToken;
        std::string refreshToken;
    };

    // Lifetimes in seconds; none: the token does not expire.
    TokenStore(std::optional<int64_t> accessLifetime, std::optional<int64_t> refreshLifetime);

    Pair issue(const Grant& grant);
    // The grant of a valid access token.
    std::optional<Grant> access(const std::string& accessToken) const;
    // A new pair for a valid refresh token; the old pair is retired.
    std::optional<Pair> refresh(const std::string& refreshToken);
    // Ends every token, so that the next check refuses it.
    void expireAll();

private:
    struct Entry {
        Grant grant;
        std::optional<Clock::time_point> expires;
        std::string partner; // the other token of the pair
    };

    static std::string randomToken();
    static bool valid(const Entry& entry);

    const std::optional<int64_t> accessLifetime_;
    const std::optional<int64_t> refreshLifetime_;
    mutable Mutex mutex_;
    std::map<std::string, Entry> accessTokens_ GUARDED_BY(mutex_);
    std::map<std::string, Entry> refreshTokens_ GUARDED_BY(mutex_);
};

} // namespace quantelo::sim
