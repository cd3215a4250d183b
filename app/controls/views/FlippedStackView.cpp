/*
 * Stacks its child views from the top edge downwards without outer margins; each added view goes
 * below the earlier ones.
 */
#include "controls/views/FlippedStackView.h"

#include <QVBoxLayout>

namespace quantelo {

FlippedStackView::FlippedStackView(QWidget* parent) : QWidget(parent), stack_(new QVBoxLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setDirection(QBoxLayout::TopToBottom);
    stack_->setAlignment(Qt::AlignTop);
}

void FlippedStackView::addArrangedSubview(QWidget* view) { stack_->addWidget(view); }

} // namespace quantelo
