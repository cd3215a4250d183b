/*
 * Sets up the cache folder and sweeps old entries out of it. Construction creates the folder and
 * runs one sweep; later sweeps and the callbacks given to withIndexLock take the same mutex, so a
 * sweep cannot rewrite an index while such a callback is changing it. Disk errors are printed to
 * the console and not thrown.
 */
#include "history/cache/HistoryFilesSavingMaster.h"

#include "foundation/dates/DateUtils.h"
#include "history/cache/FilesMap.h"
#include "history/cache/HistoryFileNames.h"
#include "platform/XdgPaths.h"

#include <chrono>
#include <iostream>
#include <system_error>

namespace quantelo {

namespace {
std::int64_t systemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

std::shared_ptr<HistoryFilesSavingMaster> HistoryFilesSavingMaster::shared() {
    static const auto instance = std::make_shared<HistoryFilesSavingMaster>(
        std::filesystem::path(xdg::applicationSupportFolder()) / "History");
    return instance;
}

// The sweep in the body uses the seven-day period set here; setExpirationPeriod affects later
// sweeps. Members are built in declaration order, so the mutex is ready before that sweep locks
// it.
HistoryFilesSavingMaster::HistoryFilesSavingMaster(std::filesystem::path folder, Clock now)
    : folder_(std::move(folder)), now_(now ? std::move(now) : Clock(systemMilliseconds)),
      expirationPeriod_(7 * millisecondsInDay.load()) {
    std::error_code error;
    if (!std::filesystem::exists(folder_, error)) {
        std::filesystem::create_directories(folder_, error);
        if (error)
            std::cout << "Cannot copy file: " << error.message() << std::endl;
    }
    removeExpiredFiles();
}

std::string HistoryFilesSavingMaster::historyPath() const {
    auto path = folder_.string();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::int64_t HistoryFilesSavingMaster::expirationPeriod() const { return expirationPeriod_.load(); }

void HistoryFilesSavingMaster::setExpirationPeriod(std::int64_t period) { expirationPeriod_.store(period); }

void HistoryFilesSavingMaster::withIndexLock(const std::function<void()>& change) {
    MutexLock lock(indexMutex_);
    change();
}

void HistoryFilesSavingMaster::removeExpiredFiles() {
    MutexLock lock(indexMutex_);
    removeExpiredFilesLocked();
}

void HistoryFilesSavingMaster::removeExpiredFilesLocked() {
    std::error_code error;
    std::filesystem::directory_iterator listing(folder_, error);
    if (error) {
        std::cout << "can't check all history files" << std::endl;
        return;
    }
    // Paths are gathered first because the loop below deletes and creates files in the folder
    // being listed.
    std::vector<std::filesystem::path> indexes;
    for (const auto& entry : listing) {
        const auto name = entry.path().filename().string();
        if (name.size() > 4 && name.ends_with(".map") && isPlainFileName(name))
            indexes.push_back(entry.path());
    }
    // Read once, so all entries are judged against the same moment.
    const std::int64_t now = now_();
    const std::int64_t period = expirationPeriod();
    for (const auto& indexPath : indexes) {
        auto map = FilesMap::read(indexPath);
        // An index that cannot be decoded stays on disk, and so do its data files.
        if (!map)
            continue;
        bool removed = false;
        std::vector<FileDescription> kept;
        for (const auto& file : map->files) {
            // Overflow-safe form of now - lastUsed > period.
            const bool expired =
                file.lastUsed<now&& static_cast<std::uint64_t>(now) -
                              static_cast<std::uint64_t>(file.lastUsed)> static_cast<std::uint64_t>(period);
            if (!expired) {
                kept.push_back(file);
                continue;
            }
            if (isPlainFileName(file.fileName)) {
                // Removing a file that is already gone sets no error, so its entry is dropped as
                // well.
                std::filesystem::remove(folder_ / file.fileName, error);
                if (error) {
                    std::cout << "can't check all history files" << std::endl;
                    kept.push_back(file);
                    continue;
                }
            }
            // A name that would leave the folder is dropped from the index,
            // never deleted.
            removed = true;
        }
        // Also true for an index that listed no files to begin with.
        if (kept.empty()) {
            std::filesystem::remove(indexPath, error);
            if (error)
                std::cout << "can't check all history files" << std::endl;
        } else if (removed) {
            map->files = std::move(kept);
            map->write(indexPath);
        }
    }
}

} // namespace quantelo
