/*
 * Keeps preferences in a JSON object in memory and rewrites the whole file after each change.
 * UserDefaults objects are thin fronts: the constructor asks a process-wide registry for the Store
 * of its file, getters run a small lambda under the store's mutex, and setters go through
 * Store::set or remove, then writeLocked, then told. Loading happens once, in the Store
 * constructor, and decides whether the file may be written at all. Handlers are called only after
 * the store's mutex is released, so they may use the same store again.
 */
#include "platform/UserDefaults.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/XdgPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

namespace quantelo {

namespace {

// Raw bytes are stored as an object with this one key, for example {"$data": "TWE="} for the two
// bytes "Ma". This keeps them apart from plain strings: stringForKey gives nothing for such a
// value, and dataForKey gives nothing for a plain string.
constexpr const char* kDataTag = "$data";

std::string base64Encode(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes. Five bytes need 4 * 2 + 1 = 9; the call returns 8, and the
    // resize drops the zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// Gives nothing for text whose length is not a multiple of four or that EVP_DecodeBlock rejects.
// "TWE=" decodes to 3 bytes, of which the one "=" takes off one, leaving the 2 real bytes.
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

// Loops because write may take only part of the bytes. On false, errno still holds the reason,
// which writeLocked reads straight after.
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

// Whether arrays and objects nest no deeper than `limit` in the JSON text
// (brackets inside strings do not count).
bool nestsWithin(const std::string& text, int limit) {
    // Runs before the parser, on raw text. With a limit of 2, "[[1]]" passes and "[[[" fails at
    // its third bracket. Unbalanced brackets are not judged here; the parser refuses them later.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The difference between missing and failed matters to load: a missing file may be created by the
// next write, while a failed read makes the store read-only.
enum class ReadOutcome { missing, read, failed };

// Reads the whole file without ever blocking on something that is not a
// regular file. `why` tells what failed.
ReadOutcome readWholeFile(const std::string& path, std::string& text, std::string& why) {
    // O_NONBLOCK keeps the open of a named pipe without a writer from hanging; the file type is
    // checked right after.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadOutcome::missing;
        }
        why = std::strerror(errno);
        return ReadOutcome::failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "a folder is in its place" : "not a regular file";
        ::close(fd);
        return ReadOutcome::failed;
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = std::strerror(errno);
            ::close(fd);
            return ReadOutcome::failed;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadOutcome::read;
}

// Moves the file to the first free name of "<file>.damaged", "<file>.damaged.2",
// ... without ever replacing an earlier copy.
bool setAside(const std::string& path, std::string& keptAs) {
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = path + ".damaged";
        if (n > 1) {
            candidate += "." + std::to_string(n);
        }
        // The kernel checks and renames in one step, so a name taken meanwhile gives EEXIST and
        // the loop tries the next number.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            keptAs = candidate;
            return true;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // A file system without the no-replace rename: look first.
        struct stat info {};
        // lstat does not follow links, so a symbolic link counts as a taken name even when its
        // target is gone.
        if (::lstat(candidate.c_str(), &info) == 0) {
            continue;
        }
        if (std::rename(path.c_str(), candidate.c_str()) == 0) {
            keptAs = candidate;
            return true;
        }
        return false;
    }
    return false;
}

// Removes "<file>.tmp.<pid>.<n>" files whose writer is no longer running (or
// is this process, which writes nothing while the store loads): a crash
// between writing and renaming leaves them behind.
void removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // For defaults.json the prefix is "defaults.json.tmp.", so "defaults.json.tmp.4312.0" yields
    // process 4312. This must match the name that writeLocked builds, or leftovers would no longer
    // be found.
    const std::string prefix = target.filename().string() + ".tmp.";
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    const pid_t self = ::getpid();
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return;
        }
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // Names without a positive number followed by a dot are not ours to remove. The check on
        // pid also matters to kill, which treats zero and negative numbers as process groups.
        if (end == name.c_str() + prefix.size() || *end != '.' || pid <= 0) {
            continue;
        }
        // Signal 0 only tests for the process. Failure with EPERM means that it runs under another
        // user, so only ESRCH counts as gone.
        const bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (gone || static_cast<pid_t>(pid) == self) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// Makes different spellings of one path give one key, so that they share a store:
// "conf/../defaults.json" and "defaults.json" meet here when conf is an ordinary folder.
// weakly_canonical also accepts a file that does not exist yet. On errors the key falls back on a
// less resolved form of the path.
std::string registryKey(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        return path;
    }
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().string() : canonical.string();
}

} // namespace

// The state of one file, shared by every UserDefaults object on it.
class UserDefaults::Store {
public:
    explicit Store(std::string path) : path_(std::move(path)) {
        // No other thread can hold this object yet; the lock meets the REQUIRES contract of load.
        MutexLock guard(mutex_);
        load();
    }

    // The reader runs with the mutex held, so its result must be a copy: a pointer or iterator
    // into values_ could be invalidated by the next change.
    template <typename Read>
    auto read(Read reader) const {
        MutexLock guard(mutex_);
        return reader(values_);
    }

    bool set(const std::string& key, nlohmann::json value) {
        // Text that JSON cannot hold (not UTF-8) is refused before it enters
        // the store: once in, it would fail every later save.
        try {
            // The probe holds the key as well as the value, since dump throws on bad UTF-8 in
            // either. It works on a copy and outside the lock.
            nlohmann::json probe = nlohmann::json::object();
            probe[key] = value;
            (void)probe.dump();
        } catch (const nlohmann::json::exception&) {
            std::fprintf(stderr, "UserDefaults: a key or text that is not UTF-8 was refused\n");
            return false;
        }
        std::optional<std::string> failure;
        {
            MutexLock guard(mutex_);
            // The value enters memory before the write and stays there when the write fails; a
            // later write of any key then saves it too.
            values_[key] = std::move(value);
            failure = writeLocked();
        }
        return told(failure);
    }

    bool remove(const std::string& key) {
        std::optional<std::string> failure;
        {
            MutexLock guard(mutex_);
            // Removing an absent key counts as success, with no write and no call to a handler.
            if (values_.erase(key) == 0) {
                return true;
            }
            failure = writeLocked();
        }
        return told(failure);
    }

    bool writeAgain() {
        std::optional<std::string> failure;
        {
            MutexLock guard(mutex_);
            failure = writeLocked();
        }
        return told(failure);
    }

private:
    void load() REQUIRES(mutex_);
    // Answers why the file was not written, or none when it was.
    std::optional<std::string> writeLocked() REQUIRES(mutex_);
    // Hands the outcome to the handlers; answers whether the write went well.
    bool told(const std::optional<std::string>& failure) const EXCLUDES(mutex_);

    const std::string path_;
    mutable Mutex mutex_;
    nlohmann::json values_ GUARDED_BY(mutex_) = nlohmann::json::object();
    // The file could not be read, or kept aside when damaged: it is never
    // written, so nothing the user had is lost.
    bool readOnly_ GUARDED_BY(mutex_) = false;
    // Why, as a write that it refuses tells it.
    std::string readOnlyWhy_ GUARDED_BY(mutex_);
};

// Leaves the store in one of three states: filled from the file, empty and writable (file missing
// or set aside), or empty and read-only. The constructor is its only caller.
void UserDefaults::Store::load() {
    removeStaleTemporaries(path_);
    std::string text;
    std::string why;
    switch (readWholeFile(path_, text, why)) {
    case ReadOutcome::missing: return;
    case ReadOutcome::failed:
        readOnly_ = true;
        readOnlyWhy_ = "it could not be read at the start (" + why + "); changes are kept for this run only";
        std::fprintf(stderr, "UserDefaults: cannot read %s (%s); changes are kept for this run only\n",
                     path_.c_str(), why.c_str());
        return;
    case ReadOutcome::read: break;
    }
    if (nestsWithin(text, kMaxDepth)) {
        // The last argument turns exceptions off: bad JSON comes back as a discarded value, which
        // is_object answers with false, so syntax errors and a valid non-object such as "[1]" take
        // the same path below.
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_object()) {
            values_ = std::move(parsed);
            return;
        }
    }
    // Keep a damaged file aside rather than overwrite it on the next change.
    std::string keptAs;
    if (setAside(path_, keptAs)) {
        std::fprintf(stderr, "UserDefaults: %s is not a JSON object of at most %d levels; kept as %s\n",
                     path_.c_str(), kMaxDepth, keptAs.c_str());
        return;
    }
    readOnly_ = true;
    readOnlyWhy_ = std::string("it is damaged and could not be set aside (") + std::strerror(errno) +
                   "); changes are kept for this run only";
    std::fprintf(stderr, "UserDefaults: %s %s\n", path_.c_str(), readOnlyWhy_.c_str());
}

// Writes the full text to a temporary file, flushes it and renames it over the target. Each
// failure returns a reason and leaves the earlier file in place.
std::optional<std::string> UserDefaults::Store::writeLocked() {
    if (readOnly_) {
        return readOnlyWhy_;
    }
    // Shared by all stores of the process, so that two writes do not pick the same temporary name;
    // the process id separates other processes.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path target(path_);
    std::error_code error;
    if (target.has_parent_path()) {
        // An error here is not examined: without the folder, the open below fails and reports why.
        std::filesystem::create_directories(target.parent_path(), error);
    }
    std::string text;
    try {
        // The text is built before any file is created, so a value that cannot be dumped leaves
        // nothing to clean up.
        text = values_.dump(2) + "\n";
    } catch (const nlohmann::json::exception& failure) {
        std::fprintf(stderr, "UserDefaults: cannot save %s: %s\n", path_.c_str(), failure.what());
        return std::string(failure.what());
    }
    std::string temporary = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    // Mode 0600 carries over through the rename, so the saved file is readable and writable by its
    // owner only.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string why = std::strerror(errno);
        std::fprintf(stderr, "UserDefaults: cannot write %s: %s\n", temporary.c_str(), why.c_str());
        return why;
    }
    // The first failure's reason: what comes after it may set errno anew.
    int failed = 0;
    // fsync comes before the rename so that the new name does not point at contents that have not
    // reached the disk.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        failed = errno;
    }
    // The descriptor is closed whatever happened before, but its error counts only if nothing
    // failed earlier.
    if (::close(fd) != 0 && failed == 0) {
        failed = errno;
    }
    if (failed == 0 && std::rename(temporary.c_str(), path_.c_str()) == 0) {
        return std::nullopt;
    }
    if (failed == 0) {
        failed = errno;
    }
    const std::string why = failed != 0 ? std::strerror(failed) : "the write was cut short";
    std::fprintf(stderr, "UserDefaults: cannot save %s: %s\n", path_.c_str(), why.c_str());
    ::unlink(temporary.c_str());
    return why;
}

namespace {

// One pair of handlers for the whole process, not one per store. An empty function means that
// nobody listens.
struct WriteFailureHandlerSlot {
    Mutex mutex;
    UserDefaults::WriteFailureHandler handler GUARDED_BY(mutex);
    UserDefaults::WrittenHandler written GUARDED_BY(mutex);
};

WriteFailureHandlerSlot& writeFailureHandler() {
    // Never destroyed: a store may write while the process ends.
    static auto* slot = new WriteFailureHandlerSlot;
    return *slot;
}

} // namespace

// Copies the handler under the slot's mutex and calls the copy without it, so a handler may itself
// install another. A handler that was just replaced can therefore still be running on another
// thread.
bool UserDefaults::Store::told(const std::optional<std::string>& failure) const {
    if (!failure) {
        UserDefaults::WrittenHandler written;
        {
            WriteFailureHandlerSlot& slot = writeFailureHandler();
            MutexLock lock(slot.mutex);
            written = slot.written;
        }
        if (written) {
            written(path_);
        }
        return true;
    }
    UserDefaults::WriteFailureHandler handler;
    {
        WriteFailureHandlerSlot& slot = writeFailureHandler();
        MutexLock lock(slot.mutex);
        handler = slot.handler;
    }
    if (handler) {
        handler(path_, *failure);
    }
    return false;
}

void UserDefaults::setWriteFailureHandler(WriteFailureHandler handler) {
    WriteFailureHandlerSlot& slot = writeFailureHandler();
    MutexLock lock(slot.mutex);
    slot.handler = std::move(handler);
}

void UserDefaults::setWrittenHandler(WrittenHandler handler) {
    WriteFailureHandlerSlot& slot = writeFailureHandler();
    MutexLock lock(slot.mutex);
    slot.written = std::move(handler);
}

namespace {

// One store per file for the whole process. Never destroyed: the standard
// store is a static whose destruction order is not ours to choose.
struct StoreRegistry {
    // Taken before a store's own mutex, as the Store constructor runs under it. Code that holds a
    // store's mutex must not ask for this one, or two threads could wait for each other.
    Mutex mutex;
    // Weak pointers let a store go with its last UserDefaults object; the next object on that file
    // loads it afresh.
    std::map<std::string, std::weak_ptr<UserDefaults::Store>> stores GUARDED_BY(mutex);
};

StoreRegistry& storeRegistry() {
    static StoreRegistry* registry = new StoreRegistry;
    return *registry;
}

std::shared_ptr<UserDefaults::Store> sharedStore(const std::string& path) {
    const std::string key = registryKey(path);
    StoreRegistry& registry = storeRegistry();
    MutexLock guard(registry.mutex);
    // Drops entries of stores that are gone, so the map does not grow with each file ever opened.
    for (auto it = registry.stores.begin(); it != registry.stores.end();) {
        it = it->second.expired() ? registry.stores.erase(it) : std::next(it);
    }
    std::weak_ptr<UserDefaults::Store>& slot = registry.stores[key];
    if (auto existing = slot.lock()) {
        return existing;
    }
    // Loaded under the registry's lock: a second object on the same file
    // waits for this load instead of reading the file on its own.
    auto store = std::make_shared<UserDefaults::Store>(path);
    slot = store;
    return store;
}

} // namespace

UserDefaults::UserDefaults(const std::string& filePath) : path_(filePath), store_(sharedStore(filePath)) {}

bool UserDefaults::writeAgain(const std::string& filePath) {
    // The shared pointer keeps the store alive during the write even if its last object goes away,
    // and the registry is unlocked first so that a slow disk does not hold up others.
    std::shared_ptr<Store> store;
    {
        StoreRegistry& registry = storeRegistry();
        MutexLock guard(registry.mutex);
        const auto found = registry.stores.find(registryKey(filePath));
        if (found != registry.stores.end()) {
            store = found->second.lock();
        }
    }
    return store && store->writeAgain();
}

UserDefaults::~UserDefaults() = default;

std::string UserDefaults::standardPath() { return xdg::configHome() + "/Quantelo/defaults.json"; }

UserDefaults& UserDefaults::standard() {
    // The path is worked out on the first call; later changes to the environment have no effect on
    // it.
    static UserDefaults instance(standardPath());
    return instance;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    return store_->read([&](const nlohmann::json& values) {
        auto found = values.find(key);
        return found != values.end() && found->is_boolean() && found->get<bool>();
    });
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    return store_->read([&](const nlohmann::json& values) -> std::optional<std::string> {
        auto found = values.find(key);
        if (found == values.end() || !found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    });
}

std::optional<int64_t> UserDefaults::integerForKey(const std::string& key) const {
    return store_->read([&](const nlohmann::json& values) -> std::optional<int64_t> {
        auto found = values.find(key);
        // A number written with a fraction, such as 5.0, is not an integer to the JSON library and
        // gives nothing.
        if (found == values.end() || !found->is_number_integer()) {
            return std::nullopt;
        }
        return found->get<int64_t>();
    });
}

std::optional<std::string> UserDefaults::dataForKey(const std::string& key) const {
    std::optional<std::string> encoded =
        store_->read([&](const nlohmann::json& values) -> std::optional<std::string> {
            auto found = values.find(key);
            if (found == values.end() || !found->is_object()) {
                return std::nullopt;
            }
            auto tagged = found->find(kDataTag);
            if (tagged == found->end() || !tagged->is_string()) {
                return std::nullopt;
            }
            return tagged->get<std::string>();
        });
    if (!encoded) {
        return std::nullopt;
    }
    // Decoding works on a copy, after the store is unlocked. Damaged base64 text reads as nothing,
    // like a missing key.
    return base64Decode(*encoded);
}

bool UserDefaults::hasKey(const std::string& key) const {
    // Looks at the key only, so it can be true where each typed getter gives nothing.
    return store_->read([&](const nlohmann::json& values) { return values.contains(key); });
}

bool UserDefaults::setBool(bool value, const std::string& key) { return store_->set(key, value); }

bool UserDefaults::setString(const std::string& value, const std::string& key) {
    return store_->set(key, value);
}

bool UserDefaults::setInteger(int64_t value, const std::string& key) { return store_->set(key, value); }

bool UserDefaults::setData(const std::string& bytes, const std::string& key) {
    // The inner pair starts with a string, so the library builds an object rather than an array.
    // Base64 is plain ASCII, so only the key can be refused as not UTF-8.
    return store_->set(key, nlohmann::json{{kDataTag, base64Encode(bytes)}});
}

bool UserDefaults::removeObject(const std::string& key) { return store_->remove(key); }

} // namespace quantelo
