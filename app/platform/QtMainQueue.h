#pragma once

#include "platform/MainQueue.h"

#include <QObject>

namespace quantelo {

class QtMainQueueReceiver;

// The library's main queue over Qt's event loop: posted items run as queued
// calls on the thread of the object that receives them, the GUI thread. Create
// it on the GUI thread after the application object exists. Items still queued
// when the queue goes are dropped.
class QtMainQueue final : public IMainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    void post(Task task) override;
    bool isMainThread() const override;

private:
    QtMainQueueReceiver* receiver_;
};

// Installs a QtMainQueue for the length of a scope (the application's run) and
// restores the former main queue afterwards.
class ScopedQtMainQueue {
public:
    ScopedQtMainQueue();
    ~ScopedQtMainQueue();
    ScopedQtMainQueue(const ScopedQtMainQueue&) = delete;
    ScopedQtMainQueue& operator=(const ScopedQtMainQueue&) = delete;

private:
    std::shared_ptr<IMainQueue> previous_;
};

} // namespace quantelo
