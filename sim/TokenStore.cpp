#include "sim/TokenStore.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace quantelo::sim {

TokenStore::TokenStore(std::optional<int64_t> accessLifetime, std::optional<int64_t> refreshLifetime)
    : accessLifetime_(accessLifetime), refreshLifetime_(refreshLifetime) {}

std::string TokenStore::randomToken() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

bool TokenStore::valid(const Entry& entry) { return !entry.expires || Clock::now() < *entry.expires; }

TokenStore::Pair TokenStore::issue(const Grant& grant) {
    Pair pair{randomToken(), randomToken()};
    const auto now = Clock::now();
    auto until = [&](const std::optional<int64_t>& seconds) -> std::optional<Clock::time_point> {
        if (!seconds)
            return std::nullopt;
        return now + std::chrono::seconds(*seconds);
    };
    MutexLock lock(mutex_);
    accessTokens_[pair.accessToken] = Entry{grant, until(accessLifetime_), pair.refreshToken};
    refreshTokens_[pair.refreshToken] = Entry{grant, until(refreshLifetime_), pair.accessToken};
    return pair;
}

std::optional<TokenStore::Grant> TokenStore::access(const std::string& accessToken) const {
    MutexLock lock(mutex_);
    auto it = accessTokens_.find(accessToken);
    if (it == accessTokens_.end() || !valid(it->second))
        return std::nullopt;
    return it->second.grant;
}

std::optional<TokenStore::Pair> TokenStore::refresh(const std::string& refreshToken) {
    Grant grant;
    {
        MutexLock lock(mutex_);
        auto it = refreshTokens_.find(refreshToken);
        if (it == refreshTokens_.end() || !valid(it->second))
            return std::nullopt;
        grant = it->second.grant;
        accessTokens_.erase(it->second.partner);
        refreshTokens_.erase(it);
    }
    return issue(grant);
}

void TokenStore::expireAll() {
    MutexLock lock(mutex_);
    const auto past = Clock::now() - std::chrono::seconds(1);
    for (auto& [token, entry] : accessTokens_)
        entry.expires = past;
    for (auto& [token, entry] : refreshTokens_)
        entry.expires = past;
}

} // namespace quantelo::sim
