#pragma once

#include <QStyledItemDelegate>

namespace quantelo {

// The row drawing of the drop-down list: a selected row looks like the others
// (its own background, no highlight). Main thread only.
class MyRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace quantelo
