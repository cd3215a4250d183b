/*
 * Stacks a background, a dot, a label and an underline as child widgets and recolours, shows or
 * places them as the button's state changes. layoutContent is the single place that positions
 * them. Changing the title, font or dot lays them out again within the present width; updateWidth
 * fits the width to them, so the owner calls it after those are set. Clicks and hovering arrive as
 * the button's own events, and a click goes out through the delegate.
 */
#include "controls/tabs/UnderlinedButton.h"

#include "controls/views/ColoredView.h"
#include "controls/views/UnderlinedColoredPoint.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace quantelo {

UnderlinedButton::UnderlinedButton(std::shared_ptr<UnderlinedItem> item, const QRect& frame, QWidget* parent)
    : QWidget(parent), item_(item ? std::move(item) : std::make_shared<UnderlinedItem>()),
      textColot_(Colors::shared().textFieldTextColor()),
      activeTextColor_(Colors::shared().selectedUnderlinedViewColor()) {
    setGeometry(frame);
    loadContent();
}

UnderlinedButton::~UnderlinedButton() = default;

void UnderlinedButton::loadContent() {
    // Made first so that it lies beneath the dot, label and line: later siblings stack on top.
    backView_ = new ColoredView(this);
    backView_->setBackgroundColor(Qt::transparent);
    point_ = new UnderlinedColoredPoint(this);
    point_->setFixedSize(pointSize, pointSize);
    point_->hide();
    textLbl_ = new QLabel(this);
    textLbl_->setAlignment(Qt::AlignCenter);
    bottomLine_ = new ColoredView(this);
    bottomLine_->setBackgroundColor(activeTextColor_);
    for (QWidget* part : {static_cast<QWidget*>(backView_), static_cast<QWidget*>(point_),
                          static_cast<QWidget*>(textLbl_), static_cast<QWidget*>(bottomLine_)}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Needs all four parts in place, as it goes on to layoutContent.
    updateTitle();
    setLabelColor(textColot_);
    setFixedSize(size());
    setSelected(false);
}

void UnderlinedButton::updateTitle() {
    QString title = item_->name;
    if (item_->count) {
        title += QStringLiteral(" (") + QString::number(*item_->count) + QStringLiteral(")");
    }
    textLbl_->setText(title);
    layoutContent();
}

void UnderlinedButton::updateWidth() {
    // Text 41.3 wide with a spacing of 30 and a dot (6 + 4) gives 81.3, which is rounded up to 82
    // below.
    double width = QFontMetricsF(textLbl_->font()).horizontalAdvance(textLbl_->text()) + buttonOverSpace;
    if (pointColor_) {
        width += point_->width() + stackSpacing;
    }
    const int newWidth = static_cast<int>(std::ceil(width));
    setFixedSize(newWidth, height());
    // Called directly because setFixedSize brings no resize event when the size is unchanged.
    layoutContent();
}

void UnderlinedButton::layoutContent() {
    backView_->setGeometry(rect());
    const QFontMetricsF metrics(textLbl_->font());
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(textLbl_->text())));
    const int dotWidth = pointColor_ ? point_->width() + stackSpacing : 0;
    const int contentWidth = textWidth + dotWidth;
    // Dot and label are centred as one block: in a button 82 wide, text 42 and dot 10 make 52, so
    // the block and the underline start at 15 and the label at 25.
    const int left = (width() - contentWidth) / 2;
    const int labelHeight = static_cast<int>(std::ceil(metrics.height()));
    const int top = (height() - labelHeight) / 2;
    point_->move(left, (height() - point_->height()) / 2);
    textLbl_->setGeometry(left + dotWidth, top, textWidth, labelHeight);
    bottomLine_->setGeometry(left, height() - lineThickness, contentWidth, lineThickness);
}

void UnderlinedButton::setLabelColor(const QColor& color) {
    QPalette palette = textLbl_->palette();
    palette.setColor(QPalette::WindowText, color);
    textLbl_->setPalette(palette);
}

void UnderlinedButton::setSelected(bool selected) {
    isSelected_ = selected;
    setLabelColor(selected ? activeTextColor_ : textColot_);
    bottomLine_->setVisible(selected);
}

void UnderlinedButton::setPointColor(std::optional<QColor> color) {
    pointColor_ = std::move(color);
    if (!pointColor_) {
        point_->hide();
    } else {
        point_->show();
        point_->color = *pointColor_;
        point_->update();
    }
    layoutContent();
}

void UnderlinedButton::setActiveTextColor(const QColor& color) {
    activeTextColor_ = color;
    // The line is recoloured even while hidden, so its colour is right when setSelected shows it.
    bottomLine_->setBackgroundColor(color);
    if (isSelected_) {
        setLabelColor(color);
    }
}

void UnderlinedButton::setTextColot(const QColor& color) {
    textColot_ = color;
    if (!isSelected_) {
        setLabelColor(color);
    }
}

void UnderlinedButton::setLabelFont(const QFont& font) {
    textLbl_->setFont(font);
    layoutContent();
}

void UnderlinedButton::mouseEntered() {
    isHovered_ = true;
    backView_->setBackgroundColor(shadowColor);
}

void UnderlinedButton::mouseExited() {
    isHovered_ = false;
    backView_->setBackgroundColor(Qt::transparent);
}

void UnderlinedButton::onTouch() {
    if (auto* delegate = delegate_.get()) {
        delegate->underlinedButtonTouched(*this);
    }
}

void UnderlinedButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void UnderlinedButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    mouseEntered();
}

void UnderlinedButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseExited();
}

// Accepting the press keeps it from the parent and makes Qt send the matching release here, even
// when the pointer has left the button.
void UnderlinedButton::mousePressEvent(QMouseEvent* event) { event->accept(); }

void UnderlinedButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing outside the button therefore cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onTouch();
    }
}

} // namespace quantelo
