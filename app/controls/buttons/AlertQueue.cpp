#include "controls/buttons/AlertQueue.h"

#include "controls/buttons/Alert.h"
#include "platform/QueueAffinity.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace quantelo {

namespace {

constexpr const char* kApplicationQueueName = "quantelo.alertQueue";

// Two boxes say the same when kind, title and message agree.
bool sameBox(const Alert& a, const Alert& b) {
    return a.objectName() == b.objectName() && a.message == b.message &&
           (a.titleLabel ? a.titleLabel->text() : QString()) ==
               (b.titleLabel ? b.titleLabel->text() : QString());
}

} // namespace

AlertQueue::AlertQueue(QObject* parent) : QObject(parent) {}

AlertQueue::~AlertQueue() { watchWindows(false); }

AlertQueue& AlertQueue::application() {
    assertOnMainThread();
    QCoreApplication* app = QCoreApplication::instance();
    if (auto* found = app->findChild<AlertQueue*>(QString::fromLatin1(kApplicationQueueName),
                                                  Qt::FindDirectChildrenOnly)) {
        return *found;
    }
    auto* queue = new AlertQueue(app);
    queue->setObjectName(QString::fromLatin1(kApplicationQueueName));
    return *queue;
}

std::size_t AlertQueue::waiting() const {
    std::size_t count = 0;
    for (const Entry& entry : waiting_) {
        count += entry.box ? 1 : 0;
    }
    return count;
}

bool AlertQueue::isDuplicate(const Alert& box) const {
    if (box.objectName().isEmpty()) {
        return false;
    }
    if (current_ && current_ != &box && sameBox(*current_, box)) {
        return true;
    }
    for (const Entry& entry : waiting_) {
        if (entry.box && entry.box != &box && sameBox(*entry.box, box)) {
            return true;
        }
    }
    return false;
}

bool AlertQueue::enqueue(Alert* box, QWidget* presenter) {
    assertOnMainThread();
    if (box == nullptr) {
        return false;
    }
    if (isDuplicate(*box)) {
        box->deleteLater();
        return false;
    }
    waiting_.push_back({box, presenter});
    if (!current_ && !advancing_) {
        showNext();
    }
    return true;
}

void AlertQueue::showNext() {
    advancing_ = true;
    while (!current_ && !waiting_.empty()) {
        const Entry next = waiting_.front();
        waiting_.pop_front();
        if (!next.box) {
            continue;
        }
        Alert* shown = next.box;
        current_ = shown;
        currentObject_ = shown;
        connect(shown, &QDialog::finished, this, [this, shown] {
            if (current_ == shown) {
                currentEnded();
            }
        });
        // A box deleted while shown (its window went) ends its turn too. The
        // signal comes from QWidget's destructor, when the object is no Alert
        // any more and current_ still points at it: it is told by address,
        // never read as an Alert. The next box opens from the event loop: the
        // window going may be the one it is to open over, still in its own
        // destructor now.
        const QObject* shownObject = shown;
        connect(shown, &QObject::destroyed, this, [this, shownObject] {
            if (current_.isNull() || currentObject_ == shownObject) {
                current_ = nullptr;
                currentObject_ = nullptr;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!current_ && !advancing_) {
                            showNext();
                        }
                    },
                    Qt::QueuedConnection);
            }
        });
        shown->openWithoutWaiting(next.presenter);
    }
    advancing_ = false;
    watchWindows(current_ != nullptr);
}

void AlertQueue::watchWindows(bool watch) {
    QCoreApplication* app = QCoreApplication::instance();
    if (watch == watchingWindows_ || app == nullptr) {
        return;
    }
    watchingWindows_ = watch;
    if (watch) {
        app->installEventFilter(this);
    } else {
        app->removeEventFilter(this);
    }
}

bool AlertQueue::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowActivate || !current_ || watched == current_.data() ||
        !watched->isWidgetType()) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    // A modal window the user opens (Preferences) would block a notice left
    // under it: the notice opens again over that window.
    if (window->isWindow() && window->isModal() && !current_->blocksWindows &&
        qobject_cast<const Alert*>(window) == nullptr && current_->presentingWindow() != window &&
        !window->testAttribute(Qt::WA_DontShowOnScreen)) {
        QTimer::singleShot(0, current_.data(), [box = current_, over = QPointer<QWidget>(window)] {
            if (box && box->isVisible() && over && over->isVisible() && over->isModal() &&
                box->presentingWindow() != over) {
                box->openWithoutWaiting(over);
            }
        });
        return false;
    }
    // Windows and panels only: not a menu or a tip, nor a box that asks for
    // an answer.
    if (!window->isWindow() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) ||
        window->isModal() || window->testAttribute(Qt::WA_DontShowOnScreen) ||
        qobject_cast<const Alert*>(window) != nullptr) {
        return false;
    }
    // The window system stacks the window it activates on top: once that is
    // done, the box goes over it (raised, not activated: the keyboard stays
    // where the user put it).
    QTimer::singleShot(0, current_.data(), [box = current_] {
        if (box && box->isVisible()) {
            box->raise();
        }
    });
    return false;
}

void AlertQueue::currentEnded() {
    current_ = nullptr;
    currentObject_ = nullptr;
    // The closed box is hidden already: the next one opens at once, with no
    // event loop needed to get there.
    if (!advancing_) {
        showNext();
    }
    watchWindows(current_ != nullptr);
}

} // namespace quantelo
