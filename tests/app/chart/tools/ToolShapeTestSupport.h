#pragma once

// The line pane with the shape, channel, pitchfork, Gann and Elliott classes
// registered, views told when they join the pane, and drawings placed by
// their screen points.

#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/tools/library/ShapeTools.h"

#include <algorithm>
#include <vector>

namespace quantelo::test {

class ShapePane : public LinePane {
protected:
    ShapePane() {
        registerShapeTools();
        tools->didAdd = [this](ToolView& view, bool isNew) {
            view.onCreated(window.get(), nullptr, series.get(), isNew);
        };
    }

    // A drawing of the kind with its points at these screen points (the
    // points beyond the list at its last one; a polygon gets one a point).
    std::shared_ptr<DataCacheTool> shape(DataCacheToolToolType type, const std::vector<QPointF>& at) {
        auto tool = DataCacheTool::makeForType(type);
        tool->assignedSymbol = symbolA;
        tool->chartId = 7;
        // A polygon takes as many as given.
        while (tool->points.count() < static_cast<int>(at.size()) &&
               tool->points.count() < tool->pointsCount()) {
            tool->addPoint(1);
        }
        for (int i = 0; i < tool->points.count() && !at.empty(); ++i) {
            const QPointF& p = at[std::min(static_cast<std::size_t>(i), at.size() - 1)];
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(p.x()), priceAt(p.y())}),
                                  i);
        }
        return tool;
    }
    // The drawing on the pane, drawn once.
    std::shared_ptr<ToolView> drawn(DataCacheToolToolType type, const std::vector<QPointF>& at) {
        const auto view = add(shape(type, at));
        paint();
        return view;
    }
    // What one view's selection drawing inks, alone.
    QImage selectionOf(ToolView& view) {
        QImage image(static_cast<int>(window->rectangle.width()),
                     static_cast<int>(window->rectangle.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.drawSelection(painter, window.get());
        return image;
    }
    QImage paintSized() {
        QImage image(static_cast<int>(window->rectangle.width()),
                     static_cast<int>(window->rectangle.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        tools->drawTools(painter, window.get(), &params);
        return image;
    }
    static double screenX(const ToolView& view, int i) { return view.screenPoints.value(i, 0); }
    static double screenY(const ToolView& view, int i) { return view.screenPoints.value(i, 1); }
};

} // namespace quantelo::test
