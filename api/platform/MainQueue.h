#pragma once

#include "platform/Notification.h"
#include "platform/NotificationPointer.h"
#include "platform/SerialQueue.h"

#include <memory>

namespace quantelo {

class NotificationCenter;

// The queue of the thread on which views run. The application installs its
// event loop behind this interface; tests install a queue they drain by hand.
// The library only ever posts to it and never waits for it.
class IMainQueue {
public:
    virtual ~IMainQueue() = default;
    // Runs the task later on the main thread, never inside this call.
    virtual void post(Task task) = 0;
    // Whether the calling thread is the main thread.
    virtual bool isMainThread() const = 0;
};

// The process-wide main queue. Until something is installed, a serial queue of
// the library's own stands in, so posting never blocks and never fails.
//
// Posts are coalesced: everything posted (from any thread) before the main
// thread's next wake-up runs in that one wake-up, as one item of the
// installed queue, in the order posted. What an item of a library queue
// posts wakes the main thread once that item has ended (SerialQueue::
// deferToItemEnd), so a burst of notifications from one item wakes it once.
class MainQueue {
public:
    // Posts the task to the installed main queue, in the batch of its next
    // wake-up.
    static void async(Task task);
    // Posts the notification on the centre (held weakly: a centre gone by
    // then receives nothing) in the batch of the next wake-up, in the order
    // of every post. Notifications posted one after the other with no other
    // task between them share one task of the batch.
    static void postNotification(const std::shared_ptr<NotificationCenter>& center,
                                 Notification notification);
    // The same for a notification whose object is a shared pointer, or that
    // has none and no user information: the notification is made on the main
    // thread, where the notifications of one group share one Notification
    // whose name and object each takes in turn (observers see each as it was
    // posted), so a post takes no allocation of its own.
    static void postNotification(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                 NotificationPointer object);
    // Whether the calling thread is the installed main queue's thread.
    static bool isCurrent();
    // Whether a main queue is installed and the calling thread is not its
    // thread (the checks of assertOnMainThread). Without an installed queue
    // no thread is told apart: the stand-in has no thread views run on.
    static bool isOffInstalledThread();
    // Installs a main queue; nullptr restores the library's own stand-in.
    // Answers the queue that was installed before.
    static std::shared_ptr<IMainQueue> install(std::shared_ptr<IMainQueue> queue);
    // The installed main queue (the stand-in when nothing is installed).
    static std::shared_ptr<IMainQueue> installed();
};

} // namespace quantelo
