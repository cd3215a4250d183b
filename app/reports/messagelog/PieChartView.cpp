/*
 * Paints a pie chart from a data source and fills a separate legend table from the same source.
 * paintEvent() flips the painter so that y grows upwards, then drawChart() starts at the top of
 * the circle and calls drawSlice() for each item, handing the end angle and rim point of one slice
 * to the next. Item values are not cached: each paint and each legend read asks the source again.
 * installLegend() builds the table, and reloadLegend() has to be called when its content or text
 * colour changes.
 */
#include "reports/messagelog/PieChartView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace quantelo {

namespace {

constexpr int kLegendRowHeight = 50;
constexpr int kLegendDotSide = 15;

// Angles start at the right and, in the flipped painter, run counter-clockwise: centre (100, 100),
// radius 100 and 90 degrees give (100, 200), the top of the circle.
QPointF pieChartPointOnCircle(const QPointF& centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)};
}

QPixmap pieChartDot(const QColor& color) {
    QPixmap dot(kLegendDotSide, kLegendDotSide);
    // A new pixmap has undefined content, so the area around the dot is cleared first.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, kLegendDotSide, kLegendDotSide));
    return dot;
}

} // namespace

// The legend's rows: asked of the data source whenever the table reads them.
class PieChartView::LegendModel : public QAbstractTableModel {
public:
    explicit LegendModel(PieChartView& chart) : QAbstractTableModel(&chart), chart_(chart) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A valid parent is a cell, and the cells of a table have no children.
        if (parent.isValid() || chart_.dataSource == nullptr) {
            return 0;
        }
        return static_cast<int>(chart_.dataSource->itemCount());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || chart_.dataSource == nullptr) {
            return {};
        }
        const auto row = static_cast<std::size_t>(index.row());
        switch (role) {
        case Qt::DisplayRole: return chart_.dataSource->itemAt(row).name;
        case Qt::DecorationRole: return pieChartDot(chart_.dataSource->colorAt(row));
        case Qt::ForegroundRole: return chart_.legendTextColor;
        case Qt::SizeHintRole: return QSize(0, kLegendRowHeight);
        default: return {};
        }
    }
    // An empty reset changes no data here; it makes the attached table drop what it knows and read
    // every row again.
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    PieChartView& chart_;
};

PieChartView::PieChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PieChartView"));
}

PieChartView::~PieChartView() = default;

// The largest centred square: a widget 300 wide and 200 high gives left 50, top 0 and a side of
// 200.
QRectF PieChartView::pieRect() const {
    const double w = width();
    const double h = height();
    QRectF square;
    if (h < w) {
        square = QRectF((w - h) * 0.5, 0, h, h);
    } else if (w < h) {
        square = QRectF(0, (h - w) * 0.5, w, w);
    } else {
        square = QRectF(0, 0, w, h);
    }
    // Edges outwards to whole points.
    const double left = std::floor(square.left());
    const double top = std::floor(square.top());
    return QRectF(left, top, std::ceil(square.right()) - left, std::ceil(square.bottom()) - top);
}

// A share of 0.125 becomes 12.5, rounds to 13 and reads "13.0%".
QString PieChartView::percentText(double share) {
    // Halves away from zero, then one decimal place.
    const double percent = std::round(share * 100.0);
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

double PieChartView::drawSlice(QPainter& painter, const PieChartItem& item, const QColor& color,
                               double startAngle, QPointF& point) {
    // drawChart() keeps totalValue above zero, so the division is sound. A value of 3 in a total
    // of 12 is a share of 0.25 and a sweep of 90 degrees; starting at 90, the slice ends at 180,
    // the left of the circle.
    const double share = item.value / totalValue;
    const double sweep = share * 360.0;
    const QRectF pie = pieRect();
    const QPointF centre = pie.center();
    const double radius = pie.height() * 0.5;
    QPainterPath path;
    path.moveTo(centre);
    path.lineTo(point);
    // Counter-clockwise with y up: increasing angles.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 2.0)));
    for (int i = 1; i <= steps; ++i) {
        path.lineTo(pieChartPointOnCircle(centre, radius, startAngle + sweep * i / steps));
    }
    // Read before closeSubpath(), which moves the current position off the rim. The next slice
    // starts from this exact point, so neighbours share an edge.
    point = path.currentPosition();
    path.closeSubpath();
    painter.fillPath(path, color);

    const QString label = percentText(share);
    QFont font = painter.font();
    font.setPointSizeF(20.0);
    const QFontMetricsF metrics(font);
    const double lw = metrics.horizontalAdvance(label);
    const double lh = metrics.height();
    const QRectF bounds = path.controlPointRect().toAlignedRect();
    // With y up, the box reaches from lh - 5 below the centre of the slice's bounds to 5 above it.
    // The label is drawn only if all four corners lie inside the slice, so narrow slices go
    // without one.
    const QRectF labelRect(bounds.center().x() - lw * 0.5, bounds.center().y() - lh + 5, lw, lh);
    if (sweep > 0 && path.contains(labelRect.topLeft()) && path.contains(labelRect.topRight()) &&
        path.contains(labelRect.bottomLeft()) && path.contains(labelRect.bottomRight())) {
        // The painter is y-up: draw the text upright in its own flip.
        painter.save();
        // The origin moves to the box's larger y, its upper edge on screen, and the second flip
        // makes text run down from there. restore() brings back the chart's transform for the next
        // slice.
        painter.translate(labelRect.left(), labelRect.bottom());
        painter.scale(1, -1);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, lw, lh), Qt::AlignCenter, label);
        painter.restore();
        ++labelsDrawn_;
    }
    return startAngle + sweep;
}

void PieChartView::drawChart(QPainter& painter) {
    labelsDrawn_ = 0;
    const QRectF pie = pieRect();
    QPainterPath circle;
    circle.addEllipse(pie);
    if (dataSource == nullptr) {
        painter.fillPath(circle, QColor(Qt::gray));
        return;
    }
    const double total = dataSource->chartTotal();
    // A total of zero or less is replaced by 1 to keep the shares finite; items of value 0 then
    // sweep nothing and the white disc stays visible.
    totalValue = total > 0 ? total : 1.0;
    painter.fillPath(circle, Qt::white);
    double angle = 90.0;
    // The top of the circle (y up: the top edge is the larger y).
    QPointF point(pie.center().x(), pie.bottom());
    // Slices close the circle only if the item values add up to the total: the angle then ends at
    // 90 + 360 = 450. A smaller sum leaves white showing.
    const std::size_t count = dataSource->itemCount();
    for (std::size_t i = 0; i < count; ++i) {
        angle = drawSlice(painter, dataSource->itemAt(i), dataSource->colorAt(i), angle, point);
    }
}

void PieChartView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // y grows upwards in the chart's geometry.
    painter.translate(0, height());
    painter.scale(1, -1);
    drawChart(painter);
}

// Call it once per chart: a second call adds another table, and reloadLegend() then reaches only
// the newer model.
void PieChartView::installLegend(QWidget& container) {
    auto* legendView = new QWidget(&container);
    legendView->setObjectName(QStringLiteral("legend"));
    legendView->setAttribute(Qt::WA_TranslucentBackground);
    legend_ = new QTableView(legendView);
    legend_->setObjectName(QStringLiteral("tableView"));
    legendModel_ = new LegendModel(*this);
    legend_->setModel(legendModel_);
    legend_->horizontalHeader()->hide();
    legend_->verticalHeader()->hide();
    legend_->horizontalHeader()->setStretchLastSection(true);
    legend_->verticalHeader()->setDefaultSectionSize(kLegendRowHeight);
    legend_->setSelectionMode(QAbstractItemView::NoSelection);
    legend_->setFocusPolicy(Qt::NoFocus);
    legend_->setShowGrid(false);
    legend_->setFrameShape(QFrame::NoFrame);
    legend_->setIconSize(QSize(kLegendDotSide, kLegendDotSide));
    legend_->setWordWrap(true);
    legend_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    legend_->setStyleSheet(QStringLiteral("QTableView { background: transparent; border-radius: 12px; }"));
    QFont font = legend_->font();
    font.setPointSizeF(11.0);
    legend_->setFont(font);
    auto* inner = new QVBoxLayout(legendView);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(legend_);
    // A widget can hold only one layout, so an existing one is reused.
    auto* outer = container.layout() != nullptr ? container.layout() : new QVBoxLayout(&container);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(legendView);
}

void PieChartView::reloadLegend() {
    if (legendModel_ != nullptr) {
        legendModel_->reload();
    }
}

} // namespace quantelo
