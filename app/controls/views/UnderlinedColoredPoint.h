#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace quantelo {

// The coloured dot of the underlined button: a filled circle (or ellipse)
// just inside the bounds, yellow until the owner sets a colour. Main thread
// only.
class UnderlinedColoredPoint : public QWidget {
    Q_OBJECT
public:
    explicit UnderlinedColoredPoint(QWidget* parent = nullptr);

    QColor color = Qt::yellow;

    // The two radii of the dot.
    QSizeF radii() const;
    QPainterPath dotPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
