#include "controls/views/ToolbarDraggingView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quantelo {

ToolbarDraggingView::ToolbarDraggingView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(2);
    header_ = new QLabel(this);
    content_ = new QLabel(this);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    column->addWidget(header_);
    column->addWidget(content_);
}

} // namespace quantelo
