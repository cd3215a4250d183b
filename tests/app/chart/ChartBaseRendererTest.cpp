// The renderer contract's neutral defaults: a renderer that overrides nothing
// draws nothing, adds no range, takes no event and offers nothing.
#include "ChartTestApplication.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"

#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

class BareRenderer : public ChartBaseRenderer {};

TEST(ChartBaseRendererTest, ARendererThatOverridesNothingDoesNothingAndAcceptsNulls) {
    test::chartApplication();
    BareRenderer renderer;
    ChartWindowContainerBase container;
    QImage layer(40, 30, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::white);
    const QImage before = layer;
    {
        QPainter painter(&layer);
        renderer.draw(painter, nullptr, container, nullptr);
    }
    EXPECT_EQ(layer, before);

    double min = 1;
    double max = 2;
    std::map<double, double> top{{5, 5}};
    std::map<double, double> bottom;
    EXPECT_FALSE(renderer.findMinMax(min, max, top, bottom, nullptr));
    EXPECT_EQ(min, std::numeric_limits<double>::max());
    EXPECT_EQ(max, -std::numeric_limits<double>::max());
    EXPECT_EQ(top.size(), 1u);

    ChartMouseEvent event; // no window, no base event
    EXPECT_FALSE(renderer.processMouseDown(event));
    EXPECT_FALSE(renderer.processScrollWheel(event));
    EXPECT_FALSE(renderer.processMouseUp(event));
    EXPECT_FALSE(renderer.processMouseMove(event));
    EXPECT_FALSE(renderer.processMouseDragged(event));
    EXPECT_FALSE(renderer.processRightMouseDragged(event));
    EXPECT_FALSE(renderer.processDoubleClick(event));
    renderer.processMouseEnter(event);
    renderer.processMouseExit(event);
    EXPECT_FALSE(event.needRedraw || event.forceRedrawPriceScale || event.needRedrawDrawingsLayer);
    EXPECT_FALSE(renderer.getCursor(event));
    EXPECT_FALSE(renderer.getTooltip(event));
    EXPECT_EQ(renderer.fillContextMenu(event), nullptr);
    EXPECT_TRUE(renderer.properties().empty());
    EXPECT_TRUE(renderer.getProperties().empty());
    EXPECT_TRUE(renderer.getDefaultProperties().empty());
    EXPECT_FALSE(renderer.groupPriorities());
    EXPECT_EQ(renderer.propertiesKey(), "");
    EXPECT_TRUE(renderer.useInAutoScale());
    EXPECT_TRUE(renderer.visible());
    EXPECT_FALSE(renderer.mouseIn);
    EXPECT_TRUE(renderer.rectangle.isNull());
}

TEST(ChartBaseRendererTest, AContainerWithoutPanesDeclinesAndOffersNothing) {
    test::chartApplication();
    ChartWindowContainerBase container;
    container.renderers.push_back(std::make_shared<BareRenderer>());
    ChartMouseEvent event;
    EXPECT_FALSE(container.processMouseDown(event));
    EXPECT_FALSE(container.processMouseDragged(event));
    EXPECT_FALSE(container.getCursor(event));
    EXPECT_EQ(container.fillContextMenu(event), nullptr);
    QImage layer(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&layer);
    container.draw(painter, nullptr);
    container.layoutWindows();
    EXPECT_EQ(container.lastTotalKoef, 0);
}

} // namespace
} // namespace quantelo
