/*
 * Draws each row through the base delegate, from a copy of the option without the selection and
 * focus flags.
 */
#include "controls/views/MyRowView.h"

namespace quantelo {

void MyRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
}

} // namespace quantelo
