/*
 * Keeps the full message apart from what the label displays: the label gets a shortened copy,
 * recomputed on each show and resize, and the tooltip is filled only when the full text does not
 * fit. A colour set earlier is remembered and used by later messages.
 */
#include "login/LoginMessageView.h"

#include "controls/views/Font.h"
#include "controls/views/FontHelpers.h"
#include "theme/Colors.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace quantelo {

LoginMessageView::LoginMessageView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    messageText_ = new QLabel(this);
    messageText_->setObjectName(QStringLiteral("LoginMessageText"));
    messageText_->setAlignment(Qt::AlignCenter);
    messageText_->setTextFormat(Qt::PlainText);
    // A label otherwise asks for the width of its text, so a long message would widen the form;
    // this lets the layout squeeze it.
    messageText_->setMinimumWidth(1);
    layout->addWidget(messageText_);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void LoginMessageView::show(const QString& text) {
    text_ = text;
    const QFont font = Font::face(Font::regularFaceName(), 12);
    // Set before updateToolTip(), which measures the text with the label's own font.
    messageText_->setFont(font);
    QPalette palette = messageText_->palette();
    palette.setColor(QPalette::WindowText,
                     textColor_.isValid() ? textColor_ : Colors::shared().loginButtonErrorTextColor());
    messageText_->setPalette(palette);
    updateToolTip();
    QWidget::show();
}

void LoginMessageView::setTextColor(const QColor& color) {
    textColor_ = color;
    QPalette palette = messageText_->palette();
    palette.setColor(QPalette::WindowText, color);
    messageText_->setPalette(palette);
}

bool LoginMessageView::isTextTruncated() const {
    return quantelo::isTextTruncated(text_, messageText_->font(), messageText_->contentsRect().size());
}

void LoginMessageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateToolTip();
}

// The label shows what fits, cut with an ellipsis; the tooltip the whole text.
void LoginMessageView::updateToolTip() {
    const QFontMetrics metrics(messageText_->font());
    const int width = messageText_->contentsRect().width();
    // Cut from the stored text and not from the label's, so a wider strip brings the missing words
    // back.
    messageText_->setText(metrics.elidedText(text_, Qt::ElideRight, width));
    setToolTip(isTextTruncated() ? text_ : QString());
}

} // namespace quantelo
