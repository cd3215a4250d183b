#pragma once

#include <QColor>
#include <QWidget>

namespace quantelo {

// A small filled oval in one colour (the dividers of table cells).
class ColoredRectangleView : public QWidget {
    Q_OBJECT
public:
    explicit ColoredRectangleView(QWidget* parent = nullptr);
    QColor color;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
