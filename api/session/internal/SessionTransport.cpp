// The session's side of the connections: the message log switch and store.
#include "session/Session.h"

#include "foundation/concurrency/Mutex.h"
#include "services/LogBox.h"
#include "session/connection/SessionLoggingDelegate.h"

namespace quantelo {

void Session::setLoggingEnabled(bool enabled) {
    MutexLock lock(messageLogMutex_);
    logBox_->setLoggingEnabled(enabled);
    loggingMode_.store(enabled, std::memory_order_relaxed);
}

void Session::addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) {
    if (!record || !logBox_->loggingEnabled()) {
        return;
    }
    std::shared_ptr<SessionLoggingDelegate> delegate;
    {
        MutexLock lock(messageLogMutex_);
        delegate = loggingDelegate_.lock();
    }
    if (delegate) {
        delegate->didLogMessage(std::move(record));
    } else {
        logBox_->appendCachedLog(std::move(record));
    }
}

void Session::setLoggingDelegate(std::weak_ptr<SessionLoggingDelegate> delegate) {
    MutexLock lock(messageLogMutex_);
    loggingDelegate_ = std::move(delegate);
}

std::vector<std::shared_ptr<KXMessageWrapper>> Session::cachedLogs() const { return logBox_->cachedLogs(); }

} // namespace quantelo
