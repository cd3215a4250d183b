#include "controls/views/TransientPopover.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

TransientPopover::TransientPopover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup), content_(content) {
    setObjectName(QStringLiteral("transientPopover"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    if (content != nullptr) {
        content->setParent(this);
        column->addWidget(content);
    }
}

TransientPopover::~TransientPopover() = default;

QRect TransientPopover::placement(const QWidget& anchor, const QRect& rect, PopoverEdge edge,
                                  const QSize& size) {
    const auto placed = [&](PopoverEdge side) {
        QPoint at;
        switch (side) {
        case PopoverEdge::maxX: at = QPoint(rect.right() + 2, rect.center().y() - size.height() / 2); break;
        case PopoverEdge::minX:
            at = QPoint(rect.left() - 2 - size.width(), rect.center().y() - size.height() / 2);
            break;
        case PopoverEdge::maxY: at = QPoint(rect.center().x() - size.width() / 2, rect.bottom() + 2); break;
        case PopoverEdge::minY:
            at = QPoint(rect.center().x() - size.width() / 2, rect.top() - 2 - size.height());
            break;
        }
        return QRect(anchor.mapToGlobal(at), size);
    };
    QRect shown = placed(edge);
    const QScreen* screen = anchor.screen() != nullptr ? anchor.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr && !screen->availableGeometry().contains(shown)) {
        const PopoverEdge other = edge == PopoverEdge::maxX   ? PopoverEdge::minX
                                  : edge == PopoverEdge::minX ? PopoverEdge::maxX
                                  : edge == PopoverEdge::maxY ? PopoverEdge::minY
                                                              : PopoverEdge::maxY;
        if (const QRect flipped = placed(other); screen->availableGeometry().contains(flipped)) {
            shown = flipped;
        }
    }
    // Kept on the screen: moved in from an edge it would cross.
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        shown.moveLeft(
            std::clamp(shown.left(), area.left(), std::max(area.left(), area.right() - shown.width() + 1)));
        shown.moveTop(
            std::clamp(shown.top(), area.top(), std::max(area.top(), area.bottom() - shown.height() + 1)));
    }
    return shown;
}

void TransientPopover::showRelativeTo(QWidget& anchor, const QRect& rect, PopoverEdge edge) {
    // A size the opener chose stays; otherwise the content's.
    if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
    }
    setGeometry(placement(anchor, rect, edge, size().expandedTo(minimumSizeHint())));
    show();
}

void TransientPopover::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    qApp->installEventFilter(this);
}

bool TransientPopover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        QApplication::activePopupWidget() == this) {
        close();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TransientPopover::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
    if (closedOnce_) {
        return;
    }
    closedOnce_ = true;
    Q_EMIT closed();
    deleteLater();
}

} // namespace quantelo
