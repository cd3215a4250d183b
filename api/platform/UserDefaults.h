#pragma once

#include "foundation/concurrency/Mutex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quantelo {

// A small persistent key-value store of the user's preferences, kept as one
// JSON file. Every change is written at once, atomically (a temporary file in
// the same folder, then a rename), so a crash never leaves a half-written file.
// Safe to use from several threads: reads and writes of one store are
// serialised, and each write saves the whole current state.
class UserDefaults {
public:
    // A store over the given file; a missing file reads as empty.
    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The process-wide store: $XDG_CONFIG_HOME/Quantelo/defaults.json.
    static UserDefaults& standard();
    static std::string standardPath();

    const std::string& path() const { return path_; }

    // A missing key or a value of another type reads as false / nothing.
    bool boolForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<int64_t> integerForKey(const std::string& key) const;
    // Raw bytes (kept base64-encoded in the file).
    std::optional<std::string> dataForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // Each setter answers whether the file was written; the value is kept in
    // memory for this run either way.
    bool setBool(bool value, const std::string& key);
    bool setString(const std::string& value, const std::string& key);
    bool setInteger(int64_t value, const std::string& key);
    bool setData(const std::string& bytes, const std::string& key);
    bool removeObject(const std::string& key);

private:
    bool store(const std::string& key, nlohmann::json value);
    bool writeLocked() REQUIRES(mutex_);
    void load() REQUIRES(mutex_);

    const std::string path_;
    mutable Mutex mutex_;
    std::unique_ptr<nlohmann::json> values_ PT_GUARDED_BY(mutex_);
};

} // namespace quantelo
