#pragma once

// A pane of 800 × 600 with a linear time and price scale, its tool renderer
// linked to a fake chart, the line classes registered, and lines made by the
// factory on two instruments.

#include "app/chart/tools/ToolTestSupport.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/library/LineTools.h"
#include "support/SymbolBuilder.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace quantelo::test {

constexpr double kLineT0 = 1'800'000'000'000.0;

// Four points a minute, two points a price unit, the value 0 at the bottom
// of the 600-high pane (Qt's y grows downwards).
class LineScale : public IPointConverter {
public:
    double timeFromX(double x) const override { return kLineT0 + x / 4 * 60'000; }
    double valueFromY(double y) const override { return (600 - y) / 2; }
    double xFromTime(double time) const override { return (time - kLineT0) / 60'000 * 4; }
    double convertYFromValue(double value) const override { return 600 - value * 2; }
    double indexFromTime(double time) const override { return (time - kLineT0) / 60'000; }
    double convertXFromIndex(std::int64_t index) const override { return static_cast<double>(index) * 4; }
    double barCenterXFromTime(double time) const override { return xFromTime(time) + 2; }
};

class LinePane : public ToolFolders {
protected:
    LinePane() {
        registerLineTools();
        window->rectangle = QRectF(0, 0, 800, 600);
        window->paddingRight = 0;
        window->isMainWindow = true;
        window->pointConverter = std::make_shared<LineScale>();
        tools = std::make_shared<ChartToolRenderer>();
        tools->instanceWindow = window;
        window->toolRenderer = tools;
        ChartToolRenderer::ChartLink& link = tools->chart;
        link.alive = [] { return true; };
        link.mainSeries = [this] { return series.get(); };
        link.ctrlPressed = [this] { return ctrl; };
        link.setToolDragged = [this](bool dragged) { toolDragged = dragged; };
        link.chartId = [] { return std::int64_t{7}; };
        tools->setSymbol(symbolA);
    }

    // A screen point's time and price.
    static double timeAt(double x) { return kLineT0 + x / 4 * 60'000; }
    static double priceAt(double y) { return (600 - y) / 2; }

    // A drawing of the kind through (x0, y0) and (x1, y1) on the screen.
    std::shared_ptr<DataCacheTool> make(DataCacheToolToolType type, double x0, double y0, double x1 = 0,
                                        double y1 = 0, std::shared_ptr<const SymbolInfo> symbol = nullptr) {
        auto tool = DataCacheTool::makeForType(type);
        tool->assignedSymbol = symbol ? symbol : symbolA;
        tool->chartId = 7;
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(x0), priceAt(y0)}), 0);
        if (tool->points.count() > 1) {
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(x1), priceAt(y1)}), 1);
        }
        return tool;
    }
    std::shared_ptr<ToolView> add(const std::shared_ptr<DataCacheTool>& tool) {
        tools->addTool(tool, false);
        return tools->tools.empty() ? nullptr : tools->tools.back();
    }
    // Screen points from the models, as a repaint makes them.
    void layout() {
        for (const auto& view : tools->tools) {
            view->updateScreenPoints(window.get(), series.get(), true);
        }
    }
    ChartMouseEvent event(double x, double y, std::optional<Qt::MouseButton> button = Qt::LeftButton) {
        ChartMouseEvent e;
        e.location = QPointF(x, y);
        e.button = button;
        e.chartWindow = window.get();
        return e;
    }
    // The pane's tools layer drawn into a fresh transparent image.
    QImage paint() {
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        tools->drawTools(painter, window.get(), &params);
        return image;
    }
    // Whether anything was drawn within two points of (x, y).
    static bool inked(const QImage& image, int x, int y) {
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                if (qAlpha(image.pixel(x + dx, y + dy)) > 0) {
                    return true;
                }
            }
        }
        return false;
    }

    std::shared_ptr<const SymbolInfo> symbolA =
        SymbolBuilder().id(SymbolID(1, 100)).tickSize(0.01, 2).shared();
    std::shared_ptr<const SymbolInfo> symbolB =
        SymbolBuilder().id(SymbolID(1, 200)).tickSize(0.01, 2).shared();
    std::shared_ptr<ChartWindow> window = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartCashItemSeries> series = std::make_shared<ChartCashItemSeries>();
    std::shared_ptr<ChartToolRenderer> tools;
    bool ctrl = false;
    bool toolDragged = false;
};

} // namespace quantelo::test
