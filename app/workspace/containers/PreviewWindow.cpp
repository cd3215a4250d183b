/*
 * Shows a small picture of a panel under the pointer and owns the panel until it is dropped or the
 * carry is cancelled. Pointer positions arrive from two sources, an event filter on the
 * application and a short timer, and both feed track(), which moves the window or drops the panel.
 * drop() and cancel() first secure the panel, then call reset(), and post last, so listeners find
 * the preview already idle. A dropped panel waits in dropped_ until takeDroppedPanel() collects
 * it.
 */
#include "workspace/containers/PreviewWindow.h"

#include "platform/NotificationCenter.h"
#include "theme/Colors.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/BaseViewController.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quantelo {

namespace {

constexpr QSize kPreviewSize(240, 160);
// How often the preview reads the pointer while it carries a panel.
constexpr int kFollowIntervalMs = 15;

} // namespace

PreviewWindow& PreviewWindow::shared() {
    // Created on first use, which must come after the QApplication exists because this is a
    // widget. The static is a plain pointer, so no destructor runs for the window at static
    // teardown.
    static PreviewWindow* window = new PreviewWindow();
    return *window;
}

PreviewWindow::PreviewWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The window lies right under the pointer, so it must neither catch the mouse itself nor take
    // the activation from the window in use.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(0.8);
    resize(kPreviewSize);
    contentRect = QRect(QPoint(0, 0), kPreviewSize);
    follow_ = new QTimer(this);
    follow_->setInterval(kFollowIntervalMs);
    connect(follow_, &QTimer::timeout, this, [this] { followPointer(); });
}

void PreviewWindow::present(std::unique_ptr<BaseViewController> panel, const QPoint& globalPoint,
                            std::shared_ptr<NotificationCenter> center) {
    start(std::move(panel), globalPoint, true, std::move(center));
}

void PreviewWindow::carry(std::unique_ptr<BaseViewController> panel, const QPoint& globalPoint,
                          std::shared_ptr<NotificationCenter> center) {
    start(std::move(panel), globalPoint, false, std::move(center));
}

void PreviewWindow::start(std::unique_ptr<BaseViewController> panel, const QPoint& globalPoint,
                          bool keepMouse, std::shared_ptr<NotificationCenter> center) {
    // With no panel to carry, a carry already under way goes on untouched.
    if (!panel) {
        return;
    }
    // Must run before the new state is stored, since it clears the same members. A panel still
    // being carried from before is destroyed here.
    reset();
    // Taken while `panel` still holds the panel, before the move below. A grab of 1200 by 600
    // pixels becomes 240 by 120, so the picture may leave part of the window uncovered.
    picture_ = panel->grab().scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    center_ = std::move(center);
    tabViewController = std::move(panel);
    needKeepMouse = keepMouse;
    isShown = true;
    if (!monitoring_) {
        QCoreApplication::instance()->installEventFilter(this);
        monitoring_ = true;
    }
    show();
    follow_->start();
    // Listeners hear of the showing before the first move. The button is passed as held so that
    // this first placement cannot count as a release.
    post(Notification(didShowNotification, this));
    track(globalPoint, true);
}

void PreviewWindow::followPointer() {
    if (!isShown) {
        follow_->stop();
        return;
    }
    const QPoint at = QCursor::pos();
    const bool held = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    // A release that never reached the event filter is still noticed here. A resting pointer with
    // the button unchanged posts nothing.
    if (at != mouseLocation || (needKeepMouse && !held)) {
        track(at, held);
    }
}

void PreviewWindow::cancel() {
    if (!isShown) {
        return;
    }
    // Released before reset(), which destroys what tabViewController holds. From here the panel
    // travels as the plain pointer in the notification.
    BaseViewController* panel = tabViewController.release();
    const QPoint at = mouseLocation;
    reset();
    post(Notification("closeAllNotification"));
    if (panel != nullptr) {
        // The root window takes the panel into a window of its own.
        post(Notification(TabItem::shouldOpenTabInWindowNotification, panel, UserInfo{{"point", at}}));
    }
}

void PreviewWindow::track(const QPoint& globalPoint, bool leftButtonDown) {
    if (!isShown) {
        return;
    }
    // The release position is not taken over: mouseLocation keeps the place of the last move when
    // the drop is posted.
    if (!leftButtonDown && needKeepMouse) {
        drop();
        return;
    }
    // The centre of the 240 by 160 rectangle is (119, 79) in whole pixels, so a pointer at (500,
    // 400) puts the window's corner at (381, 321).
    move(globalPoint - contentRect.center());
    mouseLocation = globalPoint;
    post(Notification(didMoveNotification, this));
}

// Posts nothing and may be called when nothing is carried. It leaves dropped_, center_ and
// mouseLocation alone, which drop() and cancel() depend on when they post afterwards.
void PreviewWindow::reset() {
    isShown = false;
    tabViewController.reset();
    needKeepMouse = false;
    if (monitoring_) {
        QCoreApplication::instance()->removeEventFilter(this);
        monitoring_ = false;
    }
    picture_ = QPixmap();
    if (follow_ != nullptr) {
        follow_->stop();
    }
    hide();
}

void PreviewWindow::drop() {
    // Moved out first, or reset() would destroy the panel. An earlier dropped panel that was not
    // taken is destroyed by this assignment.
    dropped_ = std::move(tabViewController);
    BaseViewController* panel = dropped_.get();
    reset();
    post(Notification(shouldAttachWindowNotification, panel));
}

void PreviewWindow::post(const Notification& notification) const {
    if (center_) {
        center_->post(notification);
    }
}

// Leaves dropped_ empty, so a second call without a new drop returns null.
std::unique_ptr<BaseViewController> PreviewWindow::takeDroppedPanel() { return std::move(dropped_); }

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (isShown && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    if (isShown && !needKeepMouse &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Carried without a held button: a click drops the panel under the
        // pointer, and neither half of the click reaches what lies below.
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            move(at - contentRect.center());
            mouseLocation = at;
            drop();
        }
        return true;
    }
    if (isShown && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // On a release, buttons() no longer includes the button let go: releasing the left one
        // drops a held carry, while releasing the right one with the left still down just moves
        // it. These events go on to their receivers.
        track(mouse->globalPosition().toPoint(), mouse->buttons().testFlag(Qt::LeftButton));
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Painted first because the scaled picture seldom has the window's exact proportions.
    painter.fillRect(rect(), Colors::shared().darkBackgroundColor());
    if (!picture_.isNull()) {
        painter.drawPixmap(QPoint(0, 0), picture_);
    }
}

} // namespace quantelo
