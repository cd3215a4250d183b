// The session's side of the connections: the message log switch and store.
#include "session/Session.h"

#include "foundation/concurrency/Mutex.h"
#include "services/LogBox.h"
#include "session/connection/SessionLoggingDelegate.h"

namespace quantelo {

void Session::setLoggingEnabled(bool enabled) {
    // Held over both writes, so that concurrent calls can't leave the log box and loggingMode_
    // with different values.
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
        // The shared pointer keeps the delegate alive through the call below, which runs after the
        // mutex is released, so a delegate may call setLoggingDelegate from it.
        delegate = loggingDelegate_.lock();
    }
    if (delegate) {
        delegate->didLogMessage(std::move(record));
    } else {
        // Records are cached only while no delegate is alive; a record goes to one place or the
        // other.
        logBox_->appendCachedLog(std::move(record));
    }
}

void Session::setLoggingDelegate(std::weak_ptr<SessionLoggingDelegate> delegate) {
    MutexLock lock(messageLogMutex_);
    loggingDelegate_ = std::move(delegate);
}

bool Session::isLoggingDelegate(const SessionLoggingDelegate* delegate) const {
    // Without this, null would match an expired or unset delegate, since both lock to null.
    if (delegate == nullptr) {
        return false;
    }
    MutexLock lock(messageLogMutex_);
    const std::shared_ptr<SessionLoggingDelegate> attached = loggingDelegate_.lock();
    return attached.get() == delegate;
}

std::vector<std::shared_ptr<KXMessageWrapper>> Session::cachedLogs() const { return logBox_->cachedLogs(); }

void Session::replaceCachedLogs(std::vector<std::shared_ptr<KXMessageWrapper>> records) {
    logBox_->replaceCachedLogs(std::move(records));
}

} // namespace quantelo
