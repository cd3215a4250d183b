#include "controls/inputs/LeftRighthButtonTextEdit.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// A transparent click target laid over a button area; the edit draws the area.
class ButtonAreaTarget final : public QAbstractButton {
public:
    explicit ButtonAreaTarget(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

LeftRighthButtonTextEdit::LeftRighthButtonTextEdit(QWidget* parent) : QWidget(parent) {
    const Colors& colors = Colors::shared();
    defaultStrokeColor = colors.ecStrokeDefaultColor();
    strokeSelectColor = colors.ecStrokeSelectColor();
    strokeErrorColor = colors.ecStrokeErrorColor();
    backgroundColor = colors.ecBackgroundColor();
    activeColor = colors.ecActiveColor();
    disabledColor = colors.ecDisabledColor();
    leftBackgroundColor_ = backgroundColor;

    textEdit = new ScrollabelTextEdit(KXColoringStyle::classic, this);
    textEdit->fullSelectable = true;
    textEdit->setFrame(false);
    textEdit->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = textEdit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    textEdit->setPalette(palette);
    textEdit->setFocusDelegate(this);
    leftBtn = new ButtonAreaTarget(this);
    rightBtn = new ButtonAreaTarget(this);
    connect(leftBtn, &QAbstractButton::clicked, this, [this] { leftButtonPressedByUser(); });
    connect(rightBtn, &QAbstractButton::clicked, this, [this] { rightButtonPressedByUser(); });
    updateLayout();
}

LeftRighthButtonTextEdit::~LeftRighthButtonTextEdit() = default;

void LeftRighthButtonTextEdit::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    textEdit->setEnabled(enabled && !textEditDisabled);
    update();
}

QRect LeftRighthButtonTextEdit::textEditFrame() const {
    double x = textEditPadding + (useLeftButton ? leftButtonWidth : 0);
    double width = this->width() - 2 * textEditPadding;
    if (useLeftButton) {
        width -= leftButtonWidth;
    }
    if (useRightButton) {
        width -= rightButtonWidth;
    }
    const double textHeight = textEdit->sizeHint().height();
    const double y = std::max((height() - textHeight) / 2, 0.0);
    return QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                 std::max(0, static_cast<int>(std::lround(width))),
                 static_cast<int>(std::lround(std::min<double>(textHeight, height()))));
}

void LeftRighthButtonTextEdit::layoutButtons() {
    const int h = height();
    leftBtn->setGeometry(useLeftButton ? QRect(0, 0, static_cast<int>(leftButtonWidth), h) : QRect());
    rightBtn->setGeometry(useRightButton ? QRect(width() - static_cast<int>(rightButtonWidth), 0,
                                                 static_cast<int>(rightButtonWidth), h)
                                         : QRect(width(), 0, 0, 0));
    leftBtn->setVisible(useLeftButton);
    rightBtn->setVisible(useRightButton);
    textEdit->setGeometry(textEditFrame());
}

void LeftRighthButtonTextEdit::updateLayout() {
    layoutButtons();
    updateLeftButtonImage();
    updateRightButtonImage();
    update();
}

void LeftRighthButtonTextEdit::updateLeftButtonImage() {
    leftBackgroundColor_ = leftButtonIsChecked ? activeColor : backgroundColor;
    update();
}

void LeftRighthButtonTextEdit::updateRightButtonImage() {
    if (rightButtonDisabled || !isEnabled_) {
        rightImage = rightDisabledImage;
    } else {
        rightImage = rightButtonIsChecked ? rightActiveImage : rightNoActiveImage;
    }
    update();
}

void LeftRighthButtonTextEdit::rightButtonPressed() {
    if (auto* delegate = lrbDelegate_.get()) {
        delegate->rightButtonClicked(*this);
    }
}

void LeftRighthButtonTextEdit::leftButtonPressedByUser() {
    if (!useLeftButton || !isEnabled_) {
        return;
    }
    if (leftButtonStyle == ButtonTextEditStyle::checked) {
        leftButtonIsChecked = !leftButtonIsChecked;
        updateLeftButtonImage();
    }
    if (auto* delegate = lrbDelegate_.get()) {
        delegate->leftButtonClicked(*this);
    }
}

void LeftRighthButtonTextEdit::rightButtonPressedByUser() {
    if (!useRightButton || rightButtonDisabled || !isEnabled_) {
        return;
    }
    if (rightButtonStyle == ButtonTextEditStyle::checked) {
        rightButtonIsChecked = !rightButtonIsChecked;
        updateRightButtonImage();
    }
    rightButtonPressed();
}

QColor LeftRighthButtonTextEdit::strokeColor() const {
    if (errorText) {
        return strokeErrorColor;
    }
    return isInFocuse ? strokeSelectColor : defaultStrokeColor;
}

void LeftRighthButtonTextEdit::textEditDidGainFocus(KXTextEdit& edit) {
    isInFocuse = true;
    if (auto* delegate = focusDelegate_.get()) {
        delegate->textEditDidGainFocus(edit);
    }
    update();
}

void LeftRighthButtonTextEdit::textEditDidLoseFocus(KXTextEdit& edit) {
    isInFocuse = false;
    if (auto* delegate = focusDelegate_.get()) {
        delegate->textEditDidLoseFocus(edit);
    }
    update();
}

void LeftRighthButtonTextEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(outline, 3, 3);
    painter.fillPath(path, textEditDisabled ? disabledColor : backgroundColor);
    painter.save();
    painter.setClipPath(path);
    if (useLeftButton && !textEditDisabled) {
        painter.fillRect(QRectF(0, 0, leftButtonWidth, height()), leftBackgroundColor_);
    }
    painter.restore();
    painter.setPen(QPen(strokeColor(), 1));
    if (useLeftButton) {
        painter.drawLine(QPointF(leftButtonWidth + 0.5, 0), QPointF(leftButtonWidth + 0.5, height()));
    }
    if (useRightButton) {
        const double x = width() - rightButtonWidth - 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        if (!rightImage.isNull()) {
            const QSizeF size = rightImage.deviceIndependentSize();
            painter.drawImage(QRectF(width() - rightButtonWidth + (rightButtonWidth - size.width()) / 2,
                                     (height() - size.height()) / 2, size.width(), size.height()),
                              rightImage);
        }
    }
    painter.drawPath(path);
}

void LeftRighthButtonTextEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

} // namespace quantelo
