#include "platform/JsonFileStore.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/BundleResources.h"
#include "platform/FileManager.h"
#include "platform/FileTroubles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quantelo {

bool jsonNestsWithin(const nlohmann::json& value, int limit) {
    if (!value.is_structured()) {
        return true;
    }
    if (limit < 1) {
        return false;
    }
    // Containers still to look into, each with its level.
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [container, level] = pending.back();
        pending.pop_back();
        for (const nlohmann::json& member : *container) {
            if (!member.is_structured()) {
                continue;
            }
            if (level + 1 > limit) {
                return false;
            }
            pending.emplace_back(&member, level + 1);
        }
    }
    return true;
}

namespace {

// Empties the containers below `value` (`levels` more of them at most), then
// `value`'s own.
void releaseMembers(nlohmann::json& value, int levels) noexcept {
    if (levels < 1) {
        return;
    }
    if (value.is_array()) {
        auto& members = value.get_ref<nlohmann::json::array_t&>();
        for (nlohmann::json& member : members) {
            if (member.is_structured()) {
                releaseMembers(member, levels - 1);
            }
        }
        members.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& [name, member] : members) {
            if (member.is_structured()) {
                releaseMembers(member, levels - 1);
            }
        }
        members.clear();
    }
}

} // namespace

void releaseJson(nlohmann::json& document) noexcept {
    releaseMembers(document, kMaxJsonDepth);
    document = nullptr;
}

std::optional<nlohmann::json> parseJsonText(std::string_view text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !jsonNestsWithin(parsed, kMaxJsonDepth)) {
        return std::nullopt;
    }
    return parsed;
}

namespace {

// Builds the document as the library's own reader does (a repeated name keeps
// its last value), refusing it as soon as it nests deeper than kMaxJsonDepth,
// and hands the values at one place to a taker as each is complete. Its events
// come from the library's parser (nlohmann::json::sax_parse).
class TakingDocumentBuilder {
public:
    TakingDocumentBuilder(std::span<const JsonPathStep> path, const JsonValueTaker& take)
        : path_(path), take_(take) {}

    nlohmann::json& document() { return document_; }

    bool null() { return scalar(nullptr); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(nlohmann::json::number_integer_t value) { return scalar(value); }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) { return scalar(value); }
    bool number_float(nlohmann::json::number_float_t value, const std::string& /*text*/) {
        return scalar(value);
    }
    bool string(std::string& value) { return scalar(value); }
    bool binary(nlohmann::json::binary_t& value) { return scalar(value); }

    bool start_object(std::size_t /*size*/) { return open(nlohmann::json::value_t::object); }
    bool start_array(std::size_t /*size*/) { return open(nlohmann::json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        nlohmann::json& object = *open_.back();
        slot_ = &object.get_ref<nlohmann::json::object_t&>()[name];
        if (taken_ == 0) {
            const std::size_t step = open_.size() - 1;
            memberOnPath_ = onPath_.back() && step < path_.size() && path_[step] && *path_[step] == name;
        }
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::json::exception& /*error*/) {
        return false;
    }

private:
    // Where the next value goes, and whether it lies on the path (`prefix`:
    // a container the path goes through; `whole`: the place itself).
    struct Place {
        bool prefix = false;
        bool whole = false;
    };

    Place placeOfNext() const {
        if (taken_ > 0) {
            return {};
        }
        const std::size_t level = open_.size();
        bool onPath = true;
        if (level > 0) {
            const nlohmann::json& parent = *open_.back();
            const std::size_t step = level - 1;
            onPath =
                parent.is_array() ? onPath_.back() && step < path_.size() && !path_[step] : memberOnPath_;
        }
        return {onPath && level < path_.size(), onPath && level == path_.size()};
    }

    // Puts a finished value in its place: the document, its parent array's
    // end, or the member its name made.
    template <class Value>
    nlohmann::json* put(Value&& value) {
        if (open_.empty()) {
            document_ = std::forward<Value>(value);
            return &document_;
        }
        nlohmann::json& parent = *open_.back();
        if (parent.is_array()) {
            auto& elements = parent.get_ref<nlohmann::json::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *slot_ = std::forward<Value>(value);
        return slot_;
    }

    template <class Value>
    bool scalar(Value&& value) {
        if (placeOfNext().whole) {
            put(take_(nlohmann::json(std::forward<Value>(value))));
        } else {
            put(std::forward<Value>(value));
        }
        return true;
    }

    bool open(nlohmann::json::value_t type) {
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            return false;
        }
        const Place place = placeOfNext();
        if (place.whole) {
            // Built apart, then handed over in one piece.
            taken_ = open_.size() + 1;
            takenSlot_ = slot_;
            taking_ = nlohmann::json(type);
            open_.push_back(&taking_);
            return true;
        }
        open_.push_back(put(nlohmann::json(type)));
        if (taken_ == 0) {
            onPath_.push_back(place.prefix);
        }
        return true;
    }

    bool close() {
        if (taken_ != 0 && open_.size() == taken_) {
            open_.pop_back();
            taken_ = 0;
            slot_ = takenSlot_;
            put(take_(std::move(taking_)));
            taking_ = nullptr;
            return true;
        }
        open_.pop_back();
        if (taken_ == 0) {
            onPath_.pop_back();
        }
        return true;
    }

    std::span<const JsonPathStep> path_;
    const JsonValueTaker& take_;
    nlohmann::json document_;
    std::vector<nlohmann::json*> open_; // the containers being read, outermost first
    std::vector<bool> onPath_;          // of those outside a taken value: on the path
    nlohmann::json* slot_ = nullptr;    // the member the last name made
    bool memberOnPath_ = false;         // whether that member lies on the path
    std::size_t taken_ = 0;             // the level of the value being built apart; 0: none
    nlohmann::json* takenSlot_ = nullptr;
    nlohmann::json taking_;
};

} // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::span<const JsonPathStep> path,
                                            const JsonValueTaker& take) {
    TakingDocumentBuilder builder(path, take);
    if (!nlohmann::json::sax_parse(text, &builder)) {
        return std::nullopt;
    }
    return std::move(builder.document());
}

std::string jsonFilePath(const std::string& directory, const std::string& name) {
    const bool separated = !directory.empty() && directory.back() == '/';
    return directory + (separated ? "" : "/") + name + ".json";
}

FileContent readFileContent(const std::string& path) {
    FileContent out;
    if (path.empty()) {
        return out;
    }
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            out.data = bytes.toStdString();
            return out;
        }
    }
    out.error = file.errorString().toStdString();
    // Only "nothing there" is missing; anything else at the path (a file
    // without permission, a folder, a disk error) is the user's and stays.
    struct stat info {};
    out.unreadable = ::stat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
    return out;
}

std::optional<std::string> readFileData(const std::string& path) { return readFileContent(path).data; }

namespace {

// Paths this process keeps a note of, from any thread.
struct PathSet {
    Mutex mutex;
    std::set<std::string> paths GUARDED_BY(mutex);
};

// The files this process could neither read nor move aside.
PathSet& heldFiles() {
    static PathSet held;
    return held;
}

} // namespace

void holdUnreadableFile(const std::string& path) {
    PathSet& held = heldFiles();
    MutexLock lock(held.mutex);
    held.paths.insert(path);
}

bool isHeldUnreadable(const std::string& path) {
    PathSet& held = heldFiles();
    MutexLock lock(held.mutex);
    return held.paths.contains(path);
}

std::string setUnreadableFileAside(const std::string& path, const std::string& error, bool toldElsewhere) {
    std::string kept = keepFileAside(path);
    if (kept.empty()) {
        holdUnreadableFile(path);
        reportUnreadableFile(path, error + "; it stays where it is and is not saved over", toldElsewhere);
    } else {
        reportUnreadableFile(path, error + "; it is kept as " + kept, toldElsewhere);
    }
    return kept;
}

bool writeJsonFile(const std::string& data, const std::string& directory, const std::string& name) {
    if (writeJsonFileInPieces(directory, name, [&data](const auto& sink) { sink(data); })) {
        return true;
    }
    // The text the disk refused is kept: the quit's "Try again" writes it.
    keepForAnotherTry(jsonFilePath(directory, name),
                      [data, directory, name] { return writeJsonFile(data, directory, name); });
    return false;
}

namespace {

// The file a save replaces: `path`, or what its chain of links leads to (a
// link is written through, not replaced), unless the chain does not end
// within a few links (a loop), when the link itself is replaced.
std::string saveTarget(const std::string& path) {
    std::filesystem::path target(path);
    std::error_code error;
    for (int links = 0; links < 128; ++links) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
            return target.string();
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return path;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return path;
}

// One save of a file: its text goes into a file of its own beside the target
// ("<file>.json." and six letters or digits, which removeStaleSaveFiles
// knows), which takes the target's place whole once every piece was written
// and the disk has it. Each failing call of the system keeps its own reason
// (the text of its errno), the one the error log and the user are told.
// Anything left undone removes the file aside; the target stays as it was.
class SaveFile {
public:
    explicit SaveFile(std::string path) : path_(std::move(path)), target_(saveTarget(path_)) {}
    ~SaveFile() { discard(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool open() {
        struct stat existing {};
        const bool exists = ::stat(target_.c_str(), &existing) == 0;
        if (exists && ::access(target_.c_str(), W_OK) != 0) {
            return fail("the file cannot be written");
        }
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device random;
        for (int attempt = 0; attempt < 100 && file_ < 0; ++attempt) {
            std::string name = target_ + ".";
            for (int i = 0; i < 6; ++i) {
                name += kLetters[random() % (sizeof kLetters - 1)];
            }
            file_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (file_ >= 0) {
                aside_ = std::move(name);
            } else if (errno != EEXIST) {
                return fail();
            }
        }
        if (file_ < 0) {
            return fail();
        }
        // The file keeps its permissions; a new one takes the process's.
        if (exists && ::fchmod(file_, existing.st_mode & 07777) != 0) {
            return fail();
        }
        return true;
    }

    // Takes a piece; false once the file takes no more.
    bool write(std::string_view piece) {
        if (!reason_.empty()) {
            return false;
        }
        if (buffer_.size() + piece.size() > kBuffer) {
            if (!flush()) {
                return false;
            }
            if (piece.size() >= kBuffer) {
                return writeAll(piece);
            }
        }
        buffer_.append(piece);
        return true;
    }

    // The text in place of the target.
    bool commit() {
        if (!reason_.empty() || !flush()) {
            return false;
        }
        // A file that cannot be synced (EINVAL, EROFS: the manual's two words
        // for it) or a file system that keeps no sync of its own (ENOTSUP)
        // has the text once it is written; a failing disk (EIO, ENOSPC) fails
        // the save.
        if (::fdatasync(file_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
            return fail();
        }
        const int file = std::exchange(file_, -1);
        if (::close(file) != 0) {
            return fail();
        }
        if (::rename(aside_.c_str(), target_.c_str()) != 0) {
            return fail();
        }
        aside_.clear();
        return true;
    }

    // Why the save failed: the system's words.
    const std::string& reason() const { return reason_; }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    bool flush() {
        const bool written = writeAll(buffer_);
        buffer_.clear();
        return written;
    }

    bool writeAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(file_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fail();
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // Keeps the reason of the call that failed (errno unless given).
    bool fail(const char* reason = nullptr) {
        const int error = errno;
        if (reason_.empty()) {
            reason_ = reason != nullptr ? std::string(reason) : std::generic_category().message(error);
        }
        return false;
    }

    void discard() {
        if (file_ >= 0) {
            ::close(std::exchange(file_, -1));
        }
        if (!aside_.empty()) {
            ::unlink(aside_.c_str());
            aside_.clear();
        }
    }

    std::string path_;
    std::string target_;
    std::string aside_;
    int file_ = -1;
    std::string buffer_;
    std::string reason_;
};

} // namespace

bool writeJsonFileInPieces(
    const std::string& directory, const std::string& name,
    const std::function<void(const std::function<bool(std::string_view)>& sink)>& write) {
    if (directory.empty()) {
        return false;
    }
    const std::string path = jsonFilePath(directory, name);
    if (isHeldUnreadable(path)) {
        std::fprintf(stderr, "Not saved: %s could not be read and is kept as it was\n", path.c_str());
        return false;
    }
    FileManager::createDirectory(directory);
    SaveFile file(path);
    if (!file.open()) {
        reportSaveFailure(path, file.reason());
        return false;
    }
    bool taken = true;
    const auto sink = [&file, &taken](std::string_view piece) {
        taken = taken && file.write(piece);
        return taken;
    };
    // An exception leaves the file aside to the save file's end: removed.
    write(sink);
    if (!taken || !file.commit()) {
        reportSaveFailure(path, file.reason());
        return false;
    }
    reportSaved(path);
    return true;
}

void removeStaleSaveFiles(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const QFileInfo file(QString::fromStdString(path));
    const QString prefix = file.fileName() + QLatin1Char('.');
    QDir folder = file.dir();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QStringView tail = QStringView(name).mid(prefix.size());
        const bool saveName = std::all_of(
            tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber()); });
        if (saveName && tail.size() == 6) {
            folder.remove(name);
        }
    }
}

std::string keptAsideName(const std::string& path, int copy) {
    return copy <= 1 ? path + ".bad" : path + "." + std::to_string(copy) + ".bad";
}

std::string keepAside(const std::string& path, const std::function<bool(const std::string& to)>& place) {
    std::error_code error;
    // A link is there whatever it leads to (nowhere, or round in a loop).
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return {};
    }
    // `place` never replaces what is at its name, so two processes keeping
    // copies at once take two names.
    constexpr int kMostCopies = 10000;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::string to = keptAsideName(path, copy);
        if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
            continue;
        }
        if (place(to)) {
            return to;
        }
        // Taken meanwhile: the next name. Failed otherwise (the file went,
        // the folder cannot be written): no later name would do better.
        if (!std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
            return {};
        }
    }
    return {};
}

std::string keepFileAside(const std::string& path) {
    return keepAside(path, [&path](const std::string& to) {
        // Never over what is at `to`; a link moves itself, whatever it leads to.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // A file system without that rename: a second name (refused where
        // one is), then the first one goes; a folder has no second name.
        if (::link(path.c_str(), to.c_str()) == 0) {
            ::unlink(path.c_str());
            return true;
        }
        // QFile::rename never replaces an existing file.
        return QFile::rename(QString::fromStdString(path), QString::fromStdString(to));
    });
}

bool keepJsonFileAside(const std::string& path) {
    const std::string kept = keepFileAside(path);
    if (kept.empty()) {
        return false;
    }
    std::printf("The unreadable file is kept as %s\n", kept.c_str());
    std::fflush(stdout);
    return true;
}

namespace {

// What a file or a folder holds, as far as a copy goes: each file's relative
// name, size, change time and inode.
std::string asideStamp(const std::string& path) {
    std::string stamp;
    const auto add = [&stamp](const std::string& name, const std::string& file) {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0) {
            stamp += name + '\n' + std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) +
                     '.' + std::to_string(info.st_mtim.tv_nsec) + ' ' + std::to_string(info.st_ino) + '\n';
        }
    };
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        add({}, path);
        return stamp;
    }
    std::vector<std::string> files;
    for (std::filesystem::recursive_directory_iterator entry(path, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) {
            files.push_back(entry->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        add(file.substr(path.size()), file);
    }
    return stamp;
}

// The copies this process kept of files and folders that stay in place, by
// path: what the original held then, and the copy's name.
struct CopiesAside {
    Mutex mutex;
    std::map<std::string, std::pair<std::string, std::string>> copies GUARDED_BY(mutex);
};

CopiesAside& copiesAside() {
    static CopiesAside copies;
    return copies;
}

// keepAside for a copy: a file or folder read again as it was when this
// process last copied it (a workspace loaded twice in a run) is not copied
// again, the copy it has is answered. `what` names it on the console.
std::string copyAsideOnce(const std::string& path, const char* what,
                          const std::function<bool(const std::string& to)>& place) {
    if (path.empty()) {
        return {};
    }
    const std::string stamp = asideStamp(path);
    CopiesAside& copies = copiesAside();
    {
        MutexLock lock(copies.mutex);
        if (const auto found = copies.copies.find(path);
            found != copies.copies.end() && found->second.first == stamp && !stamp.empty()) {
            std::error_code error;
            if (std::filesystem::exists(found->second.second, error)) {
                return found->second.second;
            }
        }
    }
    const std::string kept = keepAside(path, place);
    if (!kept.empty()) {
        std::printf("A copy of the %s is kept as %s\n", what, kept.c_str());
        std::fflush(stdout);
        MutexLock lock(copies.mutex);
        copies.copies[path] = {stamp, kept};
    }
    return kept;
}

} // namespace

std::string copyJsonFileAside(const std::string& path) {
    return copyAsideOnce(path, "file", [&path](const std::string& to) {
        // QFile::copy never replaces an existing file either.
        return QFile::copy(QString::fromStdString(path), QString::fromStdString(to));
    });
}

std::string copyFolderAside(const std::string& path) {
    return copyAsideOnce(path, "folder", [&path](const std::string& to) {
        std::error_code error;
        // Making the folder claims its name: it fails when the name is taken.
        if (!std::filesystem::create_directory(to, error) || error) {
            return false;
        }
        std::filesystem::copy(path, to, std::filesystem::copy_options::recursive, error);
        if (error) {
            std::printf("Cannot copy file: %s\n", error.message().c_str());
            std::error_code ignored;
            std::filesystem::remove_all(to, ignored);
            return false;
        }
        return true;
    });
}

namespace {

// The files whose left-over save files this process has removed.
PathSet& sweptFiles() {
    static PathSet swept;
    return swept;
}

} // namespace

namespace json_store_detail {

RawRead readJson(const std::string& path, const std::string& directory, const std::string& name) {
    RawRead out;
    out.path = path.empty() ? (directory.empty() ? std::string{} : jsonFilePath(directory, name)) : path;
    if (!out.path.empty()) {
        // Once a process: afterwards this process's own saves are the only ones.
        PathSet& swept = sweptFiles();
        MutexLock lock(swept.mutex);
        if (swept.paths.insert(out.path).second) {
            removeStaleSaveFiles(out.path);
        }
    }
    FileContent content = readFileContent(out.path);
    if (content.unreadable) {
        // Taken as missing, once set aside: neither this read nor a save
        // takes what it holds away from the user.
        if (!isHeldUnreadable(out.path)) {
            setUnreadableFileAside(out.path, content.error);
        }
        out.unreadable = true;
    }
    std::optional<std::string> data = std::move(content.data);
    if (!data) {
        out.path = bundleResourcePath(name, "json");
        out.fromBundle = true;
        data = readFileData(out.path);
        if (!data) {
            out.path.clear();
            return out;
        }
    }
    std::optional<nlohmann::json> parsed = parseJsonText(*data);
    if (!parsed) {
        out.state = JsonFileState::undecodable;
        return out;
    }
    out.json = std::move(parsed);
    out.state = JsonFileState::loaded;
    return out;
}

void printDecodeFailure(const std::string& typeText, const std::string& path) {
    std::printf("value %s\n### DECODE FAILED 🤬 %s\n", typeText.c_str(), path.c_str());
    std::fflush(stdout);
}

void printSaveFailure() {
    std::printf("### Save failed\n");
    std::fflush(stdout);
}

} // namespace json_store_detail

} // namespace quantelo
