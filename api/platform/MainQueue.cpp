#include "platform/MainQueue.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/NotificationCenter.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// Runs one item of the main queue: what it throws is reported, never let out
// to stop the items after it.
template <typename Callable>
void runGuarded(Callable&& callable) {
    try {
        callable();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quantelo: uncaught exception on the main queue: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "quantelo: uncaught exception on the main queue\n");
    }
}

// The stand-in main queue: a serial queue whose thread plays the main thread.
class DefaultMainQueue final : public IMainQueue {
public:
    void post(Task task) override { queue_.async(std::move(task)); }
    bool isMainThread() const override { return queue_.isCurrent(); }

private:
    SerialQueue queue_{"main"};
};

// The posts waiting for one installed queue's next wake-up. Whatever is posted
// before that wake-up runs, from any thread, joins one batch: a burst of work
// from a library queue costs the main thread one wake-up, not one per post.
// The batch runs in the order of the posts. Posts from an item of a library
// queue wake the main thread when that item ends.
class Batch final : public std::enable_shared_from_this<Batch> {
public:
    explicit Batch(std::shared_ptr<IMainQueue> queue) : queue_(std::move(queue)) {}

    const std::shared_ptr<IMainQueue>& queue() const { return queue_; }

    void post(Task task) {
        {
            MutexLock lock(mutex_);
            tasks_.push_back(std::move(task));
            openGroup_.reset();
            if (joinsPendingWakeUp()) {
                return;
            }
        }
        wakeUpAfterPost();
    }

    // A notification joins the group of notifications posted last when
    // nothing else was posted after it: one task (and one allocation of it)
    // for a burst of notifications, in the same order.
    void postNotification(const std::shared_ptr<NotificationCenter>& center, Notification notification) {
        addToGroup(center, [&](NotificationGroup& group) {
            group.entries.push_back(NotificationGroup::Entry{{}, {}, group.wholes.size()});
            group.wholes.push_back(std::move(notification));
        });
    }

    void postNotification(const std::shared_ptr<NotificationCenter>& center, std::string name,
                          NotificationPointer object) {
        addToGroup(center, [&](NotificationGroup& group) {
            group.entries.push_back(
                NotificationGroup::Entry{std::move(name), std::move(object), NotificationGroup::kNotWhole});
        });
    }

private:
    // Notifications for one centre that follow each other in the batch. Filled
    // under the batch's lock until the batch is taken to run.
    struct NotificationGroup {
        static constexpr std::size_t kNotWhole = static_cast<std::size_t>(-1);
        // A notification posted as a name and a pointer object, or the one at
        // `whole` among those posted whole.
        struct Entry {
            std::string name;
            NotificationPointer object;
            std::size_t whole = kNotWhole;
        };

        std::weak_ptr<NotificationCenter> center;
        std::vector<Entry> entries;
        std::vector<Notification> wholes;

        // The centre is looked up for each notification: one dropped by an
        // observer part-way through the group gets nothing more.
        void run() {
            // The entries posted as a name and a pointer take turns in one
            // notification: an object of the type of the one before takes
            // its place, with no new box per notification.
            Notification current;
            for (Entry& entry : entries) {
                const auto strong = center.lock();
                if (!strong) {
                    return;
                }
                if (entry.whole != kNotWhole) {
                    runGuarded([&] { strong->post(wholes[entry.whole]); });
                    continue;
                }
                current.name = std::move(entry.name);
                entry.object.moveInto(current);
                runGuarded([&] { strong->post(current); });
            }
        }
    };

    // Runs `add` on the open group for the centre, or on a new group (a new
    // task of the batch) when the last post was anything else.
    template <typename Add>
    void addToGroup(const std::shared_ptr<NotificationCenter>& center, Add&& add) {
        {
            MutexLock lock(mutex_);
            if (openGroup_ && sameOwner(openGroup_->center, center)) {
                add(*openGroup_);
                return;
            }
            auto group = std::make_shared<NotificationGroup>();
            group->center = center;
            add(*group);
            tasks_.emplace_back([group] { group->run(); });
            openGroup_ = std::move(group);
            if (joinsPendingWakeUp()) {
                return;
            }
        }
        wakeUpAfterPost();
    }

    // The same centre: compared by owner, so a new centre at the address of a
    // gone one is another centre.
    static bool sameOwner(const std::weak_ptr<NotificationCenter>& a,
                          const std::shared_ptr<NotificationCenter>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    // Whether the post just made waits for a wake-up already coming, or for
    // one deferred now; else the caller wakes the main thread at once.
    // Posted from an item of a library queue, the wake-up waits for the
    // item's end: all that one item posts (a read's worth of messages) costs
    // the main thread one wake-up. Off the library queues' threads nothing is
    // deferred, and no wake-up task is made (a thread's first post of a burst
    // finds every allocation cold); nor does such a post join a deferred
    // wake-up, which would make it (the main thread's own among them) wait
    // for a library item to end, however long that runs.
    bool joinsPendingWakeUp() REQUIRES(mutex_) {
        const bool onLibraryQueue = SerialQueue::currentIdentity() != nullptr;
        if (wakeUpPosted_ && (!wakeUpDeferred_ || onLibraryQueue)) {
            return true;
        }
        wakeUpPosted_ = true;
        wakeUpDeferred_ = false;
        if (onLibraryQueue) {
            // At the item's end the wake-up is on its way: from then on every
            // post joins it.
            Task wakeUp = [weakSelf = weak_from_this(), queue = queue_, runBatch = runBatchTask()] {
                if (const auto self = weakSelf.lock()) {
                    MutexLock lock(self->mutex_);
                    self->wakeUpDeferred_ = false;
                }
                queue->post(runBatch);
            };
            wakeUpDeferred_ = SerialQueue::deferToItemEnd(wakeUp);
        }
        return wakeUpDeferred_;
    }

    Task runBatchTask() {
        // Weakly: the queue holding its own batch would keep both alive
        // forever when it is dropped with a wake-up still waiting.
        return [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock()) {
                self->run();
            }
        };
    }

    void wakeUpAfterPost() { queue_->post(runBatchTask()); }

    void run() {
        std::vector<Task> tasks;
        {
            MutexLock lock(mutex_);
            tasks.swap(tasks_);
            // The taken tasks are no longer joined; what the batch posts in
            // turn waits for the next wake-up.
            openGroup_.reset();
            wakeUpPosted_ = false;
            wakeUpDeferred_ = false;
        }
        for (Task& task : tasks) {
            runGuarded(task);
        }
    }

    const std::shared_ptr<IMainQueue> queue_;
    Mutex mutex_;
    std::vector<Task> tasks_ GUARDED_BY(mutex_);
    bool wakeUpPosted_ GUARDED_BY(mutex_) = false;
    // The wake-up coming waits for the end of the library queue's item that
    // asked for it.
    bool wakeUpDeferred_ GUARDED_BY(mutex_) = false;
    // The group of notifications posted last, while it is the last task.
    std::shared_ptr<NotificationGroup> openGroup_ GUARDED_BY(mutex_);
};

struct Registry {
    Mutex mutex;
    std::shared_ptr<Batch> fallback GUARDED_BY(mutex);
    std::shared_ptr<Batch> installed GUARDED_BY(mutex);

    std::shared_ptr<Batch> current() {
        MutexLock lock(mutex);
        if (installed) {
            return installed;
        }
        if (!fallback) {
            fallback = std::make_shared<Batch>(std::make_shared<DefaultMainQueue>());
        }
        return fallback;
    }

    // The current queue without starting the stand-in (nullptr when none runs).
    std::shared_ptr<IMainQueue> existing() {
        MutexLock lock(mutex);
        const auto& batch = installed ? installed : fallback;
        return batch ? batch->queue() : nullptr;
    }
};

Registry& mainQueueRegistry() {
    // Never destroyed: posts may still arrive from other threads while the
    // process exits.
    static Registry* instance = new Registry;
    return *instance;
}

} // namespace

void MainQueue::async(Task task) {
    if (task) {
        mainQueueRegistry().current()->post(std::move(task));
    }
}

void MainQueue::postNotification(const std::shared_ptr<NotificationCenter>& center,
                                 Notification notification) {
    if (center) {
        mainQueueRegistry().current()->postNotification(center, std::move(notification));
    }
}

void MainQueue::postNotification(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                 NotificationPointer object) {
    if (center) {
        mainQueueRegistry().current()->postNotification(center, std::move(name), std::move(object));
    }
}

bool MainQueue::isCurrent() {
    // No thread is the main thread of a stand-in that has not started yet.
    auto queue = mainQueueRegistry().existing();
    return queue && queue->isMainThread();
}

bool MainQueue::isOffInstalledThread() {
    auto& r = mainQueueRegistry();
    std::shared_ptr<Batch> installed;
    {
        MutexLock lock(r.mutex);
        installed = r.installed;
    }
    return installed && !installed->queue()->isMainThread();
}

std::shared_ptr<IMainQueue> MainQueue::install(std::shared_ptr<IMainQueue> queue) {
    auto& r = mainQueueRegistry();
    auto next = queue ? std::make_shared<Batch>(std::move(queue)) : nullptr;
    std::shared_ptr<Batch> previous;
    {
        MutexLock lock(r.mutex);
        previous = std::exchange(r.installed, std::move(next));
    }
    // The batch swapped out goes here, after the lock: the tasks still waiting
    // in it die with it, and what they hold may ask for the main queue as it
    // goes (an observer's removal asks which thread is the main one) or post
    // again (to the queue installed now).
    std::shared_ptr<IMainQueue> answer = previous ? previous->queue() : nullptr;
    previous.reset();
    return answer;
}

std::shared_ptr<IMainQueue> MainQueue::installed() { return mainQueueRegistry().current()->queue(); }

} // namespace quantelo
