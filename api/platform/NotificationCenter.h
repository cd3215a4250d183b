#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/Notification.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace quantelo {

using NotificationBlock = std::function<void(const Notification&)>;
using ObserverToken = std::uint64_t;

// Observers by notification name and, optionally, by object. post() calls the
// matching observers on the posting thread, in the order they were added.
// Observers may be added and removed at any time, also from inside an observer.
//
// Once removeObserver() returns, no new call of the observer starts. On the
// main thread it also waits for calls still running on other threads, so the
// observer's captures may go right after it. Anywhere else it never waits: a
// library thread must not wait for the main thread, whose running call may be
// waiting for that very thread's queue. There a call already running on
// another thread may still finish after the removal returned. A call on the
// removing thread itself (an observer that removes itself) finishes normally.
class NotificationCenter : public std::enable_shared_from_this<NotificationCenter> {
public:
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide default centre.
    static const std::shared_ptr<NotificationCenter>& defaultCenter();

    // Observes notifications with the name (an empty name: every name) whose
    // objectID is object (nullptr: any object).
    ObserverToken addObserver(std::string name, const void* object, NotificationBlock block);
    ObserverToken addObserver(std::string name, NotificationBlock block) {
        return addObserver(std::move(name), nullptr, std::move(block));
    }
    void removeObserver(ObserverToken token);

    // Calls the matching observers synchronously on this thread.
    void post(const Notification& notification);
    void post(std::string name) { post(Notification(std::move(name))); }

    std::size_t observerCount() const;

private:
    struct Observer;
    // Tokens grow with each addition, so a list ordered by token is in the
    // order the observers were added.
    using Observers = std::map<ObserverToken, std::shared_ptr<Observer>>;

    mutable Mutex mutex_;
    // The observers by the name they observe ("" for every name): a post
    // reads only its name's list and the list of every name, and a removal
    // finds its observer without a walk over the others.
    std::unordered_map<std::string, Observers> byName_ GUARDED_BY(mutex_);
    // Each observer's list in byName_ (its nodes stay where they are).
    std::unordered_map<ObserverToken, Observers*> listOf_ GUARDED_BY(mutex_);
    ObserverToken nextToken_ GUARDED_BY(mutex_) = 1;
};

// Removes its observer when destroyed. Move-only.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(std::shared_ptr<NotificationCenter> center, ObserverToken token)
        : center_(std::move(center)), token_(token) {}
    ~ObserverRegistration() { reset(); }
    ObserverRegistration(ObserverRegistration&& other) noexcept
        : center_(std::move(other.center_)), token_(std::exchange(other.token_, 0)) {}
    ObserverRegistration& operator=(ObserverRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            center_ = std::move(other.center_);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }

    void reset() {
        if (center_ && token_ != 0) {
            center_->removeObserver(token_);
        }
        center_.reset();
        token_ = 0;
    }

private:
    std::shared_ptr<NotificationCenter> center_;
    ObserverToken token_ = 0;
};

// Adds an observer to the centre and answers a registration that removes it.
ObserverRegistration observe(const std::shared_ptr<NotificationCenter>& center, std::string name,
                             NotificationBlock block, const void* object = nullptr);

} // namespace quantelo
