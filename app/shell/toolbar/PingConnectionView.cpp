/*
 * Turns the session's notices into an indicator, a coloured status text and a ping time. A status
 * notice queues applyConnectionStatus, which reads the status and picks the dot or a list of
 * frames; a ping notice rewrites only the ping label. While frames are set, the timer steps
 * through their sequence and asks for a repaint, and the event filter draws the current frame when
 * the child widget is painted. Both ways of setting the indicator clear the old one first, so dot
 * and frames never mix.
 */
#include "shell/toolbar/PingConnectionView.h"

#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace quantelo {

namespace {

QString pingViewText(const char* key, const char* english) {
    return QString::fromStdString(LanguageSwitch::localizedString(key, english));
}

} // namespace

PingConnectionView::PingConnectionView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("PingConnectionView"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    view = new ColoredView(this);
    outer->addWidget(view);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    imageView = new QWidget(view);
    imageView->setObjectName(QStringLiteral("pingImageView"));
    imageView->setFixedSize(24, 16);
    // The child is a plain QWidget, so its picture is drawn from this view's eventFilter instead
    // of a subclass.
    imageView->installEventFilter(this);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    connectionStatus = new QLabel(view);
    connectionStatus->setObjectName(QStringLiteral("ConnectionStatusAccessibilityID"));
    pingStatus = new QLabel(view);
    pingStatus->setObjectName(QStringLiteral("PingStatusAccessibilityID"));
    QFont small = pingStatus->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    connectionStatus->setFont(small);
    pingStatus->setFont(small);
    texts->addWidget(connectionStatus);
    texts->addWidget(pingStatus);
    row->addWidget(imageView, 0, Qt::AlignVCenter);
    row->addLayout(texts);

    // The timer is a member with a parent: it is destroyed before the QWidget base deletes its
    // children, and so leaves that list in time.
    frameTimer_.setParent(this);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { nextFrame(); });
    if (services_.notifications) {
        observers_.push_back(observe(services_.notifications,
                                     SessionNotification::connectionStatusDidChanged(),
                                     [this](const Notification&) { updateLabels(); }));
        observers_.push_back(observe(services_.notifications, SessionNotification::pingTimeMessage(),
                                     [this](const Notification&) { pingStatusUpdate(); }));
    }
    // Only the ping text is filled here; the status text and indicator stay blank until
    // applyConnectionStatus first runs.
    updatePingText();
}

QString PingConnectionView::pingText(double milliseconds) {
    // Infinities give the dots too, not just NaN.
    if (!std::isfinite(milliseconds)) {
        return QStringLiteral("...");
    }
    return QString::asprintf("%.f ms", milliseconds);
}

// Without a lastPingTime hook the value is NaN, so the label shows the dots.
void PingConnectionView::updatePingText() {
    const double ping =
        services_.lastPingTime ? services_.lastPingTime() : std::numeric_limits<double>::quiet_NaN();
    pingStatus->setText(pingText(ping));
}

void PingConnectionView::updateLabels() {
    // The state is read on a later turn, once the notice's other observers ran.
    QMetaObject::invokeMethod(
        this, [this] { applyConnectionStatus(); }, Qt::QueuedConnection);
}

void PingConnectionView::setStatusText(const char* key, const char* english, const QColor& color) {
    connectionStatus->setText(pingViewText(key, english));
    QPalette palette = connectionStatus->palette();
    palette.setColor(QPalette::WindowText, color);
    connectionStatus->setPalette(palette);
}

// Runs on the main thread with the status as it is now, not as it was at the notice, so several
// quick notices all end in the latest state.
void PingConnectionView::applyConnectionStatus() {
    updatePingText();
    const SessionStatus status = services_.status ? services_.status() : SessionStatus::empty;
    const Colors& colors = Colors::shared();
    switch (status) {
    case SessionStatus::empty:
    case SessionStatus::verificationPassword:
        showDisconnectedDot();
        setStatusText("toolbar.connectionStatus.disconnected", "Disconnected",
                      colors.color(ColorEntry::toolbarConnectionStatusDisconnected));
        // Must follow updatePingText above, which may have written the last measured time.
        pingStatus->setText(QStringLiteral("..."));
        break;
    case SessionStatus::ready: {
        QImage ping4 = namedImage(QStringLiteral("ping4"));
        QImage ping5 = namedImage(QStringLiteral("ping5"));
        if (ping4.isNull() || ping5.isNull()) {
            return;
        }
        // Two frames played back and forth have one forward step, so each picture stands for 700
        // ms.
        animateIndicator({ping4, ping5}, true, 700);
        setStatusText("toolbar.connectionStatus.connected", "Connected",
                      colors.color(ColorEntry::toolbarConnectionStatusConnected));
        break;
    }
    case SessionStatus::prepareReconnect:
    case SessionStatus::reconnecting: {
        QImage ping1 = namedImage(QStringLiteral("ping1"));
        QImage ping2 = namedImage(QStringLiteral("ping2"));
        QImage ping3 = namedImage(QStringLiteral("ping3"));
        if (ping1.isNull() || ping2.isNull() || ping3.isNull()) {
            return;
        }
        // Repeated entries hold a picture longer: 2000 ms over six entries is 333 ms each, so
        // ping1 stands for two steps, and ping2 for three across the wrap from last to first.
        animateIndicator({ping2, ping3, ping1, ping1, ping2, ping2}, false, 2000);
        setStatusText("toolbar.connectionStatus.reconnecting", "Reconnecting",
                      colors.color(ColorEntry::toolbarConnectionStatusReconnecting));
        break;
    }
    // Other states refresh the ping text only and keep the indicator and status text.
    default: break;
    }
}

// Resets step_ together with the sequence, because currentFrame indexes the sequence with it
// unchecked. Repainting is left to the caller.
void PingConnectionView::removeIndicator() {
    frameTimer_.stop();
    frames_.clear();
    frameSequence_.clear();
    step_ = 0;
    showsDot_ = false;
}

void PingConnectionView::showDisconnectedDot() {
    removeIndicator();
    showsDot_ = true;
    imageView->update();
}

void PingConnectionView::animateIndicator(std::vector<QImage> images, bool autoreverses, int durationMs) {
    removeIndicator();
    frames_ = std::move(images);
    autoreverses_ = autoreverses;
    durationMs_ = durationMs;
    const int count = int(frames_.size());
    for (int i = 0; i < count; ++i) {
        frameSequence_.push_back(i);
    }
    // The way back leaves out both end frames, so neither shows twice in a row: three frames give
    // 0, 1, 2, 1.
    if (autoreverses) {
        // Forward over the duration, then back over it again.
        for (int i = count - 2; i > 0; --i) {
            frameSequence_.push_back(i);
        }
    }
    // Three frames over 700 ms back and forth make two forward steps of 350 ms. The lower bound of
    // 1 avoids dividing by zero for a single frame.
    const int forwardSteps = autoreverses ? std::max(1, count - 1) : count;
    frameTimer_.start(std::max(1, durationMs / forwardSteps));
    imageView->update();
}

void PingConnectionView::nextFrame() {
    if (frameSequence_.empty()) {
        return;
    }
    // The empty check above also keeps this modulo from dividing by zero.
    step_ = (step_ + 1) % frameSequence_.size();
    imageView->update();
}

bool PingConnectionView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imageView && event->type() == QEvent::Paint) {
        paintIndicator();
        // Returning true stops the child's own paint handling after ours.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PingConnectionView::paintIndicator() {
    QPainter painter(imageView);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = imageView->rect();
    if (showsDot_) {
        // A dot at (8, 4), half the host's width and height.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::shared().color(ColorEntry::toolbarConnectionStatusDisconnected));
        painter.drawEllipse(QRectF(8.0, 4.0, bounds.width() / 2.0, bounds.height() / 2.0));
        return;
    }
    const int frame = currentFrame();
    // Before the first state currentFrame is -1, and nothing is drawn.
    if (frame < 0 || std::size_t(frame) >= frames_.size()) {
        return;
    }
    const QImage& image = frames_[std::size_t(frame)];
    // Fits the picture into the 24 by 16 child and centres it: a 32 by 32 image becomes 16 by 16,
    // drawn at (4, 0).
    const QSizeF size = image.size().scaled(bounds.size().toSize(), Qt::KeepAspectRatio);
    painter.drawImage(
        QRectF(QPointF(bounds.center().x() - size.width() / 2.0, bounds.center().y() - size.height() / 2.0),
               size),
        image);
}

} // namespace quantelo
