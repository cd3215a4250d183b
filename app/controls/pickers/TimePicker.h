#pragma once

#include "controls/WeakDelegate.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>

namespace quantelo {

class InfoPopoverViewController;

// Told the span after every drag: start and end hour and minute.
class TimePickerDelegate {
public:
    virtual ~TimePickerDelegate() = default;
    virtual void timeRangeChanged(int hours1, int minutes1, int hours2, int minutes2) = 0;
};

// A span of the day on a 185-point bar with two thumbs, in quarter hours:
// a time lies at hours × 7.56 + minutes × 1.89 / 15 points; 24:00, the end of
// the day, is shown as "23:59". A start after its end runs across midnight
// and is drawn in two pieces. The control paints everything itself; its
// geometry is kept with y growing upwards from the bottom edge, as the bar is
// designed. Hovering a thumb or its label shows its explanation; every drag
// reports the span to the delegate. Main thread only.
class TimePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 185;
    static constexpr double barHeight = 10;
    static constexpr double sliderMin = 2;
    static constexpr double sliderMax = 184;
    static constexpr double step = 1.89;

    explicit TimePicker(QWidget* parent = nullptr);
    ~TimePicker() override;

    QColor backgroundColor = Qt::transparent;
    // Thumbs and labels of the last drawing (bottom-up coordinates).
    QRectF slider1;
    QRectF slider2;
    QRectF slider1TextRect;
    QRectF slider2TextRect;
    double slider1Position = 0;
    double slider2Position = 182;
    bool slider1Selected = false;
    bool slider2Selected = false;
    bool slider1Hovered = false;
    bool slider2Hovered = false;
    QString slider1Text = QStringLiteral("00:00");
    QString slider2Text = QStringLiteral("23:59");
    int hours1 = 0;
    int minutes1 = 0;
    int hours2 = 24;
    int minutes2 = 0;
    // The explanation shown last.
    std::unique_ptr<InfoPopoverViewController> infoPopover;

    // `delegate` must implement TimePickerDelegate; nullptr unsets it.
    void setTimePickerDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // "HH:mm", with 24 hours shown as "23:59".
    static QString timeText(int hours, int minutes);
    // The bar position of a time.
    static double position(int hours, int minutes);
    // The left edge of the label of a thumb at the position.
    static double labelX(double position);

    // The mouse, at points of the bottom-up geometry.
    void selectThumb(QPointF point);
    void updateHover(QPointF point);
    void dragThumb(QPointF point);
    void endDrag();

    // The geometry of a drawing (thumbs, labels, texts) without painting.
    void layoutParts();
    // A point of the widget in the bottom-up geometry, and back.
    QPointF designPoint(QPointF widgetPoint) const;
    QRectF widgetRect(const QRectF& designRect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showInfo(const QRectF& textRect, const char* key);
    void closeInfo();

    WeakDelegate<TimePickerDelegate> delegate_;
};

} // namespace quantelo
