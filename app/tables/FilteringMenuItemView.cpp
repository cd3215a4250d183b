/*
 * Lays out two labelled text fields and passes both texts on together when Return is pressed in
 * either. Only Return or a direct call to confirmFields reports them; typing or leaving a field
 * does not.
 */
#include "tables/FilteringMenuItemView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quantelo {

FilteringMenuItemView::FilteringMenuItemView(QWidget* parent)
    : QWidget(parent), lblMore_(new QLabel(this)), lblLess_(new QLabel(this)),
      moreField_(new QLineEdit(this)), lessField_(new QLineEdit(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(lblMore_, 0, 0);
    layout->addWidget(moreField_, 0, 1);
    layout->addWidget(lblLess_, 1, 0);
    layout->addWidget(lessField_, 1, 1);
    // Return and the keypad's Enter both end an edit of a line edit.
    connect(moreField_, &QLineEdit::returnPressed, this, &FilteringMenuItemView::confirmFields);
    connect(lessField_, &QLineEdit::returnPressed, this, &FilteringMenuItemView::confirmFields);
}

void FilteringMenuItemView::setMoreLabel(const QString& text) {
    moreLabel_ = text;
    lblMore_->setText(text);
}

void FilteringMenuItemView::setLessLabel(const QString& text) {
    lessLabel_ = text;
    lblLess_->setText(text);
}

// The texts go out as typed, empty ones included, so the delegate has to parse them. The locked
// pointer keeps the delegate alive during the call; without a delegate nothing happens.
void FilteringMenuItemView::confirmFields() {
    if (const auto delegate = fieldsDelegate.lock()) {
        delegate->fieldsChanged(*this, moreField_->text(), lessField_->text());
    }
}

} // namespace quantelo
