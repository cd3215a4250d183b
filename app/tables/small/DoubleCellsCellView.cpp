#include "tables/small/DoubleCellsCellView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quantelo {

DoubleCellsCellView::DoubleCellsCellView(QWidget* parent)
    : QWidget(parent), firstTextField_(new QLabel(this)), secondTextField_(new QLabel(this)),
      divider_(new QWidget(this)) {
    divider_->setFixedWidth(1);
    divider_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(firstTextField_, 1);
    layout->addWidget(divider_);
    layout->addWidget(secondTextField_, 1);
}

} // namespace quantelo
