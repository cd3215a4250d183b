#include "platform/FileTroubles.h"

#include "foundation/concurrency/Mutex.h"

#include <cstdio>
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
};

Troubles& troubles() {
    static Troubles shared;
    return shared;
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
        listener = shared.listener;
    }
    listener(trouble, path, reason);
}

} // namespace

namespace {

thread_local SaveFailureCapture* currentCapture = nullptr;

} // namespace

SaveFailureCapture::SaveFailureCapture(bool tellsItself)
    : tellsItself_(tellsItself), outer_(std::exchange(currentCapture, this)) {}

SaveFailureCapture::~SaveFailureCapture() { currentCapture = outer_; }

void reportSaveFailure(const std::string& path, const std::string& reason) {
    SaveFailureCapture* capture = currentCapture;
    if (capture != nullptr && !capture->first_) {
        capture->first_ = SaveFailure{path, reason};
    }
    report(FileTrouble::notSaved, "Save failed", path, reason, capture != nullptr && capture->tellsItself_);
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
        if (listener) {
            waiting.swap(shared.waiting);
        }
    }
    for (const Troubles::Waiting& report : waiting) {
        listener(report.trouble, report.path, report.reason);
    }
}

void setFileTroubleListener(FileTroubleListener listener) {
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
