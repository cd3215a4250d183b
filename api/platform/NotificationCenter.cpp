#include "platform/NotificationCenter.h"

#include "platform/MainQueue.h"

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <vector>

namespace quantelo {

// One observer. Calls are counted so that removal on the main thread can wait
// for calls still running on other threads.
struct NotificationCenter::Observer {
    ObserverToken token = 0;
    std::string name;
    const void* object = nullptr;
    NotificationBlock block;

    Mutex mutex;
    std::condition_variable idle;
    bool removed GUARDED_BY(mutex) = false;
    std::vector<std::thread::id> callers GUARDED_BY(mutex); // threads inside block right now

    bool matches(const Notification& n) const {
        return (name.empty() || name == n.name) && (object == nullptr || object == n.objectID);
    }

    void call(const Notification& n) {
        auto self = std::this_thread::get_id();
        {
            MutexLock lock(mutex);
            // A post that picked the observer before its removal calls nothing.
            if (removed) {
                return;
            }
            callers.push_back(self);
        }
        struct Leave {
            Observer& o;
            std::thread::id self;
            ~Leave() { o.leave(self); }
        } leave{*this, self};
        block(n);
    }

    void leave(std::thread::id caller) {
        MutexLock lock(mutex);
        callers.erase(std::find(callers.begin(), callers.end(), caller));
        idle.notify_all();
    }

    // Stops new calls; with waitForCalls, also waits for the calls running on
    // other threads. A call on this thread (an observer that removes itself) is
    // the caller of this very function and is not waited for.
    void retire(bool waitForCalls) {
        auto self = std::this_thread::get_id();
        MutexLock lock(mutex);
        removed = true;
        if (!waitForCalls) {
            return;
        }
        while (std::any_of(callers.begin(), callers.end(), [&](std::thread::id t) { return t != self; })) {
            lock.wait(idle);
        }
    }
};

const std::shared_ptr<NotificationCenter>& NotificationCenter::defaultCenter() {
    // Never destroyed: posts may still arrive while the process exits.
    static auto* center = new std::shared_ptr<NotificationCenter>(std::make_shared<NotificationCenter>());
    return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, const void* object, NotificationBlock block) {
    auto observer = std::make_shared<Observer>();
    observer->name = std::move(name);
    observer->object = object;
    observer->block = std::move(block);
    MutexLock lock(mutex_);
    observer->token = nextToken_++;
    Observers& list = byName_[observer->name];
    list.emplace_hint(list.end(), observer->token, observer);
    listOf_.emplace(observer->token, &list);
    return observer->token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::shared_ptr<Observer> observer;
    {
        MutexLock lock(mutex_);
        const auto found = listOf_.find(token);
        if (found == listOf_.end()) {
            return;
        }
        Observers& list = *found->second;
        listOf_.erase(found);
        const auto entry = list.find(token);
        observer = std::move(entry->second);
        list.erase(entry);
        if (list.empty()) {
            byName_.erase(observer->name);
        }
    }
    // Only the main thread waits for running calls; any other thread may be a
    // library queue that the main thread's running call is waiting for.
    observer->retire(MainQueue::isCurrent());
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        MutexLock lock(mutex_);
        static const Observers none;
        const auto named = notification.name.empty() ? byName_.end() : byName_.find(notification.name);
        const auto every = byName_.find(std::string());
        const Observers& first = named == byName_.end() ? none : named->second;
        const Observers& second = every == byName_.end() ? none : every->second;
        // The two lists merged by token: the order the observers were added.
        auto a = first.begin();
        auto b = second.begin();
        while (a != first.end() || b != second.end()) {
            const bool fromFirst = b == second.end() || (a != first.end() && a->first < b->first);
            const std::shared_ptr<Observer>& observer = fromFirst ? (a++)->second : (b++)->second;
            if (observer->matches(notification)) {
                matching.push_back(observer);
            }
        }
    }
    for (const auto& observer : matching) {
        observer->call(notification);
    }
}

std::size_t NotificationCenter::observerCount() const {
    MutexLock lock(mutex_);
    return listOf_.size();
}

ObserverRegistration observe(const std::shared_ptr<NotificationCenter>& center, std::string name,
                             NotificationBlock block, const void* object) {
    return ObserverRegistration(center, center->addObserver(std::move(name), object, std::move(block)));
}

} // namespace quantelo
