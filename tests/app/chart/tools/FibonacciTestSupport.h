#pragma once

// The line tools' 800 × 600 pane with the Fibonacci drawings registered, and
// Fibonacci drawings placed by screen points.

#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/tools/library/BaseFibonacciDataCacheTool.h"
#include "chart/tools/library/BaseFibonacciToolView.h"
#include "chart/tools/library/FibonacciTools.h"

#include <initializer_list>
#include <memory>

namespace quantelo::test {

class FibonacciPane : public LinePane {
protected:
    FibonacciPane() { registerFibonacciTools(); }

    // A drawing of the kind through the screen points, in order.
    std::shared_ptr<BaseFibonacciDataCacheTool> fib(DataCacheToolToolType type,
                                                    std::initializer_list<QPointF> anchors) {
        auto tool = std::dynamic_pointer_cast<BaseFibonacciDataCacheTool>(DataCacheTool::makeForType(type));
        EXPECT_NE(tool, nullptr);
        tool->assignedSymbol = symbolA;
        tool->chartId = 7;
        int i = 0;
        for (const QPointF& at : anchors) {
            tool->points.setPoint(
                std::make_shared<Point>(std::vector<double>{timeAt(at.x()), priceAt(at.y())}), i++);
        }
        return tool;
    }
    // The drawing on the pane, drawn once (its levels keep their geometry).
    std::shared_ptr<BaseFibonacciToolView> shown(const std::shared_ptr<BaseFibonacciDataCacheTool>& tool) {
        auto view = std::dynamic_pointer_cast<BaseFibonacciToolView>(add(tool));
        EXPECT_NE(view, nullptr);
        layout();
        image = paint();
        return view;
    }
    // The screen y of a price.
    static double yOf(double price) { return 600 - price * 2; }

    QImage image;
};

} // namespace quantelo::test
