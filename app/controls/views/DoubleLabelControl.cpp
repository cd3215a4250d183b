/*
 * Draws a title on the left and a value to its right, each cut with an ellipsis when too long. The
 * public strings are only input: the update methods copy them into the drawn texts and schedule a
 * repaint, and painting asks layout() for the rectangles. Until updateValue has run there is no
 * layout, so just the background appears, even if a title is set.
 */
#include "controls/views/DoubleLabelControl.h"

#include "controls/views/Font.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quantelo {
namespace {

constexpr double kMinimumInset = 2;
constexpr double kTitleGap = 5;

// The nearest whole number, halves away from zero.
double nearest(double x) { return std::round(x); }

QSizeF sizeOf(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace

DoubleLabelControl::DoubleLabelControl(QWidget* parent)
    : QWidget(parent), textColor_(Colors::shared().textFieldTextColor()) {
    // Qt no longer clears the widget before painting, so paintEvent has to fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DoubleLabelControl::updateTitle() {
    assertOnMainThread();
    titleAttributed_ = titleString;
    update();
}

void DoubleLabelControl::updateValue() {
    assertOnMainThread();
    valueAttributed_ = valueString;
    update();
}

// Rebuilding copies both public strings again, so a string assigned without its update call
// becomes visible here too.
void DoubleLabelControl::setTextColor(const QColor& color) {
    assertOnMainThread();
    if (color == textColor_) {
        return;
    }
    textColor_ = color;
    updateTitle();
    updateValue();
    ++colorRedraws_;
}

DoubleLabelControl::Layout DoubleLabelControl::layout() const {
    Layout result;
    if (!valueAttributed_) {
        return result;
    }
    const QRectF bounds(rect());
    const QSizeF value = sizeOf(*valueAttributed_, Font::doubleLabelValue());
    // Bounds 20 high and a value 14 high give 3 + 1 = 4; a value taller than the bounds starts at
    // 0.
    const double dy = std::max(nearest((bounds.height() - value.height()) * 0.5) + 1, 0.0);
    // The plain strings, without the drawing fonts.
    const QFont plain;
    const double tw = sizeOf(titleString, plain).width();
    const double vw = sizeOf(valueString, plain).width();
    const double centred = (bounds.width() - tw - vw) * 0.5;
    // In 200 pixels, strings 60 and 40 wide give an inset of 50, so the right-aligned value ends
    // at 150. Once the strings nearly fill the width, the inset stays at 2.
    const double dx = centred > kMinimumInset ? centred : kMinimumInset;
    result.value = QRectF(bounds.left() + dx, bounds.top() + dy, bounds.width() - 2 * dx, value.height());
    if (titleAttributed_) {
        const QSizeF title = sizeOf(*titleAttributed_, Font::doubleLabelTitle());
        // The title is dropped whole rather than squeezed: beside a value 40 wide in 200, it may
        // be at most 155 wide.
        if (title.width() + kTitleGap <= bounds.width() - value.width()) {
            const double inset = std::max(nearest((bounds.height() - title.height()) * 0.5), 0.0);
            result.title = bounds.adjusted(kMinimumInset, inset, -kMinimumInset, -inset);
        }
    }
    return result;
}

void DoubleLabelControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    const Layout places = layout();
    if (!places.value) {
        return;
    }
    painter.setPen(textColor_);
    painter.setFont(Font::doubleLabelValue());
    const QFontMetricsF valueMetrics(Font::doubleLabelValue());
    painter.drawText(*places.value, Qt::AlignRight | Qt::AlignTop,
                     valueMetrics.elidedText(*valueAttributed_, Qt::ElideRight, places.value->width()));
    if (places.title) {
        painter.setFont(Font::doubleLabelTitle());
        const QFontMetricsF titleMetrics(Font::doubleLabelTitle());
        painter.drawText(*places.title, Qt::AlignLeft | Qt::AlignTop,
                         titleMetrics.elidedText(*titleAttributed_, Qt::ElideRight, places.title->width()));
    }
}

void DoubleLabelControl::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Emitted on the press, not the release, and for whichever button was pressed.
    Q_EMIT clicked();
}

} // namespace quantelo
