/*
 * Draws a text edit and up to two button areas as one rounded field, and turns presses, hover,
 * focus and Tab into delegate calls and notifications. The checked, disabled and use flags hold
 * the state; images, backgrounds and the checked state of the click targets are derived from them,
 * again at each paint. A press changes the flags first and then calls the delegate, which may
 * change them further. Focus events of the inner edit pass through the field to its own focus
 * delegate. A theme switch reads the colours again and replays the last looks, and a timed
 * highlight enlarges and recolours the text for a moment.
 */
#include "controls/inputs/LeftRighthButtonTextEdit.h"

#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/NumericControlServices.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quantelo {

namespace {

// A transparent click target laid over a button area; the edit draws the
// area. Its checked state only mirrors the edit's flag.
class ButtonAreaTarget final : public QAbstractButton {
public:
    // Without NoFocus a press could take the focus from the text edit and so set off its
    // focus-lost handling. setCheckable is needed for setChecked to have an effect.
    explicit ButtonAreaTarget(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setCheckable(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    // Qt calls this on a click to toggle a checkable button. Left empty, it keeps the edit's flag
    // the only source, which copyCheckedStates passes on.
    void nextCheckState() override {}
};

// The steady clock does not jump when the system time is set, so a highlight is neither cut short
// nor drawn out.
double stepperSteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Halves away from zero.
int stepperRoundedPoint(double value) { return static_cast<int>(std::lround(value)); }

// Qt reports Shift+Tab as Key_Backtab, so both keys are tested.
bool isStepperTabKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

ButtonCaption stepperCaption(const QString& text, const QColor& color) {
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPointSizeF(10);
    return ButtonCaption{text, color, font};
}

void drawStepperCaption(QPainter& painter, const ButtonCaption& caption, double x, double width,
                        double height) {
    // The frame is as tall as the font's line and centred: a height of 22 and a line of 13 give
    // 4.5, rounded to 5. A line taller than the field starts at 0 instead of above it.
    const double captionHeight = QFontMetricsF(caption.font).height();
    const QRect frame(stepperRoundedPoint(x),
                      stepperRoundedPoint(std::max((height - captionHeight) / 2, 0.0)),
                      stepperRoundedPoint(width), stepperRoundedPoint(captionHeight));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(caption.font);
    painter.setPen(caption.color);
    painter.drawText(frame, Qt::AlignCenter, caption.text);
}

void setStepperTitleColor(QAbstractButton& button, const QColor& color) {
    QPalette palette = button.palette();
    // Setting a palette can cause a repaint, and this also runs from paintEvent, so an equal
    // colour is left alone.
    if (palette.color(QPalette::ButtonText) != color) {
        palette.setColor(QPalette::ButtonText, color);
        button.setPalette(palette);
    }
}

// The button gets the drawn image only when it changed: a new icon asks the
// button, and so the view under it, for another frame.
void giveStepperButtonImage(QAbstractButton& button, const QImage& image, qint64& givenKey) {
    // QImage copies that share their data have the same cacheKey, so assigning the same state
    // image again does not count as a change.
    if (image.cacheKey() == givenKey) {
        return;
    }
    givenKey = image.cacheKey();
    button.setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

} // namespace

LeftRighthButtonTextEdit::LeftRighthButtonTextEdit(QWidget* parent) : QWidget(parent) {
    const Colors& colors = Colors::shared();
    defaultStrokeColor = colors.ecStrokeDefaultColor();
    strokeSelectColor = colors.ecStrokeSelectColor();
    strokeErrorColor = colors.ecStrokeErrorColor();
    backgroundColor = colors.ecBackgroundColor();
    activeColor = colors.ecActiveColor();
    disabledColor = colors.ecDisabledColor();
    activeTextColor = Qt::white;
    noActiveTextColor = colors.ecNoActiveTextColor();
    disabledTextColor = colors.ecDisabledTextColor();
    defaulfTextColor = colors.textFieldTextColor();
    highlightedTextColor = colors.oeHighlightedQtyColor();
    leftBackgroundColor = backgroundColor;
    rightBackgroundColor = backgroundColor;

    // The classic look suits the inner edit because the field paints the frame around it.
    textEdit = new ScrollabelTextEdit(KXColoringStyle::classic, this);
    textEdit->fullSelectable = true;
    textEdit->installEventFilter(this);
    leftBtn = new ButtonAreaTarget(this);
    rightBtn = new ButtonAreaTarget(this);
    // The press acts at once. The release only ends a momentary checked state or hides a hovered
    // button.
    connect(leftBtn, &QAbstractButton::pressed, this, [this] { leftUpDownClick(true); });
    connect(leftBtn, &QAbstractButton::released, this, [this] { leftUpDownClick(false); });
    connect(rightBtn, &QAbstractButton::pressed, this, [this] { rightUpDownClick(true); });
    connect(rightBtn, &QAbstractButton::released, this, [this] { rightUpDownClick(false); });
    // Needs the edit and both click targets, so it comes after they are made.
    updateLayout();
    themeObserver_ = observeColorTheme([this](const Notification&) { changeColorTheme(); });
}

LeftRighthButtonTextEdit::~LeftRighthButtonTextEdit() {
    // The text edit outlives this part of the field (Qt deletes children after
    // it) and may lose the focus on the way: it must tell nobody then.
    if (textEdit != nullptr) {
        textEdit->setFocusDelegate(nullptr);
    }
}

// One hook is shared by all fields. It starts empty, so it must be tested before it is called, as
// leaveEvent does.
std::function<bool()>& LeftRighthButtonTextEdit::instrumentLookupIsKeyWindow() {
    static std::function<bool()> hook;
    return hook;
}

void LeftRighthButtonTextEdit::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    // Enabling the field does not open an edit that textEditDisabled keeps closed. The buttons
    // need no call here, since the next paint derives their looks from the flags.
    textEdit->setEnabled(enabled && !textEditDisabled);
    update();
}

// --- Layout

QRect LeftRighthButtonTextEdit::textEditFrame() const {
    // With a width of 120, padding 2 and two buttons of 18, x is 2 + 18 = 20 and the width 120 - 4
    // - 18 - 18 = 80. showType then moves x by 26 to 46 and leaves a width of 54.
    double x = textEditPadding + (useLeftButton ? leftButtonWidth : 0);
    double width = this->width() - 2 * textEditPadding - delayedQuotesOffset;
    if (showType) {
        const double typeRoom = 24 + textEditPadding;
        x += typeRoom;
        width -= typeRoom;
    }
    if (useLeftButton) {
        width -= leftButtonWidth;
    }
    if (useRightButton) {
        // The offset taken off above is given back here, so delayedQuotesOffset takes room only
        // while there is no right button.
        width = width - rightButtonWidth + delayedQuotesOffset;
    }
    const double textHeight = textEdit->sizeHint().height();
    // A field lower than the text puts it at 0 and cuts its height to the field's; a field too
    // narrow gets a width of 0, not a negative one.
    const double y = std::max((height() - textHeight) / 2, 0.0);
    return QRect(stepperRoundedPoint(x), stepperRoundedPoint(y), std::max(0, stepperRoundedPoint(width)),
                 stepperRoundedPoint(std::min<double>(textHeight, height())));
}

void LeftRighthButtonTextEdit::layoutButtons() {
    // Must run again after a change of size, button width or use flag, since the geometry is
    // stored in the children. An unused button shrinks to an empty area that takes no clicks.
    const int h = height();
    leftBtn->setGeometry(useLeftButton ? QRect(0, 0, stepperRoundedPoint(leftButtonWidth), h) : QRect());
    rightBtn->setGeometry(useRightButton ? QRect(width() - stepperRoundedPoint(rightButtonWidth), 0,
                                                 stepperRoundedPoint(rightButtonWidth), h)
                                         : QRect(width(), 0, 0, 0));
    textEdit->setGeometry(textEditFrame());
}

void LeftRighthButtonTextEdit::buildSubviews() {
    layoutButtons();
    leftBtn->setVisible(useLeftButton);
    leftBtn->setText(leftButtonText_.value_or(QString()));
    rightBtn->setVisible(useRightButton);
    rightBtn->setText(rightButtonText_.value_or(QString()));
    // Both backgrounds fall back to the plain one here, so the looks have to be applied after this
    // call, as updateLayout does.
    leftBackgroundColor = backgroundColor;
    rightBackgroundColor = backgroundColor;
}

void LeftRighthButtonTextEdit::updateLayout() {
    buildSubviews();
    // Hover handling follows this flag, not the style itself, so a new rightButtonStyle needs
    // updateLayout before enterEvent and leaveEvent heed it.
    trackingArea = rightButtonStyle == ButtonTextEditStyle::hovered;
    layoutButtons();
    // The field puts itself between the edit and its own focus delegate, so that it can track the
    // focus for the stroke colour.
    textEdit->setFocusDelegate(this);
    // Frame, focus ring and background of the edit are switched off so that the fill and stroke
    // painted by the field show around and behind the text.
    textEdit->setFrame(false);
    textEdit->setAttribute(Qt::WA_TranslucentBackground);
    textEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, isHightlighted_ ? highlightedTextColor : defaulfTextColor);
    textEdit->setPalette(palette);
    updateLeftButtonLook(leftButtonIsChecked, leftButtonDisabled);
    updateRightButtonLook(rightButtonIsChecked, rightButtonDisabled);
    copyCheckedStates();
    update();
}

void LeftRighthButtonTextEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void LeftRighthButtonTextEdit::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (trackingArea) {
        layoutButtons();
    }
}

// --- Looks

void LeftRighthButtonTextEdit::applyLeftLook(bool checked, bool disabled) {
    // The pair is kept so that applyThemeColors can replay it. Disabled wins over checked: with
    // both true, the disabled image and colour are used. No repaint is asked for here because
    // paintEvent calls this too, and each frame would then request the next.
    leftLook_ = {checked, disabled};
    if (disabled) {
        leftImage = leftDisabledImage;
        setStepperTitleColor(*leftBtn, disabledTextColor);
        leftBackgroundColor = disabledColor;
    } else if (checked) {
        leftImage = leftActiveImage;
        setStepperTitleColor(*leftBtn, activeTextColor);
        leftBackgroundColor = activeColor;
    } else {
        leftImage = leftNoActiveImage;
        setStepperTitleColor(*leftBtn, noActiveTextColor);
        leftBackgroundColor = backgroundColor;
    }
    giveStepperButtonImage(*leftBtn, leftImage, leftIconKey_);
}

void LeftRighthButtonTextEdit::applyRightLook(bool checked, bool disabled) {
    // Follows the same order of precedence as the left look, but leaves the title colour of the
    // button alone.
    rightLook_ = {checked, disabled};
    if (disabled) {
        rightImage = rightDisabledImage;
        rightBackgroundColor = disabledColor;
    } else if (checked) {
        rightImage = rightActiveImage;
        rightBackgroundColor = activeColor;
    } else {
        rightImage = rightNoActiveImage;
        rightBackgroundColor = backgroundColor;
    }
    giveStepperButtonImage(*rightBtn, rightImage, rightIconKey_);
}

// For changes of state outside a paint: applies the look and then asks for the repaint that
// applyLeftLook leaves out.
void LeftRighthButtonTextEdit::updateLeftButtonLook(bool checked, bool disabled) {
    applyLeftLook(checked, disabled);
    leftBtn->update();
    update();
}

void LeftRighthButtonTextEdit::updateRightButtonLook(bool checked, bool disabled) {
    applyRightLook(checked, disabled);
    rightBtn->update();
    update();
}

void LeftRighthButtonTextEdit::updateLeftButtonImage() {
    copyCheckedStates();
    // Reads the flags, so set them before calling. A disabled field shows its button disabled even
    // while leftButtonDisabled is false.
    updateLeftButtonLook(leftButtonIsChecked, leftButtonDisabled || !isEnabled());
}

void LeftRighthButtonTextEdit::updateRightButtonImage() {
    copyCheckedStates();
    updateRightButtonLook(rightButtonIsChecked, rightButtonDisabled || !isEnabled());
}

// Copies in one direction only, from the flags to the click targets, which never change the flags
// by themselves.
void LeftRighthButtonTextEdit::copyCheckedStates() {
    for (auto [button, checked] :
         {std::pair{leftBtn, leftButtonIsChecked}, std::pair{rightBtn, rightButtonIsChecked}}) {
        if (button->isChecked() != checked) {
            button->setChecked(checked);
        }
    }
}

QColor LeftRighthButtonTextEdit::strokeColor() const {
    // An error outranks focus, and an edit that has the focus but is disabled gets the default
    // stroke.
    if (errorText) {
        return strokeErrorColor;
    }
    return isInFocuse && textEdit->isEnabled() ? strokeSelectColor : defaultStrokeColor;
}

void LeftRighthButtonTextEdit::setLeftButtonText(const std::optional<QString>& text) {
    leftButtonText_ = text;
    leftBtn->setText(text.value_or(QString()));
    // No text removes the caption. A caption is drawn only while the image for the current state
    // is null, and its colour stays noActiveTextColor in each state.
    leftAttributedText_.reset();
    if (text) {
        leftAttributedText_ = stepperCaption(*text, noActiveTextColor);
    }
    update();
}

void LeftRighthButtonTextEdit::setRightButtonText(const std::optional<QString>& text) {
    rightButtonText_ = text;
    rightBtn->setText(text.value_or(QString()));
    rightAttributedText_.reset();
    if (text) {
        rightAttributedText_ = stepperCaption(*text, noActiveTextColor);
    }
    update();
}

// --- Shapes and drawing

namespace {
// The inset of half a unit puts a pen of width 1 inside the widget instead of half outside: 120 by
// 22 gives an outline from 0.5 to 119.5 and from 0.5 to 21.5.
QRectF stepperOutline(const QWidget& view) { return QRectF(view.rect()).adjusted(0.5, 0.5, -0.5, -0.5); }
// The frame and both button shapes share this radius; with different ones the fills would stick
// out at the corners or leave gaps.
constexpr double kStepperCorner = 3;
} // namespace

QPainterPath LeftRighthButtonTextEdit::leftButtonPath() const {
    const QRectF r = stepperOutline(*this);
    // Without a left button the shape would reach to the right button's edge, but paintEvent fills
    // it only while useLeftButton is set.
    const double split = useLeftButton ? leftButtonWidth : r.right() - rightButtonWidth;
    const double c = kStepperCorner;
    QPainterPath path;
    path.moveTo(split, r.bottom());
    path.lineTo(r.left() + c, r.bottom());
    // Qt counts angles counterclockwise from three o'clock, so 270 with a sweep of -90 runs from
    // the bottom of the corner to its left side; the next arc goes from 180 to the top.
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * c, 2 * c, 2 * c), 270, -90);
    path.lineTo(r.left(), r.top() + c);
    path.arcTo(QRectF(r.left(), r.top(), 2 * c, 2 * c), 180, -90);
    path.lineTo(split, r.top());
    path.closeSubpath();
    return path;
}

QPainterPath LeftRighthButtonTextEdit::rightButtonPath() const {
    const QRectF r = stepperOutline(*this);
    // The button width is measured from the outline, not the widget: with a width of 120 and a
    // button of 18 the split is 119.5 - 18 = 101.5.
    const double split = useRightButton ? r.right() - rightButtonWidth : r.left() + leftButtonWidth;
    const double c = kStepperCorner;
    QPainterPath path;
    path.moveTo(split, r.top());
    path.lineTo(r.right() - c, r.top());
    path.arcTo(QRectF(r.right() - 2 * c, r.top(), 2 * c, 2 * c), 90, -90);
    path.lineTo(r.right(), r.bottom() - c);
    path.arcTo(QRectF(r.right() - 2 * c, r.bottom() - 2 * c, 2 * c, 2 * c), 0, -90);
    path.lineTo(split, r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath LeftRighthButtonTextEdit::dividerPath() const {
    const QRectF r = stepperOutline(*this);
    QPainterPath path;
    if (useLeftButton) {
        // Uses the same x positions as the splits of the button shapes, so each line covers the
        // seam between a button fill and the text area.
        path.moveTo(leftButtonWidth, r.bottom());
        path.lineTo(leftButtonWidth, r.top());
    }
    if (useRightButton) {
        path.moveTo(r.right() - rightButtonWidth, r.bottom());
        path.lineTo(r.right() - rightButtonWidth, r.top());
    }
    return path;
}

void LeftRighthButtonTextEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(stepperOutline(*this), kStepperCorner, kStepperCorner);
    // The looks follow the flags without asking for another frame.
    applyLeftLook(leftButtonIsChecked, leftButtonDisabled || !isEnabled());
    applyRightLook(rightButtonIsChecked, rightButtonDisabled || !isEnabled());
    // The order counts: the looks above set the background colours, the whole field is filled
    // first, the buttons over it, and the stroke comes last so that no fill covers it.
    painter.fillPath(outline, textEditDisabled ? disabledColor : backgroundColor);
    if (useRightButton) {
        painter.fillPath(rightButtonPath(), rightBackgroundColor);
    }
    if (useLeftButton) {
        painter.fillPath(leftButtonPath(), leftBackgroundColor);
    }
    painter.setPen(QPen(strokeColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    // Smoothing is off for the straight dividers, so they are not blurred across two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPath(dividerPath());

    const double w = width();
    const double h = height();
    if (useLeftButton) {
        if (!leftImage.isNull()) {
            // The size is in layout units, so an image 20 pixels wide with a pixel ratio of 2
            // counts as 10. With a button of 18 it starts at (19 - 10) / 2 = 4.5, rounded to 5.
            const QSizeF size = leftImage.deviceIndependentSize();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawImage(QPointF(stepperRoundedPoint((leftButtonWidth + 1 - size.width()) / 2),
                                      stepperRoundedPoint((h - size.height()) / 2)),
                              leftImage);
        } else if (leftAttributedText_) {
            drawStepperCaption(painter, *leftAttributedText_, 0, leftButtonWidth, h);
        }
    }
    if (useRightButton) {
        if (!rightImage.isNull()) {
            const QSizeF size = rightImage.deviceIndependentSize();
            painter.setRenderHint(QPainter::Antialiasing, false);
            // Mirrors the left side: with a width of 120, a button of 18 and an image of 10 this
            // is 120 - 19 + 4.5 = 105.5, rounded to 106.
            painter.drawImage(QPointF(stepperRoundedPoint(w - (rightButtonWidth + 1) +
                                                          ((rightButtonWidth + 1) - size.width()) / 2),
                                      stepperRoundedPoint((h - size.height()) / 2)),
                              rightImage);
        } else if (rightAttributedText_) {
            drawStepperCaption(painter, *rightAttributedText_, w - rightButtonWidth, rightButtonWidth, h);
        }
    }
}

// --- Presses

void LeftRighthButtonTextEdit::leftUpDownClick(bool down) {
    if (!useLeftButton) {
        return;
    }
    if (down) {
        // The checked style flips the flag and keeps it until the next press. Other styles set it,
        // and only the none style takes it back on release. The flag changes before the delegate
        // is called, so the delegate reads the new state.
        leftButtonIsChecked = leftButtonStyle == ButtonTextEditStyle::checked ? !leftButtonIsChecked : true;
        updateLeftButtonImage();
        if (!leftButtonDisabled && isEnabled()) {
            if (auto* delegate = lrbDelegate_.get()) {
                delegate->leftButtonClicked(*this);
            }
        }
    } else if (leftButtonStyle == ButtonTextEditStyle::none && leftButtonIsChecked) {
        leftButtonIsChecked = false;
        updateLeftButtonImage();
    }
}

void LeftRighthButtonTextEdit::rightUpDownClick(bool down) {
    if (!useRightButton) {
        return;
    }
    if (down) {
        // A disabled button ends here, before the flag, the hover state or the delegate is
        // touched.
        if (rightButtonDisabled || !isEnabled()) {
            return;
        }
        if (rightButtonStyle == ButtonTextEditStyle::checked) {
            rightButtonIsChecked = !rightButtonIsChecked;
            updateRightButtonImage();
        }
        allowIntellisense = true;
        // The button area is shown and laid out before the delegate is called, so the delegate
        // finds the final geometry.
        setHoverShown(true);
        rightButtonPressed();
    } else if (rightButtonStyle == ButtonTextEditStyle::none && rightButtonIsChecked) {
        rightButtonIsChecked = false;
        updateRightButtonImage();
    } else if (rightButtonStyle == ButtonTextEditStyle::hovered) {
        // A hovered button goes away on release and is shown again when the pointer next enters
        // the field.
        setHoverShown(false);
    }
}

void LeftRighthButtonTextEdit::rightButtonPressed() {
    // Does not test the disabled state itself; rightUpDownClick has done so before calling.
    if (auto* delegate = lrbDelegate_.get()) {
        delegate->rightButtonClicked(*this);
    }
}

// --- Hover

void LeftRighthButtonTextEdit::setHoverShown(bool shown) {
    isInHoverRightBtn = shown;
    // The use flag doubles as the visible state, so the text edit takes the freed room. With a
    // width of 120, padding 2, a right button of 18 and neither left button, type nor offset, it
    // is 98 wide with the button shown and 116 without.
    useRightButton = shown;
    rightBtn->setVisible(shown);
    layoutButtons();
    update();
}

void LeftRighthButtonTextEdit::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (trackingArea) {
        setHoverShown(true);
    }
}

void LeftRighthButtonTextEdit::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // A leave event that arrives while the field is hidden changes nothing.
    if (trackingArea && isVisible()) {
        const std::function<bool()>& lookupIsKey = instrumentLookupIsKeyWindow();
        // The button stays while the hook reports the lookup window as key; an empty hook counts
        // as no.
        setHoverShown(lookupIsKey && lookupIsKey());
    }
}

// --- Focus and keys

void LeftRighthButtonTextEdit::textEditDidGainFocus(KXTextEdit& edit) {
    // The delegate is told before isInFocuse changes, so strokeColor still gives the earlier state
    // during the call.
    if (auto* delegate = focusDelegate_.get()) {
        delegate->textEditDidGainFocus(edit);
    }
    isInFocuse = true;
    update();
}

void LeftRighthButtonTextEdit::textEditDidLoseFocus(KXTextEdit& edit) { focusLost(edit); }

void LeftRighthButtonTextEdit::focusLost(KXTextEdit& sender) {
    // With the numeric control as delegate, the text is corrected and its error cleared within
    // this call, before the repaint below.
    if (auto* delegate = focusDelegate_.get()) {
        delegate->textEditDidLoseFocus(sender);
    }
    isInFocuse = false;
    update();
}

void LeftRighthButtonTextEdit::focusTextEdit() {
    QPointer<LeftRighthButtonTextEdit> self(this);
    // Waits for the next pass of the event loop. The timer belongs to the application, so it still
    // fires after the field is deleted; the QPointer then reads null. A field hidden in the
    // meantime does not take the focus.
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (self && self->isVisible()) {
            self->textEdit->setFocus(Qt::OtherFocusReason);
        }
    });
}

void LeftRighthButtonTextEdit::moveFocusToNextView() {
    // KXTextEdit holds the next view in a QPointer, so a deleted one reads as null and the edit
    // itself is posted.
    if (QWidget* next = textEdit->nextView()) {
        focusNotifications_.post(Notification(FocusNotification::focusNextView(), next));
    } else {
        focusNotifications_.post(Notification(FocusNotification::focusNextView(),
                                              static_cast<QWidget*>(textEdit),
                                              UserInfo{{std::string(), std::string("self")}}));
    }
}

bool LeftRighthButtonTextEdit::eventFilter(QObject* watched, QEvent* event) {
    // Tab released in the edit passes the focus on once, here, whatever the
    // modifiers; the edit's own handling would not see Backtab.
    if (watched == textEdit && event->type() == QEvent::KeyRelease &&
        isStepperTabKey(*static_cast<QKeyEvent*>(event))) {
        moveFocusToNextView();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Serves a Tab released while the field itself has the focus; those of the inner edit are taken by
// eventFilter and do not get here.
void LeftRighthButtonTextEdit::keyReleaseEvent(QKeyEvent* event) {
    if (isStepperTabKey(*event)) {
        moveFocusToNextView();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// --- Theme

void LeftRighthButtonTextEdit::changeColorTheme() { applyThemeColors(); }

// The colours are copies, so a theme switch has to read them again before the palette, captions
// and looks are rebuilt from them. Colours set on the field since then are overwritten.
void LeftRighthButtonTextEdit::applyThemeColors() {
    const Colors& colors = Colors::shared();
    defaultStrokeColor = colors.ecStrokeDefaultColor();
    strokeSelectColor = colors.ecStrokeSelectColor();
    strokeErrorColor = colors.ecStrokeErrorColor();
    backgroundColor = colors.ecBackgroundColor();
    activeColor = colors.ecActiveColor();
    disabledColor = colors.ecDisabledColor();
    activeTextColor = colors.ecActiveTextColor();
    noActiveTextColor = colors.ecNoActiveTextColor();
    disabledTextColor = colors.ecDisabledTextColor();
    // The value's own text too: after a switch it was left in the previous
    // theme's colour (dark on the dark field).
    defaulfTextColor = colors.textFieldTextColor();
    highlightedTextColor = colors.oeHighlightedQtyColor();
    if (textEdit != nullptr) {
        QPalette palette = textEdit->palette();
        palette.setColor(QPalette::Text, isHightlighted_ ? highlightedTextColor : defaulfTextColor);
        textEdit->setPalette(palette);
    }
    // The buttons' captions and backgrounds, in the state they show.
    for (std::optional<ButtonCaption>* caption : {&leftAttributedText_, &rightAttributedText_}) {
        if (*caption) {
            (*caption)->color = noActiveTextColor;
        }
    }
    if (leftBtn != nullptr && rightBtn != nullptr) {
        // The stored pair is the state as last shown, with the effect of a disabled field
        // included, so only the colours change. Without the replay the button backgrounds would
        // hold the old theme's colours until the next paint.
        updateLeftButtonLook(leftLook_.first, leftLook_.second);
        updateRightButtonLook(rightLook_.first, rightLook_.second);
    }
    update();
}

// --- Highlight

void LeftRighthButtonTextEdit::setIsHightlighted(bool highlighted) {
    // Needed for more than speed: a second true would save the enlarged font as the one to
    // restore, so 10 points would become 11, then 12, and fall back only to 11.
    if (highlighted == isHightlighted_) {
        return;
    }
    isHightlighted_ = highlighted;
    QPalette palette = textEdit->palette();
    if (highlighted) {
        const QFont font = textEdit->font();
        fontBeforeHighlight = font;
        QFont larger = font;
        // A font sized in pixels reports a point size of -1, so it grows by one pixel instead.
        if (font.pointSizeF() > 0) {
            larger.setPointSizeF(font.pointSizeF() + 1);
        } else {
            larger.setPixelSize(font.pixelSize() + 1);
        }
        textEdit->setFont(larger);
        palette.setColor(QPalette::Text, highlightedTextColor);
    } else {
        // A font given to the edit during the highlight is lost, as the saved one replaces it.
        if (fontBeforeHighlight) {
            textEdit->setFont(*fontBeforeHighlight);
        }
        palette.setColor(QPalette::Text, defaulfTextColor);
    }
    textEdit->setPalette(palette);
}

void LeftRighthButtonTextEdit::startHighlight() {
    setIsHightlighted(true);
    // Each call moves the end to one second from now, but only the first starts the checks.
    // Started at 0 and again at 0.8, the end is 1.8; checks near 0.5, 1.0 and 1.5 go on, and the
    // one near 2.0 ends it.
    highlightExpTime = stepperSteadySeconds() + 1.0;
    if (!highlightTimerInProgress) {
        highlightTimerInProgress = true;
        scheduleHighlightCheck();
    }
}

void LeftRighthButtonTextEdit::scheduleHighlightCheck() {
    QPointer<LeftRighthButtonTextEdit> self(this);
    // A single shot that highlightCheck renews while time is left, so one check at most is
    // pending. If the field is deleted, the QPointer ends the chain.
    QTimer::singleShot(500, QCoreApplication::instance(), [self] {
        if (self) {
            self->highlightCheck();
        }
    });
}

void LeftRighthButtonTextEdit::highlightCheck() {
    if (highlightExpTime <= stepperSteadySeconds()) {
        setIsHightlighted(false);
        // Cleared only when the chain ends, so that the next startHighlight begins a new one.
        highlightTimerInProgress = false;
    } else {
        scheduleHighlightCheck();
    }
}

} // namespace quantelo
