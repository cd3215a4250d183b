#pragma once

// A chart widget of the tests: a window container with a main pane and an
// indicator pane below it (its header shown), each with two recording
// renderers and a price scale, the container's own and top renderer, all
// writing into one call log. It paints the container's pass into a layer
// image and shows the image, and hands Qt's mouse events to the container as
// the chart view does (a double click's release goes to processDoubleClick).

#include "RecordingRenderer.h"

#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace quantelo::test {

class TestChartView : public QWidget {
public:
    explicit TestChartView(QSize size = QSize(320, 240));

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    ChartWindowContainerBase container;
    std::shared_ptr<ChartWindow> mainPane;
    std::shared_ptr<ChartWindow> indicatorPane;
    // Pane renderers: main a, main b, indicator a, indicator b.
    std::shared_ptr<RecordingRenderer> mainA, mainB, indicatorA, indicatorB;
    std::shared_ptr<RecordingRenderer> chartRenderer, topRenderer;
    std::shared_ptr<ChartPriceScaleRenderer> mainScale, indicatorScale;

    // The area of the indicator pane's header that grabs the border (left
    // of its collapse button) and the collapse button's centre.
    QPointF indicatorHeaderPoint() const;
    QPointF indicatorCollapserPoint() const;

    // A fresh event at a point, as the chart view builds one.
    ChartMouseEvent eventAt(QPointF location, std::optional<Qt::MouseButton> button = std::nullopt) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool doubleClickPending_ = false;
};

} // namespace quantelo::test
