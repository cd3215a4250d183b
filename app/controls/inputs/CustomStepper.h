#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

namespace quantelo {

// The small up/down stepper beside the settings table's numeric field, drawn
// in the theme's edit colours: a rounded plate with an up and a down arrow.
// A press in the upper half steps the value up by the increment, one in the
// lower half down; past a limit the value wraps to the other one (valueWraps)
// or stays. Each step reports valueChanged. Main thread only.
class CustomStepper : public QWidget {
    Q_OBJECT
public:
    explicit CustomStepper(QWidget* parent = nullptr);

    double arrowWidth = 5;
    double arrowPadding = 3;
    double arrowHeight = 2.5;

    double value() const { return value_; }
    void setValue(double value);
    double minValue = 0;
    double maxValue = 59;
    double increment = 1;
    bool valueWraps = true;

    // The arrows for the plate's rectangle.
    virtual QPainterPath upArrowPath(const QRectF& rect) const;
    virtual QPainterPath downArrowPath(const QRectF& rect) const;
    // The plate's rectangle in the bounds.
    QRectF plateRect() const;

    void stepUp();
    void stepDown();

    QSize sizeHint() const override { return QSize(19, 27); }

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double value_ = 0;
};

} // namespace quantelo
