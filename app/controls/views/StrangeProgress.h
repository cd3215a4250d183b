#pragma once

#include <QWidget>

namespace quantelo {

// A row of step circles joined by bars: the steps before the current one
// filled, the current one outlined in the accent colour, later ones outlined
// in the border colour. With no steps only the background is drawn. Main
// thread only.
class StrangeProgress : public QWidget {
    Q_OBJECT
public:
    explicit StrangeProgress(QWidget* parent = nullptr) : QWidget(parent) {}

    double radius = 10;
    int pointsCount = 1;
    int currentIndex = 0;
    double padding = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
