/*
 * Draws a themed push or check button with title, image and tooltips, and adds keyboard focus,
 * hover reports and a stated reason for not acting on a click. Appearance setters store a value
 * and ask for a repaint; the paint takes one of four appearances from look() and the colours that
 * applyStyle refills at each theme change. Focus passes from the button to a controller made on
 * first use, which has the button as its delegate. Branding settings can keep a button hidden
 * whatever setVisible is told.
 */
#include "controls/buttons/QLButton.h"

#include "controls/buttons/ButtonToolTip.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/FocusedButtonController.h"
#include "controls/views/ImageUtils.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quantelo {

QLButton::QLButton(QWidget* parent) : QLButton(QString(), parent) {}

QLButton::QLButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
    // During construction a subclass override cannot be reached, so a subclass with colours of its
    // own has to apply them in its own constructor. The theme observer below calls applyStyle
    // virtually and does reach the override.
    QLButton::applyStyle();
    themeObserver_ = observeColorTheme([this](const Notification&) {
        applyStyle();
        update();
    });
}

QLButton::~QLButton() = default;

// Overwrites the public colour fields, so a colour set by hand lasts only until the next theme
// change unless an override sets it again.
void QLButton::applyStyle() {
    const Colors& colors = Colors::shared();
    backgroundColor = colors.buttonBackground();
    backgroundFocusedColor = colors.buttonBackground();
    buttonTextColor = colors.textFieldTextColor();
    borderColor = colors.ecStrokeDefaultColor();
    borderFocusedColor = colors.ecStrokeSelectColor();
    highlightedBackgroundColor = colors.buttonEmbededColor();
    disabledTextColor = colors.disabledButtonText();
    disabledBackground = colors.disabledButtonBackground();
    disabledBorder = colors.disabledBorderColor();
    setTitleColor(buttonTextColor);
}

void QLButton::updateDisabledAttributedString() {
    disabledAttributedString_ = AttributedTitle{text(), font(), disabledTextColor};
}

void QLButton::setDrawnDisabled(bool drawnDisabled) {
    if (drawnDisabled_ != drawnDisabled) {
        drawnDisabled_ = drawnDisabled;
        update();
    }
}

// The order settles ties: disabled beats pressed and pressed beats focused. A button with a reason
// for not acting looks disabled while it stays enabled, so it still gets the mouse and key events
// that make it show the reason.
QLButton::Look QLButton::look() const {
    if (!isEnabled() || drawnDisabled_ || cannotActReason_) {
        return Look::disabled;
    }
    // The type picks the signal that counts: held down for button, checked for checkBox. A check
    // box that is held but unchecked is therefore not drawn pressed unless it is activated.
    const bool pressed = (isDown() && buttonType_ == QLButtonType::button) ||
                         (isChecked() && buttonType_ == QLButtonType::checkBox) || isActivated_;
    if (pressed) {
        return Look::pressed;
    }
    return isFocused_ ? Look::focused : Look::normal;
}

namespace {

// Brings most of the 1-wide stroke inside the widget: a bordered 100 by 24 button gets an outline
// of 99.2 by 23.2, starting at 0.4, 0.4.
QRectF qlButtonOutline(const QRectF& bounds, bool hasBorder) {
    return hasBorder ? bounds.adjusted(0.4, 0.4, -0.4, -0.4) : bounds;
}

} // namespace

// Gives square corners once the radius reaches half of either side. With a border and a
// cornerRadius of 5, a height of 11 gives 10.2 / 2 = 5.1 and keeps the 5, while a height of 10
// gives 4.6 and returns 0.
double QLButton::outlineRadius() const {
    const QRectF outline = qlButtonOutline(rect(), hasBorder);
    // "At most", allowing for the rounding of the 0.4 inset.
    const double limit = cornerRadius + 1e-9;
    if (outline.width() / 2 <= limit || outline.height() / 2 <= limit) {
        return 0;
    }
    return cornerRadius;
}

QRectF QLButton::contentRect() const { return QRectF(rect()).adjusted(padding, 0, -padding, 0); }

QRectF QLButton::titleRect() const { return contentRect(); }

// Places the image in logical pixels. Without a title it is centred in the full bounds and
// imagePosition_ plays no part; with one, contentRect and imagePosition_ decide. An empty result
// makes drawButton skip the image.
QRectF QLButton::imageRect() const {
    if (image_.isNull()) {
        return {};
    }
    const QSizeF size = image_.deviceIndependentSize();
    const QRectF bounds = rect();
    if (text().isEmpty()) {
        const double x = (bounds.width() - size.width()) * 0.5;
        // trunc and floor differ only for an image taller than the button, where -1.5 becomes -1.
        // The sides are then widened to whole pixels: a 16 by 15 image in a 25 by 24 button has x
        // = 4.5 and y = 4, so the result spans 4 to 21 across and 4 to 19 down.
        const double y = std::trunc((bounds.height() - size.height()) * 0.5);
        const double left = std::floor(x);
        const double top = std::floor(y);
        return QRectF(left, top, std::ceil(x + size.width()) - left, std::ceil(y + size.height()) - top);
    }
    const QRectF content = contentRect();
    const double centredX = content.left() + (content.width() - size.width()) / 2;
    const double centredY = content.top() + (content.height() - size.height()) / 2;
    // Each paint of a titled button with an image needs this width, so it is measured again only
    // when the text or the font has changed.
    if (!titleAdvance_ || titleAdvance_->text != text() || !(titleAdvance_->font == font())) {
        titleAdvance_ = TitleAdvance{text(), font(), QFontMetricsF(font()).horizontalAdvance(text())};
    }
    const double textWidth = titleAdvance_->advance;
    const double textLeft = content.left() + (content.width() - textWidth) / 2;
    switch (imagePosition_) {
    case ImagePosition::imageLeft:
        // A hugging image is set against the centred title, which does not shift to make room.
        // With content from 0 to 100, a 40-wide title starts at 30; a spacing of 4, a 16-wide
        // image and no offset put the image at 10. A positive imageOffset moves it further from
        // the title, here and on the right.
        if (imageHugsTitle_) {
            return QRectF(textLeft - imageTitleSpacing - size.width() - imageOffset, centredY, size.width(),
                          size.height());
        }
        return QRectF(content.left(), centredY, size.width(), size.height());
    case ImagePosition::imageRight:
        if (imageHugsTitle_) {
            return QRectF(textLeft + textWidth + imageTitleSpacing + imageOffset, centredY, size.width(),
                          size.height());
        }
        return QRectF(content.right() - size.width(), centredY, size.width(), size.height());
    case ImagePosition::imageAbove: return QRectF(centredX, content.top(), size.width(), size.height());
    case ImagePosition::imageBelow:
        return QRectF(centredX, content.bottom() - size.height(), size.width(), size.height());
    case ImagePosition::noImage: return {};
    // Both leave the switch for the centred place below, on top of the title.
    case ImagePosition::imageOnly:
    case ImagePosition::imageOverlaps: break;
    }
    return QRectF(centredX, centredY, size.width(), size.height());
}

// For the disabled look this is the picture drawButton has tinted just before, so the tinting has
// to come first. The result may be a null image, for which drawButton uses image_ instead.
const QImage& QLButton::lookImage(Look look) const {
    switch (look) {
    case Look::disabled: return disabledImage_;
    case Look::pressed: return pressedImage_.isNull() ? alternateImage_ : pressedImage_;
    case Look::normal:
    case Look::focused: break;
    }
    // The dark theme takes the alternate image as its normal one.
    return currentColorTheme() == ColorTheme::dark ? alternateImage_ : image_;
}

// Paints the fill, the outline, the title and then the image, so an image that overlaps the title
// covers it. The look is worked out once, and the same value picks both the colours and the image.
void QLButton::drawButton(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = qlButtonOutline(rect(), hasBorder);
    const double radius = outlineRadius();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(outline, radius, radius);
    const QRectF titleArea = titleRect();
    const Look current = look();
    const bool titled = !text().isEmpty();

    if (current == Look::disabled) {
        if (titled && (!disabledAttributedString_ || disabledAttributedString_->text != text())) {
            updateDisabledAttributedString();
        }
        if (!image_.isNull()) {
            // Tinted anew at each disabled paint, so it follows changes of both image_ and
            // disabledTextColor.
            disabledImage_ = tintedImage(image_, disabledTextColor);
        }
        painter.fillPath(path, disabledBackground);
        painter.strokePath(path, QPen(disabledBorder, 1));
        if (titled && disabledAttributedString_) {
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(disabledAttributedString_->font);
            painter.setPen(disabledAttributedString_->color);
            titleLayouts_.draw(painter, titleArea, Qt::AlignCenter, disabledAttributedString_->text);
        }
    } else {
        const bool pressed = current == Look::pressed;
        painter.fillPath(path, pressed ? highlightedBackgroundColor
                                       : (isFocused_ ? backgroundFocusedColor : backgroundColor));
        attributedTitle_ = AttributedTitle{text(), font(), pressed ? QColor(Qt::white) : buttonTextColor};
        // Tests isFocused_ and not the look, because a focused button that is held down has the
        // pressed look and still keeps its focus border. Without hasBorder the focus does not
        // change the stroke colour.
        painter.strokePath(path, QPen(isFocused_ && hasBorder ? borderFocusedColor : borderColor, 1));
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(attributedTitle_.font);
        painter.setPen(attributedTitle_.color);
        titleLayouts_.draw(painter, titleArea, Qt::AlignCenter, attributedTitle_.text);
    }

    if (!image_.isNull()) {
        const QImage& chosen = lookImage(current);
        const QRectF target = imageRect();
        if (!target.isEmpty()) {
            // The fallback lets a button with only image_ set keep its picture while pressed and
            // in the dark theme.
            painter.drawImage(target, chosen.isNull() ? image_ : chosen);
        }
    }
    painter.restore();
}

// Turns the release of Return or Tab into a notification and moves no focus itself. Tab names
// nextView_ if there is one; otherwise it names this button and adds a "self" entry, which tells
// the two cases apart. The keypad's Enter is a different key code and is ignored like other keys.
void QLButton::handleKeyUp(QKeyEvent& event) {
    if (event.key() == Qt::Key_Return) {
        focusNotifications_.post(
            Notification(FocusNotification::enterPressed(), static_cast<QWidget*>(this)));
    } else if (event.key() == Qt::Key_Tab) {
        if (nextView_) {
            focusNotifications_.post(Notification(FocusNotification::focusNextView(), nextView_.data()));
        } else {
            focusNotifications_.post(Notification(FocusNotification::focusNextView(),
                                                  static_cast<QWidget*>(this),
                                                  UserInfo{{std::string(), std::string("self")}}));
        }
    }
}

void QLButton::setButtonType(QLButtonType type) {
    buttonType_ = type;
    update();
}

void QLButton::setActivated(bool activated) {
    isActivated_ = activated;
    update();
}

void QLButton::setCannotActReason(std::optional<QString> reason) {
    // Setting the same reason again leaves an open tip and the paint alone.
    if (reason == cannotActReason_) {
        return;
    }
    // A reason shown goes with it.
    const bool shown = cannotActReason_ && QToolTip::isVisible() && QToolTip::text() == *cannotActReason_;
    // Comes after the test for a shown tip, which compares the tip's text with the old reason.
    cannotActReason_ = std::move(reason);
    if (shown) {
        QToolTip::hideText();
    }
    update();
}

void QLButton::showCannotActReason() {
    if (!cannotActReason_) {
        return;
    }
    // Anchored at the button's lower left corner, in screen coordinates.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), *cannotActReason_, this);
}

void QLButton::mouseReleaseEvent(QMouseEvent* event) {
    // A button that cannot act says why instead of clicking.
    if (cannotActReason_ && event->button() == Qt::LeftButton) {
        // Read before setDown(false), which clears the state tested here. The base handler is
        // skipped on this path, so the button has to be released by hand, and neither a click nor
        // a toggle follows.
        const bool inside = isDown() && hitButton(event->position().toPoint());
        setDown(false);
        event->accept();
        if (inside) {
            showCannotActReason();
        }
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void QLButton::keyReleaseEvent(QKeyEvent* event) {
    // Space is the key whose release makes QAbstractButton click. The releases sent by auto-repeat
    // are passed over, so holding the key shows the reason once, at the real release.
    if (cannotActReason_ && event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown()) {
        setDown(false);
        event->accept();
        showCannotActReason();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void QLButton::setImage(const QImage& image) {
    image_ = image;
    // The size hint counts this image, so layouts have to ask again; the pressed and alternate
    // images do not enter it.
    updateGeometry();
    update();
}

void QLButton::setPressedImage(const QImage& image) {
    pressedImage_ = image;
    update();
}

void QLButton::setAlternateImage(const QImage& image) {
    alternateImage_ = image;
    update();
}

void QLButton::setImagePosition(ImagePosition position) {
    imagePosition_ = position;
    update();
}

void QLButton::setImageHugsTitle(bool hugs) {
    imageHugsTitle_ = hugs;
    update();
}

void QLButton::setViewInfo(std::optional<ViewInfoData> info) {
    viewInfo_ = info;
    // Hides a forbidden button at once, but an allowed one is not shown by this call.
    if (isForbiddenByBranding()) {
        QAbstractButton::setVisible(false);
    }
}

bool QLButton::isForbiddenByBranding() const {
    if (!viewInfo_) {
        return false;
    }
    const auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    return std::find(forbidden.begin(), forbidden.end(), *viewInfo_) != forbidden.end();
}

void QLButton::setEnabledTooltip(std::optional<QString> tooltip) {
    enabledTooltip_ = std::move(tooltip);
    updateTooltip();
}

void QLButton::setDisabledTooltip(std::optional<QString> tooltip) {
    disabledTooltip_ = std::move(tooltip);
    updateTooltip();
}

// One tooltip serves both states, so it is filled again at each tooltip setter and each
// EnabledChange. A state without a tooltip gets an empty text.
void QLButton::updateTooltip() {
    const auto& tooltip = isEnabled() ? enabledTooltip_ : disabledTooltip_;
    setButtonToolTip(*this, tooltip.value_or(QString()));
}

// QWidget's show() ends up here too, so showing a forbidden button leaves it hidden.
void QLButton::setVisible(bool visible) { QAbstractButton::setVisible(visible && !isForbiddenByBranding()); }

// Adds title and image side by side for every position but noImage, and leaves out the padding. A
// title of 40.3 by 15 with a 16 by 16 image and a spacing of 4 gives 60.3 by 16, rounded up to 61
// by 16; with neither, the hint is 0 by 0.
QSize QLButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    QSizeF size(0, 0);
    if (!text().isEmpty()) {
        size = QSizeF(metrics.horizontalAdvance(text()), metrics.height());
    }
    if (!image_.isNull() && imagePosition_ != ImagePosition::noImage) {
        const QSizeF imageSize = image_.deviceIndependentSize();
        const double gap = text().isEmpty() ? 0.0 : imageTitleSpacing;
        size = QSizeF(size.width() + gap + imageSize.width(), std::max(size.height(), imageSize.height()));
    }
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void QLButton::keyUpInFocus(QKeyEvent& event) { handleKeyUp(event); }

void QLButton::didBecomeFocused() {
    isFocused_ = true;
    update();
}

void QLButton::didResignFocus() {
    isFocused_ = false;
    update();
}

void QLButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawButton(painter);
}

FocusedButtonController* QLButton::focusController() {
    if (focusedView_ == nullptr) {
        // Made on the first focus: most buttons never take it, and a panel
        // header alone holds five of them.
        focusedView_ = new FocusedButtonController(this);
        focusedView_->setFocusedButtonDelegate(this);
        // A child widget made after its parent was shown stays hidden until shown itself, and a
        // hidden widget cannot take the focus.
        focusedView_->show();
        // Next to its button in the window's focus chain, as if made with it.
        QWidget::setTabOrder(this, focusedView_);
    }
    return focusedView_;
}

void QLButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (window() != nullptr) {
        focusController()->setFocus(Qt::OtherFocusReason);
    }
    // Handing the focus on can run focusOutEvent on this button inside the setFocus call, so the
    // flag is set after it.
    isFocused_ = true;
    update();
}

void QLButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    // Focus that went to the button's own controller still counts as the button's, so the focused
    // look stays.
    isFocused_ = focusedView_ != nullptr && focusedView_->hasFocus();
    update();
}

// Turns off Qt's own Tab traversal for the button, leaving the move to the focusNextView
// notification that handleKeyUp posts.
bool QLButton::focusNextPrevChild(bool /*next*/) { return false; }

void QLButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The two states have separate tooltips, so a change of state has to swap them.
        updateTooltip();
        update();
    }
}

void QLButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // The hover delegate is told only here and in leaveEvent, so an override that skips these
    // versions silences it.
    if (auto* delegate = hoverDelegate_.get()) {
        delegate->buttonHoverEntered();
    }
}

void QLButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (auto* delegate = hoverDelegate_.get()) {
        delegate->buttonHoverExited();
    }
}

} // namespace quantelo
