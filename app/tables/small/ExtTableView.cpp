#include "tables/small/ExtTableView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace quantelo {

ExtTableView::ExtTableView(QWidget* parent) : QTableWidget(parent) {}

void ExtTableView::setExtDelegate(ExtTableViewDelegate* delegate, QObject* lifetime) {
    extDelegate_ = lifetime != nullptr ? delegate : nullptr;
    extDelegateLifetime_ = lifetime;
}

ExtTableViewDelegate* ExtTableView::extDelegate() const {
    return extDelegateLifetime_.isNull() ? nullptr : extDelegate_;
}

std::pair<int, int> ExtTableView::cellAt(const QPoint& point) const {
    return {rowAt(point.y()), columnAt(point.x())};
}

void ExtTableView::mousePressEvent(QMouseEvent* event) {
    const auto [row, column] = cellAt(event->position().toPoint());
    if (auto* delegate = extDelegate()) {
        if (event->button() == Qt::RightButton) {
            delegate->extTableViewRightMouseDown(*this, row, column);
        } else if (event->button() == Qt::LeftButton) {
            delegate->extTableViewMouseDown(*this, row, column);
        }
    }
    QTableWidget::mousePressEvent(event);
}

void ExtTableView::mouseReleaseEvent(QMouseEvent* event) {
    const auto [row, column] = cellAt(event->position().toPoint());
    if (auto* delegate = extDelegate()) {
        if (event->button() == Qt::RightButton) {
            delegate->extTableViewRightMouseUp(*this, row, column);
        } else if (event->button() == Qt::LeftButton) {
            delegate->extTableViewMouseUp(*this, row, column);
        }
    }
    QTableWidget::mouseReleaseEvent(event);
}

QMenu* ExtTableView::menuForPoint(const QPoint& point) {
    const auto [row, column] = cellAt(point);
    if (auto* delegate = extDelegate()) {
        if (QMenu* menu = delegate->extTableViewMenu(*this, row, column)) {
            return menu;
        }
    }
    return menu_;
}

void ExtTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = menuForPoint(viewport()->mapFrom(this, event->pos()))) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableWidget::contextMenuEvent(event);
}

} // namespace quantelo
