#include "controls/pickers/TimePicker.h"

#include "controls/views/Font.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

constexpr double timePickerHourWidth = 7.56;

QString twoDigits(int value) {
    return value <= 9 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

QPainterPath timePickerRoundedRect(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, 3, 3);
    return path;
}

} // namespace

TimePicker::TimePicker(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setObjectName(QStringLiteral("TimePicker"));
}

TimePicker::~TimePicker() = default;

QString TimePicker::timeText(int hours, int minutes) {
    if (hours == 24) {
        return QStringLiteral("23:59");
    }
    return twoDigits(hours) + QStringLiteral(":") + twoDigits(minutes % 60);
}

double TimePicker::position(int hours, int minutes) {
    return hours * timePickerHourWidth + minutes * step / 15;
}

double TimePicker::labelX(double position) {
    if (position - 1 < 16) {
        return sliderMin - 1;
    }
    if (sliderMax - 16 < position + 2) {
        return sliderMax - 34;
    }
    return position - 16;
}

QPointF TimePicker::designPoint(QPointF widgetPoint) const {
    return QPointF(widgetPoint.x(), height() - widgetPoint.y());
}

QRectF TimePicker::widgetRect(const QRectF& designRect) const {
    return QRectF(designRect.x(), height() - designRect.y() - designRect.height(), designRect.width(),
                  designRect.height());
}

void TimePicker::layoutParts() {
    slider1Position = position(hours1, minutes1);
    slider2Position = position(hours2, minutes2);
    slider1 = QRectF(slider1Position, 1, 3, 12);
    slider2 = QRectF(slider2Position, 1, 3, 12);
    slider1TextRect = QRectF(labelX(slider1Position) + 1, 16, 32, 16);
    slider2TextRect = QRectF(labelX(slider2Position) + 1, 16, 32, 16);
    slider1Text = timeText(hours1, minutes1);
    slider2Text = timeText(hours2, minutes2);
}

void TimePicker::paintEvent(QPaintEvent*) {
    layoutParts();
    const Colors& colors = Colors::shared();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), backgroundColor);
    const auto fill = [&](const QRectF& design, const QColor& color) {
        painter.fillRect(widgetRect(design), color);
    };
    // The bar.
    fill(QRectF(0, 2, width, barHeight), QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.7f));
    // The thumbs.
    for (const double at : {slider1Position, slider2Position}) {
        fill(QRectF(at - 1, 0, 5, 14), colors.sliderHoverColor());
    }
    fill(slider1, slider1Hovered ? colors.sliderHoverColor() : colors.timePickerBarColor());
    fill(slider2, slider2Hovered ? colors.sliderHoverColor() : colors.timePickerBarColor());
    // The span, in two pieces across midnight.
    const double start = slider1Position;
    const double end = slider2Position;
    if (start < end) {
        fill(QRectF(start + 4, 2, end - start - 5, barHeight), colors.timePickerBarColor());
    } else {
        fill(QRectF(start + 4, 2, width, barHeight), colors.timePickerBarColor());
        fill(QRectF(0, 2, end - 1, barHeight), colors.timePickerBarColor());
    }
    // The labels; the last drawn covers the other.
    painter.setFont(Font::timePicker());
    // White on the dark theme's label; on the light theme's white label the
    // text takes the text field colour, or it could not be read.
    const QColor labelText =
        currentColorTheme() == ColorTheme::dark ? QColor(Qt::white) : colors.textFieldTextColor();
    const auto drawLabel = [&](const QRectF& textRect, const QString& text, bool hovered) {
        const QRectF frame(textRect.x() - 1, 15, 34, 18);
        painter.fillPath(timePickerRoundedRect(widgetRect(textRect)), colors.ecBackgroundColor());
        painter.setPen(QPen(hovered ? colors.sliderHoverColor() : colors.timePickerBarColor(), 1));
        painter.drawPath(timePickerRoundedRect(widgetRect(frame)));
        painter.setPen(labelText);
        painter.drawText(widgetRect(textRect), Qt::AlignCenter, text);
    };
    const bool startOnTop = slider1Selected || slider1Hovered;
    if (startOnTop) {
        drawLabel(slider2TextRect, slider2Text, slider2Hovered);
        drawLabel(slider1TextRect, slider1Text, slider1Hovered);
    } else {
        drawLabel(slider1TextRect, slider1Text, slider1Hovered);
        drawLabel(slider2TextRect, slider2Text, slider2Hovered);
    }
}

void TimePicker::showInfo(const QRectF& textRect, const char* key) {
    closeInfo();
    infoPopover.reset(InfoPopoverViewController::showPopover(*this, widgetRect(textRect).toAlignedRect(),
                                                             QString::fromStdString(localized(key)),
                                                             PopoverEdge::minY));
}

void TimePicker::closeInfo() {
    if (infoPopover) {
        infoPopover->hide();
        infoPopover.reset();
    }
}

void TimePicker::selectThumb(QPointF point) {
    closeInfo();
    layoutParts();
    slider1Selected = false;
    slider2Selected = false;
    if (slider1.contains(point) || slider1TextRect.contains(point)) {
        slider1Selected = true;
    } else if (slider2.contains(point) || slider2TextRect.contains(point)) {
        slider2Selected = true;
    }
    update();
}

void TimePicker::endDrag() {
    slider1Selected = false;
    slider2Selected = false;
}

void TimePicker::updateHover(QPointF point) {
    layoutParts();
    slider1Hovered = slider1.contains(point) || slider1TextRect.contains(point);
    if (slider1Hovered) {
        showInfo(slider1TextRect, "property.indicator.startDayTime");
    } else {
        closeInfo();
    }
    slider2Hovered = slider2.contains(point) || slider2TextRect.contains(point);
    if (slider2Hovered) {
        showInfo(slider2TextRect, "property.indicator.endDayTime");
    } else if (!slider1Hovered) {
        closeInfo();
    }
    update();
}

void TimePicker::dragThumb(QPointF point) {
    const double x = std::clamp(point.x(), sliderMin, sliderMax);
    const double p = x - 2;
    const int quarters = static_cast<int>(p / step);
    const int minutes = (quarters * 15) % 60;
    const int hours = static_cast<int>(p / timePickerHourWidth);
    if (slider1Selected) {
        slider1Position = p;
        slider1Text = timeText(hours, minutes);
        hours1 = hours;
        minutes1 = minutes;
    } else if (slider2Selected) {
        slider2Position = p;
        slider2Text = timeText(hours, minutes);
        hours2 = hours;
        minutes2 = minutes;
    }
    if (auto* owner = delegate_.get()) {
        owner->timeRangeChanged(hours1, minutes1, hours2, minutes2);
    }
    update();
}

void TimePicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selectThumb(designPoint(event->position()));
    }
}

void TimePicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        endDrag();
    }
}

void TimePicker::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0) {
        dragThumb(designPoint(event->position()));
    } else {
        updateHover(designPoint(event->position()));
    }
}

void TimePicker::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    slider1Hovered = false;
    slider2Hovered = false;
    closeInfo();
    update();
}

} // namespace quantelo
