#pragma once

#include <QStyledItemDelegate>

namespace quantelo {

// Draws the rows of a table with the selection in the theme's selected-row
// colour instead of the style's highlight. Main thread only.
class CustomRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills the rectangle with `tableRowSelectedColor` when the row is selected.
    static void drawSelectionInRect(QPainter& painter, const QRectF& rect, bool selected);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace quantelo
