/*
 * Issues, checks, renews and persists pairs of random tokens. Two maps keyed by digest hold the
 * live state, and the entries of a pair name each other as partner, so that a refresh can retire
 * both. Public methods take the mutex and the private load(), save() and issueLocked() expect it
 * held. The constructor loads the file once, and each change is saved before the lock is released.
 */
#include "sim/TokenStore.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace quantelo::sim {

namespace {

// The token file's JSON; the scenario reader's own is ordered.
using TokenJson = nlohmann::json;

// load() ignores a file with another version number, so a change to the layout written by save()
// needs a new number here.
constexpr int kFileVersion = 1;

// Two lowercase digits per byte, high half first: the byte 167 is 10 × 16 + 7 and gives "a7".
std::string hex(const unsigned char* bytes, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The file keeps expiry times in whole milliseconds; load() builds the time point back from the
// same count.
int64_t millisecondsOf(TokenStore::Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// write() may take only part of the text, so the loop goes on from the first unwritten byte. An
// interrupted call is tried again; any other error, or a call that writes nothing, ends it with
// false.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

TokenStore::TokenStore(std::optional<int64_t> accessLifetime, std::optional<int64_t> refreshLifetime,
                       std::optional<Persistence> persistence)
    : accessLifetime_(accessLifetime), refreshLifetime_(refreshLifetime),
      persistence_(std::move(persistence)) {
    // No other thread can reach the object yet, but load() is declared to require the mutex.
    MutexLock lock(mutex_);
    load();
}

std::string TokenStore::randomToken() {
    std::array<unsigned char, 16> bytes{};
    // Without random bytes no token is made: the exception leaves through issue() or refresh() to
    // their caller.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
    return hex(bytes.data(), bytes.size());
}

std::string TokenStore::digest(const std::string& token) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), out);
    return hex(out, sizeof out);
}

// The expiry moment itself no longer counts as valid, since the comparison is strict.
bool TokenStore::valid(const Entry& entry) { return !entry.expires || Clock::now() < *entry.expires; }

TokenStore::Pair TokenStore::issue(const Grant& grant) {
    MutexLock lock(mutex_);
    Pair pair = issueLocked(grant);
    save();
    return pair;
}

// Leaves saving to the caller, so that refresh() writes the file once, after the old pair is out
// and the new one is in.
TokenStore::Pair TokenStore::issueLocked(const Grant& grant) {
    Pair pair{randomToken(), randomToken()};
    // Both lifetimes count from this one moment; with 60 and 3600 seconds the refresh token
    // outlives the access token by exactly 3540 seconds.
    const auto now = Clock::now();
    auto until = [&](const std::optional<int64_t>& seconds) -> std::optional<Clock::time_point> {
        if (!seconds)
            return std::nullopt;
        return now + std::chrono::seconds(*seconds);
    };
    const std::string access = digest(pair.accessToken);
    const std::string refresh = digest(pair.refreshToken);
    accessTokens_[access] = Entry{grant, until(accessLifetime_), refresh};
    refreshTokens_[refresh] = Entry{grant, until(refreshLifetime_), access};
    return pair;
}

std::optional<TokenStore::Grant> TokenStore::access(const std::string& accessToken) const {
    MutexLock lock(mutex_);
    // The maps hold digests, so the token a client presents is hashed before the lookup. An
    // unknown token and an expired one give the same empty answer.
    auto it = accessTokens_.find(digest(accessToken));
    if (it == accessTokens_.end() || !valid(it->second))
        return std::nullopt;
    return it->second.grant;
}

std::optional<TokenStore::Pair> TokenStore::refresh(const std::string& refreshToken) {
    MutexLock lock(mutex_);
    auto it = refreshTokens_.find(digest(refreshToken));
    if (it == refreshTokens_.end() || !valid(it->second))
        return std::nullopt;
    // The grant is copied and the partner erased while the entry still exists; erasing it
    // invalidates both. A partner that is no longer in the map makes the first erase do nothing.
    const Grant grant = it->second.grant;
    accessTokens_.erase(it->second.partner);
    refreshTokens_.erase(it);
    Pair pair = issueLocked(grant);
    save();
    return pair;
}

void TokenStore::expireAll() {
    MutexLock lock(mutex_);
    // The entries stay in memory but fail valid(), and save() leaves such entries out, so the file
    // ends up with two empty lists.
    const auto past = Clock::now() - std::chrono::seconds(1);
    for (auto& [token, entry] : accessTokens_)
        entry.expires = past;
    for (auto& [token, entry] : refreshTokens_)
        entry.expires = past;
    save();
}

void TokenStore::load() {
    if (!persistence_)
        return;
    std::ifstream in(persistence_->file);
    // A file that does not open, as on a first start, leaves the store empty without a message.
    if (!in)
        return;
    try {
        const TokenJson root = TokenJson::parse(in);
        if (root.value("version", 0) != kFileVersion ||
            root.value("scope", std::string()) != persistence_->scope)
            return;
        auto read = [](const TokenJson& list, std::map<std::string, Entry>& into) {
            for (const TokenJson& item : list) {
                Entry entry;
                entry.grant.login = item.at("login").get<std::string>();
                entry.grant.userId = item.at("userId").get<int32_t>();
                entry.partner = item.at("partner").get<std::string>();
                if (item.contains("expires"))
                    entry.expires =
                        Clock::time_point(std::chrono::milliseconds(item.at("expires").get<int64_t>()));
                // Tokens that expired while no store was running are dropped here.
                if (valid(entry))
                    into[item.at("digest").get<std::string>()] = std::move(entry);
            }
        };
        // Both lists are read into local maps first, so an error in the second does not leave the
        // store with half of the file.
        std::map<std::string, Entry> access;
        std::map<std::string, Entry> refresh;
        read(root.at("access"), access);
        read(root.at("refresh"), refresh);
        accessTokens_ = std::move(access);
        refreshTokens_ = std::move(refresh);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quantelo-sim: the tokens of %s are not taken up: %s\n",
                     persistence_->file.c_str(), error.what());
    }
}

void TokenStore::save() const {
    if (!persistence_)
        return;
    auto list = [](const std::map<std::string, Entry>& entries) {
        TokenJson out = TokenJson::array();
        for (const auto& [key, entry] : entries) {
            if (!valid(entry))
                continue;
            TokenJson item{{"digest", key},
                           {"partner", entry.partner},
                           {"login", entry.grant.login},
                           {"userId", entry.grant.userId}};
            if (entry.expires)
                item["expires"] = millisecondsOf(*entry.expires);
            out.push_back(std::move(item));
        }
        return out;
    };
    const TokenJson root{{"version", kFileVersion},
                         {"scope", persistence_->scope},
                         {"access", list(accessTokens_)},
                         {"refresh", list(refreshTokens_)}};
    const std::string text = root.dump(1) + "\n";
    const std::string target = persistence_->file.string();
    const std::string temporary = target + ".tmp." + std::to_string(::getpid());
    // The text goes to a file next to the target, named with the process id, so the target keeps
    // its old content until the rename. The mode gives a newly created file to its owner alone.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "quantelo-sim: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
        return;
    }
    // The data is flushed to disk before the rename makes it the token file; otherwise a crash
    // could leave the new name on incomplete content.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close() stands first in the expression so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return;
    // A failed save is only reported: the tokens in memory stay in force for this process.
    std::fprintf(stderr, "quantelo-sim: cannot save the tokens to %s: %s\n", target.c_str(),
                 std::strerror(errno));
    ::unlink(temporary.c_str());
}

} // namespace quantelo::sim
