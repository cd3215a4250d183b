#include "platform/UserDefaults.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/XdgPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace quantelo {

namespace {

constexpr const char* kDataTag = "$data";

std::string base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out(3 * (text.size() / 4) + 1, '\0');
    int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    std::size_t size = static_cast<std::size_t>(written);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (!text.empty() && text.back() == '=') {
        --size;
        if (text.size() >= 2 && text[text.size() - 2] == '=') {
            --size;
        }
    }
    out.resize(size);
    return out;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

UserDefaults::UserDefaults(std::string filePath)
    : path_(std::move(filePath)), values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    MutexLock guard(mutex_);
    load();
}

UserDefaults::~UserDefaults() = default;

std::string UserDefaults::standardPath() { return xdg::configHome() + "/Quantelo/defaults.json"; }

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance(standardPath());
    return instance;
}

void UserDefaults::load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object()) {
        *values_ = std::move(parsed);
        return;
    }
    // Keep a damaged file aside rather than overwrite it on the next change.
    std::error_code ignored;
    std::filesystem::rename(path_, path_ + ".damaged", ignored);
    std::fprintf(stderr, "UserDefaults: %s is not a JSON object; kept as %s.damaged\n", path_.c_str(),
                 path_.c_str());
}

bool UserDefaults::boolForKey(const std::string& key) const {
    MutexLock guard(mutex_);
    auto found = values_->find(key);
    return found != values_->end() && found->is_boolean() && found->get<bool>();
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    MutexLock guard(mutex_);
    auto found = values_->find(key);
    if (found == values_->end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<int64_t> UserDefaults::integerForKey(const std::string& key) const {
    MutexLock guard(mutex_);
    auto found = values_->find(key);
    if (found == values_->end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<int64_t>();
}

std::optional<std::string> UserDefaults::dataForKey(const std::string& key) const {
    MutexLock guard(mutex_);
    auto found = values_->find(key);
    if (found == values_->end() || !found->is_object()) {
        return std::nullopt;
    }
    auto encoded = found->find(kDataTag);
    if (encoded == found->end() || !encoded->is_string()) {
        return std::nullopt;
    }
    return base64Decode(encoded->get<std::string>());
}

bool UserDefaults::hasKey(const std::string& key) const {
    MutexLock guard(mutex_);
    return values_->contains(key);
}

bool UserDefaults::setBool(bool value, const std::string& key) { return store(key, value); }

bool UserDefaults::setString(const std::string& value, const std::string& key) { return store(key, value); }

bool UserDefaults::setInteger(int64_t value, const std::string& key) { return store(key, value); }

bool UserDefaults::setData(const std::string& bytes, const std::string& key) {
    return store(key, nlohmann::json{{kDataTag, base64Encode(bytes)}});
}

bool UserDefaults::removeObject(const std::string& key) {
    MutexLock guard(mutex_);
    if (values_->erase(key) == 0) {
        return true;
    }
    return writeLocked();
}

bool UserDefaults::store(const std::string& key, nlohmann::json value) {
    MutexLock guard(mutex_);
    (*values_)[key] = std::move(value);
    return writeLocked();
}

bool UserDefaults::writeLocked() {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path target(path_);
    std::error_code error;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), error);
    }
    std::string temporary = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    std::string text = values_->dump(2) + "\n";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "UserDefaults: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path_.c_str()) == 0) {
        return true;
    }
    std::fprintf(stderr, "UserDefaults: cannot save %s: %s\n", path_.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
}

} // namespace quantelo
