/*
 * Paints a background, a tinted icon and a title near the bottom, each chosen by state with
 * disabled ahead of hovered, and carries a counter badge as a child label. setImage prepares one
 * tint per state, so a paint merely picks one. createBadge does nothing without an image, so
 * setImage comes first, and setCounter shows a badge only after both. Entering and leaving with
 * the mouse recolours the badge along with the painted parts.
 */
#include "controls/buttons/ToolbarButton.h"

#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

#include <cmath>

namespace quantelo {
namespace {

constexpr int kBadgeOverlap = 4;
constexpr int kBadgeLimit = 1000;
constexpr int kBadgeMaximum = 100;
constexpr double kBadgeRadius = 6.0;
constexpr int kTitleBottom = 9;
constexpr int kShakeMilliseconds = 1000;

} // namespace

ToolbarButton::ToolbarButton(QWidget* parent)
    : QAbstractButton(parent), titleColor(Qt::gray), activeTitleColor(QColor(0, 122, 255)),
      disabledColor(QColor(128, 128, 128, 128)) {
    setAttribute(Qt::WA_Hover);
}

void ToolbarButton::setImage(const QImage& image) {
    assertOnMainThread();
    image_ = image;
    updateTintedImages();
    update();
}

void ToolbarButton::updateTintedImages() {
    if (image_.isNull()) {
        return;
    }
    // The tints keep the colours of this moment; a colour field changed later reaches the icon
    // only when this runs again.
    img = tintedImage(image_, titleColor);
    hoveredImg = tintedImage(image_, activeTitleColor);
    disabledImg = tintedImage(image_, disabledColor);
}

QRect ToolbarButton::imageRect(const QImage& image) const {
    // Measured in device-independent pixels: a 40 by 40 image with a pixel ratio of 2 counts as 20
    // by 20.
    const QSizeF size = image.deviceIndependentSize();
    const double x = (width() - size.width()) / 2;
    // y grows downwards, so a positive imageOffset raises the icon.
    const double y = (height() - size.height()) / 2 - imageOffset;
    // Integral: the origin down, the far edges up.
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    // Rounding outwards keeps the whole icon inside: 20 wide in a button of 41 spans 10.5 to 30.5,
    // which becomes left 10 and width 21.
    return {left, top, static_cast<int>(std::ceil(x + size.width())) - left,
            static_cast<int>(std::ceil(y + size.height())) - top};
}

void ToolbarButton::setBadgeBackground(const QColor& color) {
    const QColor border = Colors::shared().activeTabBackgroundColor();
    // HexArgb keeps the alpha of translucent colours. The first arg call fills both uses of %1 and
    // the %2, leaving %3 for the radius.
    countLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; "
                                             "border-radius: %3px; }")
                                  .arg(border.name(QColor::HexArgb), color.name(QColor::HexArgb))
                                  .arg(kBadgeRadius));
}

void ToolbarButton::createBadge() {
    assertOnMainThread();
    if (image_.isNull()) {
        return;
    }
    // A repeated call replaces the badge instead of stacking a second label on it.
    delete countLabel.data();
    countLabel = new QLabel(this);
    QFont font = countLabel->font();
    font.setPointSizeF(10);
    countLabel->setFont(font);
    countLabel->setAlignment(Qt::AlignCenter);
    countLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    // Lets clicks on the badge reach the button beneath.
    countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setBadgeBackground(titleColor);
    countLabel->hide();
}

void ToolbarButton::setCounter(int value, bool shake) {
    assertOnMainThread();
    setAccessibleName(QString::number(value));
    counter = value;
    // The count is kept even without a badge, but createBadge does not show it; a badge made later
    // stays hidden until the next setCounter.
    if (image_.isNull() || countLabel.isNull()) {
        return;
    }
    countLabel->setVisible(value != 0);
    // 100 is still shown as a number and 101 becomes "100+"; 0 has hidden the label above.
    countLabel->setText(value > kBadgeMaximum ? QStringLiteral("100+") : QString::number(value));

    const QSize fitted =
        QFontMetrics(countLabel->font())
            .boundingRect(QRect(0, 0, kBadgeLimit, kBadgeLimit), Qt::AlignCenter, countLabel->text())
            .size();
    const QRect icon = imageRect(image_);
    // Overlaps the icon's upper right corner by 4 pixels: an icon at x 10 and 21 wide puts the
    // badge at x 27.
    QRect frame(icon.x() + icon.width() - kBadgeOverlap, icon.y() - kBadgeOverlap, fitted.width() + 1,
                fitted.height());
    if (frame.x() + frame.width() > width()) {
        // Pushed back inside the right edge: a badge 20 wide at x 27 in a button of 41 moves to x
        // 21.
        frame.moveLeft(width() - frame.width());
    }
    // Stopped before the badge is placed, since a running shake would go on moving it around the
    // old origin.
    if (shake_ && shake_->state() == QAbstractAnimation::Running) {
        shake_->stop();
    }
    countLabel->setGeometry(frame);
    badgeOrigin_ = frame.topLeft();
    if (shake) {
        runShake();
    }
}

// The badge bounces: 0, -10, 0, -7, 0, -4, 0 points over the first seven key
// times of a second (0 to 0.75 by eighths); it rests from there to the end.
void ToolbarButton::runShake() {
    // The animation belongs to the button, so finished ones would pile up if they were not deleted
    // here.
    delete shake_.data();
    shake_ = new QPropertyAnimation(countLabel.data(), "pos", this);
    shake_->setDuration(kShakeMilliseconds);
    const int offsets[] = {0, -10, 0, -7, 0, -4, 0};
    for (int index = 0; index < 7; ++index) {
        shake_->setKeyValueAt(index * 0.125, badgeOrigin_ + QPoint(0, offsets[index]));
    }
    shake_->setKeyValueAt(1.0, badgeOrigin_);
    shake_->start();
}

void ToolbarButton::updateBadgeColor() {
    if (countLabel.isNull()) {
        return;
    }
    setBadgeBackground(isHovered ? activeTitleColor : titleColor);
    countLabel->update();
}

void ToolbarButton::mouseEntered() {
    isHovered = true;
    updateBadgeColor();
    update();
}

void ToolbarButton::mouseExited() {
    isHovered = false;
    updateBadgeColor();
    update();
}

void ToolbarButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    mouseEntered();
}

void ToolbarButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    mouseExited();
}

void ToolbarButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        const std::optional<QString>& tip = isEnabled() ? enabledTooltip : disabledTooltip;
        // The tip is applied only when the enabled state changes, so a newly assigned one waits
        // for that; an absent tip clears the tooltip.
        setToolTip(tip.value_or(QString()));
    }
}

void ToolbarButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.fillRect(rect(), !enabled ? disabledBackground : isHovered ? hoveredBackground : background);
    const QImage& icon = !enabled ? disabledImg : isHovered ? hoveredImg : img;
    if (!icon.isNull()) {
        painter.drawImage(imageRect(icon), icon);
    }
    const QFont& font = Font::toolbarTitle();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(!enabled ? disabledColor : isHovered ? activeTitleColor : titleColor);
    const int textHeight = metrics.height();
    // Leaves 9 pixels below the text: at a height of 60 and a text height of 14 the title starts
    // at y 37.
    const QRect titleRect(0, height() - textHeight - kTitleBottom, width(), textHeight);
    painter.drawText(titleRect, Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, width()));
}

} // namespace quantelo
