#pragma once

#include "foundation/concurrency/Mutex.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace quantelo::sim {

// The access and refresh tokens the entry point has issued. Tokens are random
// (128 bits, hexadecimal) and valid until their lifetime has passed; a refresh
// replaces both tokens of the pair and retires the old ones. Thread-safe.
//
// With a file the store outlives the process: every change is written aside
// and swapped in, and a store made later with the same file and the same
// scope (the scenario it serves) takes the valid tokens up again, so that a
// restarted platform still knows the clients it logged on. The file holds the
// tokens' SHA-256 digests, never the tokens, and is readable by its owner
// only. A file of another scope, or one that cannot be read, is ignored.
class TokenStore {
public:
    using Clock = std::chrono::system_clock;

    struct Grant {
        std::string login;
        int32_t userId = 0;
    };

    struct Pair {
        std::string accessToken;
        std::string refreshToken;
    };

    struct Persistence {
        std::filesystem::path file;
        // Tokens of another scope are not taken up.
        std::string scope;
    };

    // Lifetimes in seconds; none: the token does not expire.
    TokenStore(std::optional<int64_t> accessLifetime, std::optional<int64_t> refreshLifetime,
               std::optional<Persistence> persistence = std::nullopt);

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
        std::string partner; // the digest of the other token of the pair
    };

    static std::string randomToken();
    static std::string digest(const std::string& token);
    static bool valid(const Entry& entry);
    Pair issueLocked(const Grant& grant) REQUIRES(mutex_);
    void load() REQUIRES(mutex_);
    void save() const REQUIRES(mutex_);

    const std::optional<int64_t> accessLifetime_;
    const std::optional<int64_t> refreshLifetime_;
    const std::optional<Persistence> persistence_;
    mutable Mutex mutex_;
    // Keyed by the tokens' digests.
    std::map<std::string, Entry> accessTokens_ GUARDED_BY(mutex_);
    std::map<std::string, Entry> refreshTokens_ GUARDED_BY(mutex_);
};

} // namespace quantelo::sim
