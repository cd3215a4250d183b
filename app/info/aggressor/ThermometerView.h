#pragma once

#include "platform/NotificationCenter.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace quantelo {

// How a gauge draws its bar: from the left edge, scaled to the maximum; or
// from the centre, right for a positive value and left for a negative one.
enum class ThermometerViewType { percentage, celsius };

// One bar gauge of the aggressor diagrams: the bar, a name at the left and
// the value at the right, the value only where it fits beside the whole
// name. Main thread only.
class ThermometerView : public QWidget {
public:
    ThermometerView(QString name, double value, double minValue, double maxValue, ThermometerViewType type,
                    QColor color, QWidget* parent = nullptr);

    const QString name;
    const double value;
    const double minValue;
    const double maxValue;
    const ThermometerViewType type;
    const double padding = 1;
    const QColor color;
    // Made once: a share with two to four decimals and " %", a balance
    // rounded to a whole number.
    const QString formattedValue;

    static QString formatValue(double value, ThermometerViewType type);
    // The bar in a frame of `bounds`; none when nothing is drawn (a scale
    // of 0, a value that is no number).
    std::optional<QRectF> barRect(const QRectF& bounds) const;
    // The space of the value text beside the name; none when it is not drawn.
    std::optional<QRectF> valueRect(const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
