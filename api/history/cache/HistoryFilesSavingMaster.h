#pragma once

#include "foundation/concurrency/Mutex.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quantelo {

// Owner of the History folder: creates it, sweeps index entries unused for
// seven days, and serialises every change of an index file, so that series
// sharing one index (other aggregations of the same instrument, period and
// price kind) never lose each other's entries.
class HistoryFilesSavingMaster {
public:
    static constexpr std::int64_t currentProtocolVersion = 4;
    using Clock = std::function<std::int64_t()>;

    // The process-wide instance: "History" in the application's data folder.
    // Made (and swept) on first use.
    static std::shared_ptr<HistoryFilesSavingMaster> shared();

    // A master of `folder`, created when missing; runs the sweep. `now` gives
    // the present time in milliseconds since 1970 (the system clock without).
    explicit HistoryFilesSavingMaster(std::filesystem::path folder, Clock now = {});

    // The History folder; historyPath() ends in "/".
    const std::filesystem::path& folder() const { return folder_; }
    std::string historyPath() const;
    std::int64_t now() const { return now_(); }

    std::int64_t expirationPeriod() const;
    void setExpirationPeriod(std::int64_t period);

    // Deletes the expired entries of every index and their data files, and
    // index files left empty. Only plain names inside the folder are deleted;
    // an entry that cannot be deleted stays and the sweep goes on.
    void removeExpiredFiles();

    // Runs `change` while no other index change runs.
    void withIndexLock(const std::function<void()>& change) EXCLUDES(indexMutex_);

private:
    void removeExpiredFilesLocked() REQUIRES(indexMutex_);

    const std::filesystem::path folder_;
    const Clock now_;
    std::atomic<std::int64_t> expirationPeriod_;
    Mutex indexMutex_;
};

} // namespace quantelo
