#pragma once

// A pie chart of named values: one slice per item of its data source, in
// index order counter-clockwise from the top, a percentage label (white,
// 20 points, one decimal place of a whole percentage) on each slice that
// holds it, and a legend table (a coloured dot and the item's text per row)
// that the owner places where it likes. It keeps no items: every drawing and
// every legend row asks the data source again. Geometry is worked out with
// y growing upwards and mirrored into the widget. Main thread only.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <utility>

class QTableView;
class QPainter;

namespace quantelo {

// One slice: its legend text and its size in the data source's unit.
struct PieChartItem {
    PieChartItem(QString name, double value) : name(std::move(name)), value(value) {}

    QString name;
    double value;
};

// Where the chart's items come from; the same index gives the same colour.
class PieChartViewDataSource {
public:
    virtual ~PieChartViewDataSource() = default;
    virtual double chartTotal() const = 0;
    virtual std::size_t itemCount() const = 0;
    virtual PieChartItem itemAt(std::size_t index) const = 0;
    virtual QColor colorAt(std::size_t index) = 0;
};

class PieChartView : public QWidget {
    Q_OBJECT
public:
    explicit PieChartView(QWidget* parent = nullptr);
    ~PieChartView() override;

    // Held weakly: the owner outlives the chart or clears it.
    PieChartViewDataSource* dataSource = nullptr;
    // The total of the latest drawing (1 when the source gave none above 0).
    double totalValue = 1.0;
    // The legend's text colour; the owner sets the theme's.
    QColor legendTextColor = QColor::fromRgbF(0.267f, 0.267f, 0.267f, 1.0f);

    // The square the circle fills, in y-up coordinates, made integral.
    QRectF pieRect() const;
    // Draws the circle and the slices (y-up painter expected).
    void drawChart(QPainter& painter);
    // One slice from the start angle (degrees) and point; its end angle.
    double drawSlice(QPainter& painter, const PieChartItem& item, const QColor& color, double startAngle,
                     QPointF& point);
    // The label text of a share (0 to 1): "25.0%".
    static QString percentText(double share);

    // Builds the legend and makes it fill the container.
    void installLegend(QWidget& container);
    QTableView* legendTable() const { return legend_; }
    // Re-reads the legend's rows.
    void reloadLegend();

    // Labels drawn by the last drawing, for inspection.
    int labelsDrawn() const { return labelsDrawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class LegendModel;

    QTableView* legend_ = nullptr;
    LegendModel* legendModel_ = nullptr;
    int labelsDrawn_ = 0;
};

} // namespace quantelo
