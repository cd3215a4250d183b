#include "info/aggressor/ThermometerView.h"

#include "controls/views/Font.h"
#include "foundation/numbers/NumberFormatting.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <utility>

namespace quantelo {

namespace {

constexpr double kGaugeTextInset = 5;
constexpr double kGaugeNameGap = 3;
constexpr double kGaugeLeastValueSpace = 5;

QRectF gaugeTextRect(const QRectF& bounds) {
    return bounds.adjusted(kGaugeTextInset, 0, -kGaugeTextInset, 0);
}

} // namespace

ThermometerView::ThermometerView(QString name, double value, double minValue, double maxValue,
                                 ThermometerViewType type, QColor color, QWidget* parent)
    : QWidget(parent), name(std::move(name)), value(value), minValue(minValue), maxValue(maxValue),
      type(type), color(std::move(color)), formattedValue(formatValue(value, type)) {
    themeObserver_ = observeColorTheme([this](const Notification&) { update(); });
}

QString ThermometerView::formatValue(double value, ThermometerViewType type) {
    if (type == ThermometerViewType::celsius) {
        return QString::fromStdString(NumberFormatting::formatFixed(value, 0));
    }
    return QString::fromStdString(
        NumberFormatting::formatAmount(value + 1e-12, 2, 4, std::string_view("%"), true));
}

std::optional<QRectF> ThermometerView::barRect(const QRectF& bounds) const {
    const double inner = bounds.width() - 2 * padding;
    const double top = bounds.top() + padding;
    const double height = bounds.height() - 2 * padding;
    double left = 0;
    double width = 0;
    if (type == ThermometerViewType::percentage) {
        if (maxValue == 0) {
            return std::nullopt;
        }
        width = inner * value / maxValue;
        left = bounds.left() + padding;
    } else if (value >= 0) {
        if (maxValue == 0) {
            return std::nullopt;
        }
        width = inner * 0.5 * value / maxValue;
        left = bounds.center().x();
    } else {
        if (minValue == 0) {
            return std::nullopt;
        }
        width = inner * 0.5 * value / minValue;
        left = bounds.center().x() - width;
    }
    if (!std::isfinite(width) || !std::isfinite(left)) {
        return std::nullopt;
    }
    return QRectF(left, top, width, height);
}

std::optional<QRectF> ThermometerView::valueRect(const QRectF& bounds) const {
    const QRectF text = gaugeTextRect(bounds);
    const QFontMetricsF metrics(Font::aggressorDiagram());
    const double space = text.width() - metrics.horizontalAdvance(name) - kGaugeNameGap;
    if (space <= kGaugeLeastValueSpace || metrics.horizontalAdvance(formattedValue) > space) {
        return std::nullopt;
    }
    return QRectF(text.right() - space, text.top(), space, text.height());
}

void ThermometerView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRectF bounds = rect();
    const Colors& colors = Colors::shared();
    painter.fillRect(bounds, colors.aggressorThermometerBackground());
    if (const std::optional<QRectF> bar = barRect(bounds)) {
        painter.fillRect(*bar, color);
    }
    painter.setFont(Font::aggressorDiagram());
    painter.setPen(colors.textFieldTextColor());
    const QRectF text = gaugeTextRect(bounds);
    const QFontMetricsF metrics(painter.font());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(name, Qt::ElideRight, text.width()));
    if (const std::optional<QRectF> shown = valueRect(bounds)) {
        painter.drawText(*shown, Qt::AlignRight | Qt::AlignVCenter, formattedValue);
    }
}

} // namespace quantelo
