/*
 * Paints a combo box by hand and runs its keyboard use through a zero-sized child that holds the
 * focus. When the box gets the focus it passes it to the child, whose reports come back through
 * keyUpInFocus, didBecomeFocused and didResignFocus and update isFocused_, which picks the border
 * colour. The box and arrows come from a cached picture that is redrawn when its key changes, and
 * the icon and title are drawn over it on each paint. Selection changes also refresh the
 * accessibility texts.
 */
#include "controls/inputs/KXPopUpButton.h"

#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/FocusedButtonController.h"
#include "platform/NotificationCenter.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace quantelo {
namespace {

constexpr double kPopUpBorderWidth = 1;
constexpr double kPopUpCornerRadius = 3;
constexpr double kPopUpTitlePadding = 5;
// The image's distance from the box's leading edge and from the title.
constexpr double kPopUpIconInset = 3;

} // namespace

KXPopUpButton::KXPopUpButton(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::ClickFocus);
    focusedView_ = new FocusedButtonController(this);
    focusedView_->setFocusedButtonDelegate(this);
    // Virtual calls do not reach a subclass from a constructor, so this names the version that
    // runs. A subclass with its own applyColors has to apply it in its own constructor; later
    // theme changes do reach the override.
    KXPopUpButton::applyColors();
    ThemeFollower::follow(*this, [this] { changeColorTheme(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this] { updateAccessibility(); });
}

KXPopUpButton::~KXPopUpButton() = default;

// Overwrites the public colour members, so colours an owner has set last until the next theme
// change. It does not repaint; changeColorTheme does that.
void KXPopUpButton::applyColors() {
    const Colors& colors = Colors::shared();
    disabledBackground = colors.disabledButtonBackground();
    activeBackground = colors.buttonBackground();
    borderColor = colors.ecStrokeDefaultColor();
    borderFocusedColor = colors.ecStrokeSelectColor();
    ecArrowColor = colors.ecArrowColor();
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::ButtonText, colors.textFieldTextColor());
    textPalette.setColor(QPalette::Text, colors.textFieldTextColor());
    setPalette(textPalette);
}

void KXPopUpButton::changeColorTheme() {
    applyColors();
    update();
}

void KXPopUpButton::selectItemAtIndex(int index) {
    setCurrentIndex(index);
    // currentIndexChanged is not sent when the index stays the same, so this call refreshes the
    // texts on reselection too.
    updateAccessibility();
}

void KXPopUpButton::selectItemWithTitle(const QString& title) {
    // findText returns -1 for a title that is not in the list, which clears the selection.
    setCurrentIndex(findText(title));
    updateAccessibility();
}

void KXPopUpButton::updateAccessibility() {
    const int index = currentIndex();
    // Index 2 titled "Limit" gives the name "2" and the description "Limit"; no selection gives
    // "-1" and an empty description.
    accessibilityLabel_ = QString::number(index);
    accessibilityValue_ = index < 0 ? std::nullopt : std::optional<QString>(itemText(index));
    setAccessibleName(accessibilityLabel_);
    setAccessibleDescription(accessibilityValue_.value_or(QString()));
}

QPainterPath KXPopUpButton::downArrowPath(const QRectF& box) const {
    // For a 100 by 22 button, box runs from 0.5 to 99.5 across with its middle at 11. The defaults
    // put x at 91.5, the arms at y 13 and the tip at 17.
    const double x = box.right() - stripeButtonWidth / 2;
    const double middle = box.center().y();
    QPainterPath path;
    path.moveTo(x - arrowHalfWidth, middle + arrowPadding);
    path.lineTo(x, middle + arrowPadding + arrowHeight);
    path.lineTo(x + arrowHalfWidth, middle + arrowPadding);
    return path;
}

QPainterPath KXPopUpButton::upArrowPath(const QRectF& box) const {
    const double x = box.right() - stripeButtonWidth / 2;
    const double middle = box.center().y();
    QPainterPath path;
    // Mirrors the down chevron about the middle: arms at y 9 and tip at 5 in the same example,
    // which leaves a gap of twice arrowPadding between the two.
    path.moveTo(x - arrowHalfWidth, middle - arrowPadding);
    path.lineTo(x, middle - arrowPadding - arrowHeight);
    path.lineTo(x + arrowHalfWidth, middle - arrowPadding);
    return path;
}

QPainterPath KXPopUpButton::pullDownArrowPath(const QRectF& box) const {
    const double x = box.right() - stripeButtonWidth / 2;
    const double middle = box.center().y();
    QPainterPath path;
    // A lone chevron is centred on the middle and ignores arrowPadding: y runs from 9 to 13 in the
    // same example.
    path.moveTo(x - arrowHalfWidth, middle - arrowHeight / 2);
    path.lineTo(x, middle + arrowHeight / 2);
    path.lineTo(x + arrowHalfWidth, middle - arrowHeight / 2);
    return path;
}

// The box, stripe and chevrons change only with size, state or colours: they
// are drawn once into a picture that each paint copies, then the title.
void KXPopUpButton::paintEvent(QPaintEvent* /*event*/) {
    const double inset = kPopUpBorderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const bool hasStripe = arrowType != KXPopUpButtonArrowType::none;
    const qreal ratio = devicePixelRatioF();
    // Has to hold each value the cached picture depends on. A new drawing input that is left out
    // of the key would leave the old picture on screen.
    const ChromeKey key{size(),
                        ratio,
                        fillColor().rgba(),
                        strokeColor().rgba(),
                        ecArrowColor.rgba(),
                        arrowType,
                        stripeButtonWidth,
                        arrowHeight,
                        arrowHalfWidth,
                        arrowPadding};
    if (chrome_.isNull() || !(key == chromeKey_)) {
        chromeKey_ = key;
        // Sized in device pixels, so it stays sharp: 100 by 22 at ratio 2 makes 200 by 44, while
        // the ratio set next lets the drawing keep logical coordinates.
        chrome_ = QPixmap((QSizeF(size()) * ratio).toSize());
        chrome_.setDevicePixelRatio(ratio);
        chrome_.fill(Qt::transparent);
        QPainter painter(&chrome_);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(box, kPopUpCornerRadius, kPopUpCornerRadius);
        painter.fillPath(outline, fillColor());
        painter.strokePath(outline, QPen(strokeColor(), kPopUpBorderWidth));
        if (hasStripe) {
            const double x = box.right() - stripeButtonWidth;
            painter.setPen(QPen(strokeColor(), kPopUpBorderWidth));
            painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
            const QPen chevron(ecArrowColor, 1.5);
            if (arrowType == KXPopUpButtonArrowType::double_) {
                painter.strokePath(downArrowPath(box), chevron);
                painter.strokePath(upArrowPath(box), chevron);
            } else {
                painter.strokePath(pullDownArrowPath(box), chevron);
            }
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, chrome_);

    QRectF titleRect = box.adjusted(kPopUpTitlePadding, 0, -kPopUpTitlePadding, 0);
    if (hasStripe) {
        // For the 100 by 22 button the title runs from 5.5 to 78.5, or to 94.5 without a stripe.
        titleRect.setRight(box.right() - stripeButtonWidth - kPopUpTitlePadding);
    }
    // The selected item's image leads, as a platform pop-up shows it; the
    // title takes what is left, and a box too narrow for a letter shows the
    // image alone.
    const QIcon icon = itemIcon(currentIndex());
    if (!icon.isNull()) {
        // The image is a square limited by the box height: a 16 by 16 icon in a box 21 high gets
        // side 15. It then spans 3.5 to 18.5, and the title starts at 21.5.
        const double side = std::min<double>(
            {double(iconSize().width()), double(iconSize().height()), box.height() - 2 * kPopUpIconInset});
        const QRectF iconRect(titleRect.left() - kPopUpTitlePadding + kPopUpIconInset,
                              box.center().y() - side / 2, side, side);
        icon.paint(&painter, iconRect.toAlignedRect(), Qt::AlignCenter,
                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
        titleRect.setLeft(iconRect.right() + kPopUpIconInset);
        if (titleRect.width() < fontMetrics().averageCharWidth() * 2) {
            return;
        }
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(currentText(), Qt::ElideRight, int(titleRect.width())));
}

void KXPopUpButton::handleKeyUp(QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (allowClick) {
            // Cleared before showPopup so that a menu closing within that call can set it again
            // through hidePopup without being overwritten.
            allowClick = false;
            showPopup();
        }
    } else if (event.key() == Qt::Key_Tab) {
        // nextView_ is a QPointer, so a next view that has been destroyed reads as null and the
        // pop-up posts itself instead.
        if (nextView_) {
            focusNotifications_.post(Notification(FocusNotification::focusNextView(), nextView_.data()));
        } else {
            focusNotifications_.post(Notification(FocusNotification::focusNextView(),
                                                  static_cast<QWidget*>(this),
                                                  UserInfo{{std::string(), std::string("self")}}));
        }
    }
}

void KXPopUpButton::hidePopup() {
    QComboBox::hidePopup();
    allowClick = true;
}

void KXPopUpButton::keyUpInFocus(QKeyEvent& event) { handleKeyUp(event); }

void KXPopUpButton::didBecomeFocused() {
    isFocused_ = true;
    allowClick = true;
    update();
}

void KXPopUpButton::didResignFocus() {
    isFocused_ = false;
    update();
}

void KXPopUpButton::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (window() != nullptr) {
        // Moving the focus to the child sends this widget a focus-out straight away, so
        // focusOutEvent runs inside this call.
        focusedView_->setFocus(Qt::OtherFocusReason);
    }
    isFocused_ = true;
    update();
}

void KXPopUpButton::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Qt has already switched to the new focus widget when this event arrives, so a hand-over to
    // the child keeps the focused border.
    isFocused_ = focusedView_->hasFocus();
    update();
}

// The keys reach the pop-up through its focus controller only.
void KXPopUpButton::keyPressEvent(QKeyEvent* event) { event->ignore(); }

bool KXPopUpButton::focusNextPrevChild(bool /*next*/) { return false; }

} // namespace quantelo
