/*
 * Reports the text of one input along a single path: Return, the clear button and the closing of a
 * watched menu end in handBack, which reads the input at that moment. The delegate is locked for
 * each report, so a receiver that has gone is skipped. Nothing remembers the last text sent, so
 * pressing Return and then closing the menu reports the same text twice.
 */
#include "tables/filters/QuickFilteringMenuItemView.h"

#include "theme/Colors.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

namespace quantelo {

QuickFilteringMenuItemView::QuickFilteringMenuItemView(QWidget* parent)
    : QWidget(parent), lblMatching_(new QLabel(this)), tfMatching_(new QLineEdit(this)),
      btnClear_(new QToolButton(this)) {
    fieldsTextColor = Colors::shared().textFieldTextColor();
    resize(defaultSize);
    btnClear_->setText(QStringLiteral("\u2715"));
    btnClear_->setAutoRaise(true);
    // Clicking the button leaves the keyboard focus where it was, so typing can go on in the
    // input.
    btnClear_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(lblMatching_, 0, 0, 1, 2);
    layout->addWidget(tfMatching_, 1, 0);
    layout->addWidget(btnClear_, 1, 1);
    connect(tfMatching_, &QLineEdit::returnPressed, this, &QuickFilteringMenuItemView::textFieldAction);
    connect(btnClear_, &QToolButton::clicked, this, &QuickFilteringMenuItemView::clearBtnAction);
}

void QuickFilteringMenuItemView::setMatchingLabel(const QString& text) {
    matchingLabel_ = text;
    lblMatching_->setText(text);
}

void QuickFilteringMenuItemView::setMatchingField(const QString& text) {
    QPalette palette = tfMatching_->palette();
    // The colour is read on each call, so a later change of fieldsTextColor shows only when the
    // text is set again.
    palette.setColor(QPalette::Text, fieldsTextColor);
    tfMatching_->setPalette(palette);
    tfMatching_->setText(text);
}

void QuickFilteringMenuItemView::watchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToHide, this, &QuickFilteringMenuItemView::menuDidClose);
}

void QuickFilteringMenuItemView::handBack() {
    const auto delegate = fieldsDelegate.lock();
    if (!delegate) {
        return;
    }
    const QString text = tfMatching_->text();
    delegate->matchingValueChanged(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void QuickFilteringMenuItemView::textFieldAction() { handBack(); }

void QuickFilteringMenuItemView::clearBtnAction() {
    // Clearing from code does not emit returnPressed, so the empty text has to be handed back
    // explicitly.
    tfMatching_->clear();
    handBack();
}

void QuickFilteringMenuItemView::menuDidClose() { handBack(); }

} // namespace quantelo
