#include "controls/views/ToolbarTableView.h"

#include <QMouseEvent>

namespace quantelo {

ToolbarTableView::ToolbarTableView(QWidget* parent) : QListWidget(parent) {}

void ToolbarTableView::rebuildRows() {
    innerObjects_.clear();
    if (groups) {
        for (ToolbarTableGroup* group : *groups) {
            innerObjects_.push_back({group, QString()});
            if (group->isOpen()) {
                for (const QString& object : group->objects()) {
                    innerObjects_.push_back({nullptr, object});
                }
            }
        }
    }
    clear();
    for (const ToolbarTableRow& row : innerObjects_) {
        addItem(row.group != nullptr ? row.group->title() : row.object);
    }
}

void ToolbarTableView::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    const int row = indexAt(event->position().toPoint()).row();
    if (row < 0 || row >= int(innerObjects_.size())) {
        return;
    }
    ToolbarTableGroup* group = innerObjects_[std::size_t(row)].group;
    if (group != nullptr && group->isExpandable()) {
        group->setOpen(!group->isOpen());
        rebuildRows();
    }
}

} // namespace quantelo
