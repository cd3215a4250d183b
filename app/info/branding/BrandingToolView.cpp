/*
 * Shows one tool address in either of two states: an address that the button opens, or plain text
 * with the button off. Both states set the stored address, the label and the button together, so
 * the button acts on what was shown last.
 */
#include "info/branding/BrandingToolView.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quantelo {

BrandingToolView::BrandingToolView(QWidget* parent, Opener opener)
    : QWidget(parent),
      opener_(opener ? std::move(opener)
                     : Opener([](const QUrl& address) { return QDesktopServices::openUrl(address); })) {
    auto* column = new QVBoxLayout(this);
    titleLabel_ = new QLabel(this);
    QFont bold = titleLabel_->font();
    bold.setBold(true);
    titleLabel_->setFont(bold);
    addressLabel_ = new QLabel(this);
    // Shown as text, never as rich text or a link.
    addressLabel_->setTextFormat(Qt::PlainText);
    addressLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addressLabel_->setWordWrap(true);
    openButton_ = new QPushButton(QString::fromStdString(localized("brandingTool.openInBrowser")), this);
    openButton_->setEnabled(false);
    column->addWidget(titleLabel_);
    column->addWidget(addressLabel_);
    column->addWidget(openButton_, 0, Qt::AlignLeft);
    column->addStretch(1);
    // Opens the stored address, not the label's text, because the label leaves out the query that
    // the page may need. After showText the stored address is empty, hence invalid, and a click
    // does nothing.
    connect(openButton_, &QPushButton::clicked, this, [this] {
        if (address_.isValid()) {
            opener_(address_);
        }
    });
}

void BrandingToolView::setTitle(const QString& title) { titleLabel_->setText(title); }

// Keeps the full address for opening and drops user name, password and query from the label alone,
// so text selected there carries none of them.
void BrandingToolView::showAddress(const QUrl& address) {
    address_ = address;
    // The address as the user reads it; a token in its query stays out of sight.
    addressLabel_->setText(address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    openButton_->setEnabled(true);
}

void BrandingToolView::showText(const QString& text) {
    address_.clear();
    addressLabel_->setText(text);
    openButton_->setEnabled(false);
}

} // namespace quantelo
