#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// A small persistent key-value store of the user's preferences, kept as one
// JSON file. Every change is written at once, atomically (a temporary file in
// the same folder, then a rename), so a crash never leaves a half-written file.
//
// Every UserDefaults object on one file shares one store: what one sets, the
// others read, and each write saves the whole shared state, so no object's
// keys are lost to another's write. Safe to use from several threads.
//
// Loading never fails:
//  - a missing file reads as empty;
//  - a file that cannot be read (no permission, a folder in its place, any
//    read error) is reported on stderr and left alone: the store works in
//    memory for this run and never writes over it;
//  - a file that is not a JSON object, or nests deeper than kMaxDepth, is set
//    aside as "<file>.damaged" ("<file>.damaged.2", ... when that name is
//    taken, so earlier copies are kept) and the store starts empty;
//  - temporary files that a crashed writer left next to the file are removed.
//
// A write that fails (a full disk, a file-size limit, a file that could not
// be read at the start) is reported on stderr and to the process's write
// failure handler, which the application installs to tell the user.
class UserDefaults {
public:
    // Arrays and objects nested deeper than this make a file damaged.
    static constexpr int kMaxDepth = 64;

    // The store of the given file, shared with every other object on it.
    explicit UserDefaults(const std::string& filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The process-wide store: $XDG_CONFIG_HOME/Quantelo/defaults.json.
    static UserDefaults& standard();
    static std::string standardPath();

    const std::string& path() const { return path_; }

    // Hears each failed write of any store: the file and the reason in the
    // system's words ("No space left on device"). Called on the writing
    // thread once the store is unlocked; none installed: stderr only.
    using WriteFailureHandler = std::function<void(const std::string& path, const std::string& reason)>;
    static void setWriteFailureHandler(WriteFailureHandler handler);
    // Hears each write of any store that went through, on the writing thread
    // once the store is unlocked: a file refused before is saved now.
    using WrittenHandler = std::function<void(const std::string& path)>;
    static void setWrittenHandler(WrittenHandler handler);
    // Writes the state of the store of the file again (its last write was
    // refused), as a change does; false when it is refused again, or when no
    // object of this process holds a store of that file any longer.
    static bool writeAgain(const std::string& filePath);

    // A missing key or a value of another type reads as false / nothing.
    bool boolForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<int64_t> integerForKey(const std::string& key) const;
    // Raw bytes (kept base64-encoded in the file).
    std::optional<std::string> dataForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // Each setter answers whether the file was written. The value is kept in
    // memory for this run either way, except that a key or text that is not
    // valid UTF-8 is refused: nothing changes and the answer is false.
    bool setBool(bool value, const std::string& key);
    bool setString(const std::string& value, const std::string& key);
    bool setInteger(int64_t value, const std::string& key);
    bool setData(const std::string& bytes, const std::string& key);
    bool removeObject(const std::string& key);

    class Store;

private:
    const std::string path_;
    std::shared_ptr<Store> store_;
};

} // namespace quantelo
