/*
 * Edits one pen through three child widgets that all report to this object. A report changes the
 * matching part of the stored pen, recomputes the dash lengths when style or width changed, and
 * hands the whole pen to the owner. In the other direction setPen writes a pen into the children
 * with their reports held back.
 */
#include "properties/editors/LineStyleControl.h"

#include "properties/editors/KXColorWell.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>

namespace quantelo {

namespace {

// Halves away from zero.
double wholeWidth(double width) { return std::round(width); }

} // namespace

LineStyleControl::LineStyleControl(const Pen& pen, const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);

    color1 = new ColorWell(QRect(0, 0, 60, frame.height()), this);
    color1->setFixedWidth(60);
    color1->setColorWellDelegate(this);
    stack->addWidget(color1);

    const double width = wholeWidth(lineWidth_);
    std::vector<Pen> pens;
    // The samples differ only in style; the pen's own colour is not shown in them.
    for (DashStyle style : allDashStyles()) {
        pens.push_back(Pen::make(Colors::shared().lightBlackDarkWhiteColor(), width, style));
    }
    lineStylePopUpButton = new LineStylePopUpButton(std::move(pens), QRect(0, 0, 100, frame.height()), this);
    lineStylePopUpButton->setFixedHeight(frame.height());
    lineStylePopUpButton->lineStyleDelegate = this;
    stack->addWidget(lineStylePopUpButton);

    stripeControl = new StripeTextField(KXColoringStyle::kxColoring, false, QRect(0, 0, 30, 22), this);
    stripeControl->minValue = Decimal::one();
    stripeControl->maxValue = Decimal::fromSigned(5);
    stripeControl->step = Decimal::one();
    stripeControl->setValue(Decimal::fromDouble(lineWidth_));
    stripeControl->setFixedWidth(30);
    stripeControl->delegate = this;
    stack->addWidget(stripeControl);
    stack->addStretch(1);

    // Comes last because it fills all three parts, which must exist by then.
    setPen(pen);
}

LineStyleControl::~LineStyleControl() {
    // The field is a child and is destroyed after this destructor has run, so it must not keep a
    // pointer to a delegate that is already gone.
    if (stripeControl) {
        stripeControl->delegate = nullptr;
    }
}

void LineStyleControl::setPen(const Pen& pen) {
    pen_ = pen;
    if (color1 && color1->color) {
        color1->setColorWellDelegate(nullptr);
        const QSignalBlocker blocker(color1->color);
        // An invalid colour is replaced only in the well; the stored pen keeps it.
        color1->color->setColor(pen.color.isValid() ? pen.color : QColor(165, 42, 42));
        color1->setColorWellDelegate(this);
    }
    // Only the shown width is rounded. A pen of width 2.5 shows 3, yet picking another style
    // reports 2.5 with dashes for 2.5, until the user edits the width.
    lineWidth_ = wholeWidth(pen.lineWidth);
    if (lineStylePopUpButton) {
        lineStylePopUpButton->setLineWidth(lineWidth_);
        lineStylePopUpButton->selectDashStyle(pen.dashStyle);
        lineStylePopUpButton->lineStyleDelegate = this;
    }
    if (stripeControl) {
        stripeControl->delegate = nullptr;
        stripeControl->setValue(Decimal::fromDouble(lineWidth_));
        stripeControl->delegate = this;
    }
}

void LineStyleControl::report() {
    if (pen_ && lineStyleDelegate != nullptr) {
        lineStyleDelegate->setPen(*pen_);
    }
}

void LineStyleControl::dashStylePicked(DashStyle style) {
    if (pen_) {
        pen_->dashStyle = style;
        pen_->linePattern = dashPattern(style, pen_->lineWidth);
    }
    report();
}

void LineStyleControl::stripeTextFieldValueChanged(StripeTextField&, const Decimal& value) {
    lineWidth_ = value.doubleValue();
    const double whole = wholeWidth(lineWidth_);
    if (lineStylePopUpButton) {
        lineStylePopUpButton->setLineWidth(whole);
    }
    if (pen_) {
        pen_->lineWidth = whole;
        // Uses the rounded width just stored, so dashes and line agree: an entered 2.5 gives both
        // 3.
        pen_->linePattern = dashPattern(pen_->dashStyle, whole);
    }
    report();
}

void LineStyleControl::colorWellDidChange(ColorWell&, const QColor& color) {
    if (pen_) {
        pen_->color = color;
    }
    report();
}

} // namespace quantelo
