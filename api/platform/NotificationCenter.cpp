#include "platform/NotificationCenter.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace quantelo {

// One observer. Calls are counted so that removal can wait for calls still
// running on other threads.
struct NotificationCenter::Observer {
    ObserverToken token;
    std::string name;
    const void* object;
    NotificationBlock block;

    std::mutex mutex;
    std::condition_variable idle;
    bool removed = false;
    std::vector<std::thread::id> callers; // threads inside block right now

    bool matches(const Notification& n) const {
        return (name.empty() || name == n.name) && (object == nullptr || object == n.objectID);
    }

    void call(const Notification& n) {
        auto self = std::this_thread::get_id();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (removed) {
                return;
            }
            callers.push_back(self);
        }
        struct Leave {
            Observer& o;
            std::thread::id self;
            ~Leave() {
                std::lock_guard<std::mutex> lock(o.mutex);
                o.callers.erase(std::find(o.callers.begin(), o.callers.end(), self));
                o.idle.notify_all();
            }
        } leave{*this, self};
        block(n);
    }

    void retire() {
        auto self = std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(mutex);
        removed = true;
        // Wait for calls on other threads; a call on this thread (an observer that
        // removes itself) is the caller of this very function.
        idle.wait(lock, [&] {
            return std::all_of(callers.begin(), callers.end(), [&](std::thread::id t) { return t == self; });
        });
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
    std::lock_guard<std::mutex> lock(mutex_);
    observer->token = nextToken_++;
    observers_.push_back(observer);
    return observer->token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::shared_ptr<Observer> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = std::find_if(observers_.begin(), observers_.end(),
                                  [token](const auto& o) { return o->token == token; });
        if (found == observers_.end()) {
            return;
        }
        observer = *found;
        observers_.erase(found);
    }
    observer->retire();
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& observer : observers_) {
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
    std::lock_guard<std::mutex> lock(mutex_);
    return observers_.size();
}

ObserverRegistration observe(const std::shared_ptr<NotificationCenter>& center, std::string name,
                             NotificationBlock block, const void* object) {
    return ObserverRegistration(center, center->addObserver(std::move(name), object, std::move(block)));
}

} // namespace quantelo
