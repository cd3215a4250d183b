#include "platform/QtMainQueue.h"

#include <QCoreApplication>
#include <QThread>

namespace quantelo {

QtMainQueue::QtMainQueue() : receiver_(new QObject) {
    if (auto* app = QCoreApplication::instance()) {
        receiver_->moveToThread(app->thread());
    }
}

QtMainQueue::~QtMainQueue() {
    if (QThread::currentThread() == receiver_->thread()) {
        delete receiver_; // drops the calls still queued for it
    } else {
        receiver_->deleteLater();
    }
}

void QtMainQueue::post(Task task) {
    if (!task) {
        return;
    }
    // A queued call: runs from the event loop, never inside this call, also
    // when posted from the GUI thread itself.
    QMetaObject::invokeMethod(receiver_, std::move(task), Qt::QueuedConnection);
}

bool QtMainQueue::isMainThread() const { return QThread::currentThread() == receiver_->thread(); }

ScopedQtMainQueue::ScopedQtMainQueue() : previous_(MainQueue::install(std::make_shared<QtMainQueue>())) {}

ScopedQtMainQueue::~ScopedQtMainQueue() { MainQueue::install(previous_); }

} // namespace quantelo
