#include "controls/views/InfoPopoverViewController.h"

#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

InfoPopoverViewController::InfoPopoverViewController(const QString& text)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), text_(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    applyColors();
    // A switch of the theme while it shows gives it the new theme's colours.
    themeObserver_ = observeColorTheme([this](const Notification&) { applyColors(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    textField_ = new QLabel(this);
    textField_->setWordWrap(true);
    layout->addWidget(textField_);
    viewDidLoad();
    adjustSize();
}

void InfoPopoverViewController::applyColors() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.alertBackground());
    palette.setColor(QPalette::WindowText, colors.textFieldTextColor());
    setPalette(palette);
}

void InfoPopoverViewController::viewDidLoad() {
    textField_->setText(text_);
    // The text's own extent, wrapped at the widest it may be.
    const QFontMetricsF metrics(textField_->font());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, maxWidth, std::numeric_limits<int>::max() / 2.0),
                                               Qt::TextWordWrap, text_);
    textField_->setFixedSize(static_cast<int>(std::ceil(bounds.width())) + 10,
                             static_cast<int>(std::ceil(bounds.height())));
    textField_->setAccessibleName(QStringLiteral("info_tooltip"));
}

InfoPopoverViewController* InfoPopoverViewController::showPopover(QWidget& view, QRect rect,
                                                                  const QString& text, PopoverEdge edge) {
    auto* popover = new InfoPopoverViewController(text);
    if (!view.isVisible() || view.window() == nullptr || !view.window()->isVisible()) {
        return popover;
    }
    if (rect.isEmpty()) {
        rect = view.rect();
    }
    const QSize size = popover->size();
    const auto placed = [&rect, &size, &view](PopoverEdge side) {
        QPoint at;
        switch (side) {
        case PopoverEdge::maxX: at = QPoint(rect.right() + 4, rect.center().y() - size.height() / 2); break;
        case PopoverEdge::minX:
            at = QPoint(rect.left() - 4 - size.width(), rect.center().y() - size.height() / 2);
            break;
        case PopoverEdge::maxY: at = QPoint(rect.center().x() - size.width() / 2, rect.bottom() + 4); break;
        case PopoverEdge::minY:
            at = QPoint(rect.center().x() - size.width() / 2, rect.top() - 4 - size.height());
            break;
        }
        return QRect(view.mapToGlobal(at), size);
    };
    QRect shown = placed(edge);
    // Kept on the screen of the view: beside the other edge when the asked
    // one has no room, and moved inside the screen what still sticks out.
    if (const QScreen* screen = view.screen()) {
        const QRect area = screen->availableGeometry();
        if (!area.contains(shown)) {
            const PopoverEdge other = edge == PopoverEdge::maxX   ? PopoverEdge::minX
                                      : edge == PopoverEdge::minX ? PopoverEdge::maxX
                                      : edge == PopoverEdge::maxY ? PopoverEdge::minY
                                                                  : PopoverEdge::maxY;
            if (const QRect flipped = placed(other); area.contains(flipped)) {
                shown = flipped;
            }
        }
        shown.moveLeft(
            std::clamp(shown.left(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
        shown.moveTop(
            std::clamp(shown.top(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
    }
    popover->move(shown.topLeft());
    popover->anchorWindow_ = view.window();
    // Its window going takes the hint down with it, whoever deletes it.
    connect(view.window(), &QObject::destroyed, popover, [popover] { popover->dismiss(); });
    QCoreApplication::instance()->installEventFilter(popover);
    popover->show();
    return popover;
}

bool InfoPopoverViewController::eventFilter(QObject* watched, QEvent* event) {
    // The hint is read and done with: a press anywhere (its own panel,
    // another window, a box), Escape, the terminal losing the keys, or its
    // window moving, going or hiding closes it. The popover stays the
    // caller's to delete.
    if (!isVisible()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        if (watched->isWidgetType()) {
            dismiss();
        }
        break;
    case QEvent::KeyPress:
        if (watched->isWidgetType() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // The Escape that closes the hint closes nothing else.
            dismiss();
            return true;
        }
        break;
    case QEvent::ApplicationDeactivate: dismiss(); break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (watched == anchorWindow_.data()) {
            dismiss();
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void InfoPopoverViewController::dismiss() {
    hide();
    QCoreApplication::instance()->removeEventFilter(this);
    if (anchorWindow_) {
        disconnect(anchorWindow_, &QObject::destroyed, this, nullptr);
    }
}

} // namespace quantelo
