// The session's side of the connections: the message log switch and store.
#include "session/Session.h"

#include "foundation/concurrency/Mutex.h"
#include "session/connection/SessionLoggingDelegate.h"

namespace quantelo {

void Session::setLoggingEnabled(bool enabled) {
    MutexLock lock(messageLogMutex_);
    logStoreLoggingEnabled_ = enabled;
    loggingMode_.store(enabled, std::memory_order_relaxed);
}

void Session::addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) {
    std::shared_ptr<SessionLoggingDelegate> delegate;
    {
        MutexLock lock(messageLogMutex_);
        if (!logStoreLoggingEnabled_ || !record) {
            return;
        }
        delegate = loggingDelegate_.lock();
        if (!delegate) {
            cachedLogs_.push_back(std::move(record));
            return;
        }
    }
    delegate->didLogMessage(std::move(record));
}

void Session::setLoggingDelegate(std::weak_ptr<SessionLoggingDelegate> delegate) {
    MutexLock lock(messageLogMutex_);
    loggingDelegate_ = std::move(delegate);
}

std::vector<std::shared_ptr<KXMessageWrapper>> Session::cachedLogs() const {
    MutexLock lock(messageLogMutex_);
    return cachedLogs_;
}

} // namespace quantelo
