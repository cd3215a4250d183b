#include "platform/UnwoundTeardown.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace quantelo {

namespace {

// The application's own loop runs at level one (none while a test drives
// the events by hand); a deeper one is a loop started inside a handler: a
// box's, a menu's.
bool insideNestedLoop() { return QThread::currentThread()->loopLevel() > 1; }

} // namespace

UnwoundTeardown::UnwoundTeardown(QObject* parent) : QObject(parent) {}

UnwoundTeardown::~UnwoundTeardown() {
    QObject::disconnect(loopWatch_);
    runNow();
}

void UnwoundTeardown::later(std::function<void()> work) {
    if (!work) {
        return;
    }
    waiting_.push_back(std::move(work));
    schedule();
}

std::vector<QPointer<QWidget>> UnwoundTeardown::takeOutOfWindow(const std::vector<QWidget*>& views) {
    std::vector<QPointer<QWidget>> taken;
    taken.reserve(views.size());
    for (QWidget* view : views) {
        if (view == nullptr) {
            continue;
        }
        view->hide();
        view->setParent(nullptr);
        taken.emplace_back(view);
    }
    return taken;
}

void UnwoundTeardown::freeViews(const std::vector<QPointer<QWidget>>& views) {
    for (const QPointer<QWidget>& view : views) {
        delete view.data();
    }
}

void UnwoundTeardown::runNow() {
    // A work may free what hands in more (a window's rows): those run too.
    while (!waiting_.empty()) {
        std::vector<std::function<void()>> works = std::move(waiting_);
        waiting_.clear();
        for (std::function<void()>& work : works) {
            work();
        }
    }
}

void UnwoundTeardown::schedule() {
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    // A queued call runs from the loop, after the handler that asked.
    QTimer::singleShot(0, this, [this] { runIfUnwound(); });
}

void UnwoundTeardown::runIfUnwound() {
    scheduled_ = false;
    if (waiting_.empty()) {
        return;
    }
    if (insideNestedLoop()) {
        // Each pass of a loop tells before it waits: once the nested ones
        // have returned, the next pass is the outer loop's.
        if (!loopWatch_) {
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
                loopWatch_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                    if (!insideNestedLoop()) {
                        QObject::disconnect(loopWatch_);
                        loopWatch_ = {};
                        schedule();
                    }
                });
            }
        }
        return;
    }
    runNow();
}

} // namespace quantelo
