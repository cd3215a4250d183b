/*
 * Keeps one mutex-guarded record of the listener, the reports waiting for one and the files still
 * unsaved. A failed save goes to the unsaved list, then to the calling thread's capture, the error
 * log and the listener; a later good save takes the file off the list. Handing over the waiting
 * reports leaves the unsaved list as it was. Listeners and write-again functions are copied out
 * and called unlocked, since they may come back into these functions.
 */
#include "platform/FileTroubles.h"

#include "foundation/concurrency/Mutex.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// Reports kept past this many while no listener is installed are dropped:
// the error log still has them.
constexpr std::size_t kMostWaitingReports = 64;

struct Troubles {
    Mutex mutex;
    FileTroubleReasonListener listener GUARDED_BY(mutex);
    struct Waiting {
        FileTrouble trouble;
        std::string path;
        std::string reason;
    };
    std::vector<Waiting> waiting GUARDED_BY(mutex);
    // The files whose last save was refused, oldest refusal first.
    struct Unsaved {
        SaveFailure failure;
        std::function<bool()> writeAgain;
    };
    std::vector<Unsaved> unsaved GUARDED_BY(mutex);
};

Troubles& troubles() {
    static Troubles shared;
    return shared;
}

// Files past this many unsaved at once are named in the error log only.
constexpr std::size_t kMostUnsavedFiles = 1024;

// A file already listed keeps its place and takes the new reason, but loses its way to write
// again, which belongs to the earlier refusal. A store therefore calls keepForAnotherTry after the
// failure is reported, not before.
void noteUnsaved(const std::string& path, const std::string& reason) {
    Troubles& shared = troubles();
    MutexLock lock(shared.mutex);
    for (Troubles::Unsaved& each : shared.unsaved) {
        if (each.failure.path == path) {
            each.failure.reason = reason;
            each.writeAgain = nullptr;
            return;
        }
    }
    if (shared.unsaved.size() < kMostUnsavedFiles) {
        shared.unsaved.push_back({SaveFailure{path, reason}, nullptr});
    }
}

// Takes off the list the unsaved files that `written` says were written.
void noteWritten(const std::function<bool(const std::string& path)>& written) {
    std::vector<Troubles::Unsaved> gone;
    {
        Troubles& shared = troubles();
        MutexLock lock(shared.mutex);
        // Stable, so the files that stay keep the order of their first refusal: a, b, c with b
        // written leaves a, c.
        auto kept = std::stable_partition(
            shared.unsaved.begin(), shared.unsaved.end(),
            [&written](const Troubles::Unsaved& each) { return !written(each.failure.path); });
        std::move(kept, shared.unsaved.end(), std::back_inserter(gone));
        shared.unsaved.erase(kept, shared.unsaved.end());
    }
    // What the ways to write again hold goes outside the lock.
}

void report(FileTrouble trouble, const char* what, const std::string& path, const std::string& reason,
            bool toldElsewhere = false) {
    std::fprintf(stderr, "### %s: %s: %s\n", what, path.c_str(), reason.c_str());
    std::fflush(stderr);
    if (toldElsewhere) {
        return;
    }
    FileTroubleReasonListener listener;
    {
        Troubles& shared = troubles();
        MutexLock lock(shared.mutex);
        if (!shared.listener) {
            if (shared.waiting.size() < kMostWaitingReports) {
                shared.waiting.push_back({trouble, path, reason});
            }
            return;
        }
        // Copied under the lock, so another thread may replace the listener while this call runs;
        // the replaced one can still receive this report.
        listener = shared.listener;
    }
    listener(trouble, path, reason);
}

} // namespace

namespace {

// One per thread, so a capture hears nothing of saves that fail on other threads.
thread_local SaveFailureCapture* currentCapture = nullptr;

} // namespace

// Each capture remembers the one it covers and the destructor puts that back, so captures must end
// on their own thread in reverse order of creation.
SaveFailureCapture::SaveFailureCapture(bool tellsItself)
    : tellsItself_(tellsItself), outer_(std::exchange(currentCapture, this)) {}

SaveFailureCapture::~SaveFailureCapture() { currentCapture = outer_; }

void reportSaveFailure(const std::string& path, const std::string& reason) {
    noteUnsaved(path, reason);
    SaveFailureCapture* capture = currentCapture;
    if (capture != nullptr && !capture->first_) {
        capture->first_ = SaveFailure{path, reason};
    }
    // A report the capture's owner tells itself is logged but neither handed to the listener nor
    // kept waiting for one.
    report(FileTrouble::notSaved, "Save failed", path, reason, capture != nullptr && capture->tellsItself_);
}

void reportSaved(const std::string& path) {
    noteWritten([&path](const std::string& unsaved) { return unsaved == path; });
}

void reportFolderSaved(const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    // The closing slash keeps neighbours apart: for /d/Work, both /d/Work and /d/Work/a match,
    // while /d/Workspace/a does not.
    const std::string within = folder.back() == '/' ? folder : folder + "/";
    const std::string whole = within.substr(0, within.size() - 1);
    noteWritten([&within, &whole](const std::string& unsaved) {
        return unsaved == whole || unsaved.starts_with(within);
    });
}

std::vector<SaveFailure> unsavedFiles() {
    Troubles& shared = troubles();
    MutexLock lock(shared.mutex);
    std::vector<SaveFailure> files;
    files.reserve(shared.unsaved.size());
    for (const Troubles::Unsaved& each : shared.unsaved) {
        files.push_back(each.failure);
    }
    return files;
}

void keepForAnotherTry(const std::string& path, std::function<bool()> writeAgain) {
    Troubles& shared = troubles();
    MutexLock lock(shared.mutex);
    for (Troubles::Unsaved& each : shared.unsaved) {
        if (each.failure.path == path) {
            each.writeAgain = std::move(writeAgain);
            return;
        }
    }
}

void writeUnsavedFilesAgain() {
    // A copy, because the writes may change the list while the loop below runs.
    std::vector<std::pair<std::string, std::function<bool()>>> ways;
    {
        Troubles& shared = troubles();
        MutexLock lock(shared.mutex);
        for (const Troubles::Unsaved& each : shared.unsaved) {
            if (each.writeAgain) {
                ways.emplace_back(each.failure.path, each.writeAgain);
            }
        }
    }
    // Unlocked: a write reports its outcome, which takes the lock.
    for (const auto& [path, writeAgain] : ways) {
        // A false answer leaves the file listed. If the writer reported the refusal, its way to
        // write again is gone until keepForAnotherTry gives a new one.
        if (writeAgain()) {
            reportSaved(path);
        }
    }
}

void forgetUnsavedFiles() {
    noteWritten([](const std::string&) { return true; });
}

void reportUnreadableFile(const std::string& path, const std::string& reason, bool toldElsewhere) {
    report(FileTrouble::notRead, "Cannot read", path, reason, toldElsewhere);
}

void setFileTroubleReasonListener(FileTroubleReasonListener listener) {
    std::vector<Troubles::Waiting> waiting;
    {
        Troubles& shared = troubles();
        MutexLock lock(shared.mutex);
        shared.listener = listener;
        // Swapped out under the lock, so each waiting report is handed over once. With an empty
        // listener they stay, and later reports join them.
        if (listener) {
            waiting.swap(shared.waiting);
        }
    }
    for (const Troubles::Waiting& report : waiting) {
        listener(report.trouble, report.path, report.reason);
    }
}

void setFileTroubleListener(FileTroubleListener listener) {
    // Emptiness has to be passed on as such: wrapped in the lambda below, an empty listener would
    // count as installed and reports would no longer wait.
    if (!listener) {
        setFileTroubleReasonListener(nullptr);
        return;
    }
    setFileTroubleReasonListener(
        [listener = std::move(listener)](FileTrouble trouble, const std::string& path, const std::string&) {
            listener(trouble, path);
        });
}

} // namespace quantelo
