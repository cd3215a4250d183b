#include "tables/small/CustomRowView.h"

#include "theme/Colors.h"

#include <QPainter>

namespace quantelo {

void CustomRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect, bool selected) {
    if (!selected) {
        return;
    }
    painter.fillRect(rect, Colors::shared().color(ColorEntry::tableRowSelectedColor));
}

void CustomRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    drawSelectionInRect(*painter, option.rect, selected);
    // The content over it, without the style's own selection.
    plain.state.setFlag(QStyle::State_Selected, false);
    QStyledItemDelegate::paint(painter, plain, index);
}

} // namespace quantelo
