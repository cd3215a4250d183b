/*
 * Builds a small text window and places it beside a rectangle of another widget. The constructor
 * does the styling and layout, so the static function only measures the result, works out a
 * position in the view's own coordinates and maps it to the screen.
 */
#include "workspace/InfoPopoverViewController.h"

#include "theme/Colors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quantelo {

InfoPopoverViewController::InfoPopoverViewController(const QString& text)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), text_(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the active window, and so the keyboard focus, where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.alertBackground());
    palette.setColor(QPalette::WindowText, colors.textFieldTextColor());
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setMaximumWidth(260);
    layout->addWidget(label);
    adjustSize();
}

InfoPopoverViewController* InfoPopoverViewController::showPopover(QWidget& view, QRect rect,
                                                                  const QString& text, PopoverEdge edge) {
    auto* popover = new InfoPopoverViewController(text);
    // A hidden view gives no useful screen position, so the popover is returned unplaced and
    // unshown.
    if (!view.isVisible() || view.window() == nullptr || !view.window()->isVisible()) {
        return popover;
    }
    if (rect.isEmpty()) {
        rect = view.rect();
    }
    const QSize size = popover->sizeHint();
    QPoint at;
    switch (edge) {
    // The gap of 4 starts from right(), which is left + width - 1: for a rectangle at 0,0 of 100
    // by 20 and a popover 30 high, x is 103 and y is 9 - 15 = -6.
    case PopoverEdge::maxX: at = QPoint(rect.right() + 4, rect.center().y() - size.height() / 2); break;
    case PopoverEdge::minX:
        at = QPoint(rect.left() - 4 - size.width(), rect.center().y() - size.height() / 2);
        break;
    case PopoverEdge::maxY: at = QPoint(rect.center().x() - size.width() / 2, rect.bottom() + 4); break;
    case PopoverEdge::minY:
        at = QPoint(rect.center().x() - size.width() / 2, rect.top() - 4 - size.height());
        break;
    }
    popover->move(view.mapToGlobal(at));
    popover->show();
    return popover;
}

} // namespace quantelo
