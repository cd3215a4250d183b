#include "chart/tools/library/BaseFibonacciToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/library/BaseFibonacciDataCacheTool.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quantelo {

void BaseFibonacciToolView::draw(QPainter& painter, ChartWindow* window,
                                 ChartRendererDrawingAdvancedParams* params) {
    drawLevels(painter, window, false);
    ToolView::draw(painter, window, params);
}

void BaseFibonacciToolView::drawSelection(QPainter& painter, ChartWindow* window) {
    drawLevels(painter, window, true);
    drawSelectionMarkers(painter, window);
}

void BaseFibonacciToolView::drawLevels(QPainter& /*painter*/, ChartWindow* /*window*/, bool /*highlighted*/) {
}

const BaseFibonacciDataCacheTool* BaseFibonacciToolView::fibonacciTool() const {
    return dynamic_cast<const BaseFibonacciDataCacheTool*>(dataCacheTool.get());
}

std::optional<BaseFibonacciToolView::LevelPane> BaseFibonacciToolView::levelPane(ChartWindow* window) {
    if (window == nullptr || !window->pointConverter) {
        return std::nullopt;
    }
    auto* tools = dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get());
    if (tools == nullptr || (tools->chart.alive && !tools->chart.alive())) {
        return std::nullopt;
    }
    ChartCashItemSeries* series = tools->chart.mainSeries ? tools->chart.mainSeries() : nullptr;
    if (series == nullptr) {
        return std::nullopt;
    }
    regionalOff_ =
        tools->chart.disableRegionalFormattingNumbers && tools->chart.disableRegionalFormattingNumbers();
    return LevelPane{window->clientRectangle(), window, &series->settings(), window->pointConverter.get()};
}

double BaseFibonacciToolView::levelY(const LevelPane& pane, double price) {
    return pane.converter->yFromValue(ToolView::shownValue(*pane.window, *pane.settings, price));
}

std::optional<std::string> BaseFibonacciToolView::labelLocale() const {
    if (regionalOff_) {
        return std::nullopt;
    }
    return NumberFormatting::numberLocale();
}

double BaseFibonacciToolView::retracementPrice(const ScreenPoints& points, double level) {
    const double p0 = points.value(0, 1);
    const double p1 = points.value(1, 1);
    return p1 + (p0 - p1) * level / 100;
}

QString BaseFibonacciToolView::percentText(double level, const std::optional<std::string>& locale) {
    // Lifts a value halfway between two hundredths to the upper one.
    double value = level + 1e-12;
    if (value > -1e-9 && value < 1e-9) {
        value = 0;
    }
    const std::optional<std::string_view> in =
        locale ? std::optional<std::string_view>(*locale) : std::nullopt;
    return QString::fromStdString(NumberFormatting::formatDouble(value, 2, 2, in)) + QLatin1Char('%');
}

std::optional<QString> BaseFibonacciToolView::levelText(std::optional<FibonacciDataFormat> format,
                                                        double level, const ScreenPoints& points) const {
    const BaseFibonacciDataCacheTool* tool = fibonacciTool();
    if (tool == nullptr || !tool->assignedSymbol) {
        return std::nullopt;
    }
    const FibonacciDataFormat shown = format.value_or(tool->dataFormat);
    if (shown == FibonacciDataFormat::none) {
        return std::nullopt;
    }
    const std::optional<std::string> locale = labelLocale();
    const QString percent = percentText(level, locale);
    const auto price = [&] {
        return QString::fromStdString(tool->assignedSymbol->formatPrice(
            retracementPrice(points, level), true, true, locale, true, CurrencySymbolFormat::full));
    };
    switch (shown) {
    case FibonacciDataFormat::price: return price();
    case FibonacciDataFormat::percent: return percent;
    case FibonacciDataFormat::pricePercent: return percent + QLatin1Char(' ') + price();
    case FibonacciDataFormat::none: break;
    }
    return std::nullopt;
}

QRectF BaseFibonacciToolView::horizontalLabelRect(const QRectF& rect, const QSizeF& size, double x,
                                                  double secondX, double y, DataCacheToolRayType rayType) {
    const double w = size.width();
    const double h = size.height();
    // With y up: the pane runs from 0 (bottom) to its height, and ty is the
    // text's bottom.
    const double top = rect.height();
    double ty = price_up_frame::flip(QPointF(x, y), rect).y() - h / 2;
    if (ty < 0) {
        ty += h - 4;
    } else if (top < ty + h + 4) {
        ty -= h - 4;
    }
    double tx = x - w - 8;
    if (tx < rect.left()) {
        if (raysLeft(rayType)) {
            tx = secondX - w;
        } else {
            tx += 4;
        }
    } else if (rect.right() < tx + w + 4) {
        tx = rect.right() - w - 4;
    }
    if (raysLeft(rayType)) {
        // Raised off the ray that runs through the anchor.
        ty += 4 + h / 2;
    }
    // Back to the view: the text's top edge.
    const double viewTop = price_up_frame::flip(QPointF(tx, ty + h), rect).y();
    return {tx, viewTop, w, h};
}

void BaseFibonacciToolView::drawLevelLabel(QPainter& painter, ChartWindow* window, const QString& text,
                                           std::optional<double> angle, const QFont& font,
                                           const QColor& textColor, double x, double secondX, double y) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QSizeF size = labelSize(text, font);
    const QRectF rect = window != nullptr ? window->clientRectangle() : QRectF();
    const DataCacheToolRayType rayType = dataCacheTool->rayType;
    QRectF textRect;
    const bool turned = angle.has_value();
    if (turned) {
        painter.save();
        // Counter-clockwise with y up is a negative turn on Qt's y-down view.
        painter.translate(QPointF(x, y));
        painter.rotate(-*angle * 180 / std::numbers::pi);
        textRect = QRectF(-8 - size.width(), -size.height() / 2, size.width(), size.height());
        if (raysLeft(rayType)) {
            textRect.translate(0, -4 - size.height() / 2);
        }
    } else {
        textRect = horizontalLabelRect(rect, size, x, secondX, y, rayType);
    }
    const QRectF plate = labelPlate(textRect);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double radius = plateCornerRadius(plate.size());
    path.addRoundedRect(plate, radius, radius);
    painter.fillPath(path, dataCacheTool->backgroundColorPlate.currentColor());
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    if (turned) {
        painter.restore();
    }
}

QSizeF BaseFibonacciToolView::labelSize(const QString& text, const QFont& font) {
    // A handful of texts a tool (its levels); a few more after edits.
    constexpr qsizetype kKeptTexts = 64;
    if (measuredHeight_ < 0 || font != measuredFont_) {
        measuredFont_ = font;
        measuredHeight_ = QFontMetricsF(font).height();
        measuredWidths_.clear();
    }
    if (const auto found = measuredWidths_.constFind(text); found != measuredWidths_.cend()) {
        return {*found, measuredHeight_};
    }
    if (measuredWidths_.size() >= kKeptTexts) {
        measuredWidths_.clear();
    }
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    measuredWidths_.insert(text, width);
    return {width, measuredHeight_};
}

void BaseFibonacciToolView::drawConstruction(QPainter& painter, ChartWindow* window,
                                             DataCacheToolRayType rayType, QPointF from, QPointF to) const {
    const Pen& generatix = dataCacheTool->penGeneratix;
    drawSegment(painter, window, rayType, generatix, &generatix, false, nullptr, from.x(), from.y(), to.x(),
                to.y());
}

void BaseFibonacciToolView::drawHorizontalLevel(QPainter& painter, ChartWindow* window, const QRectF& rect,
                                                FibonacciLevelOptions& level, const Pen& pen,
                                                bool highlighted, double y, double xStart,
                                                double xEnd) const {
    if (!(rect.top() < y && y < rect.bottom())) {
        level.screenPoints = Point();
        return;
    }
    // Written over the kept numbers: no allocation per level and paint.
    level.screenPoints.point.assign({xStart, y, xEnd});
    drawSegment(painter, window, dataCacheTool->rayType, pen, &dataCacheTool->penRay, highlighted,
                highlighted ? &dataCacheTool->penHalo : nullptr, xStart, y, xEnd, y);
}

double BaseFibonacciToolView::labelTestX(const QRectF& rect, double xStart, double xEnd) {
    if (xStart <= rect.left()) {
        return rect.left() < xEnd ? rect.left() : xEnd;
    }
    return xStart;
}

bool BaseFibonacciToolView::hitTestHorizontalLevels(const QPointF& point, const QRectF& rect) const {
    const BaseFibonacciDataCacheTool* tool = fibonacciTool();
    if (tool == nullptr) {
        return false;
    }
    for (const auto& level : tool->levelsOptions) {
        const Point& kept = level->screenPoints;
        if (kept.point.empty()) {
            continue;
        }
        const double y = kept.at(1);
        if (hitTestSegment(kept.at(0), y, kept.at(2), y, rect, point, tool->rayType)) {
            return true;
        }
    }
    return false;
}

void BaseFibonacciToolView::clearLevelGeometry() const {
    if (const BaseFibonacciDataCacheTool* tool = fibonacciTool()) {
        for (const auto& level : tool->levelsOptions) {
            level->screenPoints = Point();
        }
    }
}

} // namespace quantelo
