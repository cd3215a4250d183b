// The renderer contract's neutral defaults: a renderer that overrides nothing
// draws nothing, adds no range, takes no event and offers nothing.
#include "ChartTestApplication.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/ChartBase.h"
#include "theme/KXColor.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

namespace quantelo {
namespace {

// The body is empty on purpose: each call on it runs the base class's own version, which is what
// the tests below examine. It also serves as the renderer that the pointer walks may learn to
// skip.
class BareRenderer : public ChartBaseRenderer {};

TEST(ChartBaseRendererTest, ARendererThatOverridesNothingDoesNothingAndAcceptsNulls) {
    test::chartApplication();
    BareRenderer renderer;
    ChartWindowContainerBase container;
    QImage layer(40, 30, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::white);
    // QImage shares its pixels until one copy is changed. Painting on the layer would detach it,
    // so this copy would still hold the white picture to compare with.
    const QImage before = layer;
    {
        // The painter has a block of its own so that it has finished with the image before the
        // comparison.
        QPainter painter(&layer);
        renderer.draw(painter, nullptr, container, nullptr);
    }
    EXPECT_EQ(layer, before);

    // The starting values 1 and 2 differ from the expected results, so the checks prove that the
    // call writes both. It leaves an empty range, with the minimum at the largest double and the
    // maximum at its negative, which the first real price would replace on both sides.
    double min = 1;
    double max = 2;
    // One entry is put in beforehand to show that the call doesn't clear the map.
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
    // The same event object went through every handler above, so a redraw flag raised by one of
    // them and left set would show here.
    EXPECT_FALSE(event.needRedraw || event.forceRedrawPriceScale || event.needRedrawDrawingsLayer);
    EXPECT_FALSE(renderer.getCursor(event));
    EXPECT_FALSE(renderer.getTooltip(event));
    EXPECT_EQ(renderer.fillContextMenu(event), nullptr);
    EXPECT_TRUE(renderer.properties().empty());
    EXPECT_TRUE(renderer.getProperties().empty());
    EXPECT_TRUE(renderer.getDefaultProperties().empty());
    EXPECT_FALSE(renderer.groupPriorities());
    EXPECT_EQ(renderer.propertiesKey(), "");
    // These two start as true, so a renderer is visible and counts in the automatic scale unless
    // it says otherwise.
    EXPECT_TRUE(renderer.useInAutoScale());
    EXPECT_TRUE(renderer.visible());
    EXPECT_FALSE(renderer.mouseIn);
    EXPECT_TRUE(renderer.rectangle.isNull());
}

TEST(ChartBaseRendererTest, AContainerWithoutPanesDeclinesAndOffersNothing) {
    test::chartApplication();
    ChartWindowContainerBase container;
    // With no panes in the container, its own renderer is the one left to ask, and it declines as
    // well.
    container.renderers.push_back(std::make_shared<BareRenderer>());
    ChartMouseEvent event;
    EXPECT_FALSE(container.processMouseDown(event));
    EXPECT_FALSE(container.processMouseDragged(event));
    EXPECT_FALSE(container.getCursor(event));
    EXPECT_EQ(container.fillContextMenu(event), nullptr);
    QImage layer(10, 10, QImage::Format_ARGB32_Premultiplied);
    // The painter is declared after the image and is therefore destroyed first. A painter must not
    // outlive the device it paints on.
    QPainter painter(&layer);
    container.draw(painter, nullptr);
    container.layoutWindows();
    EXPECT_EQ(container.lastTotalKoef, 0);
}

// Overrides the three pointer questions, answering when told to.
class AskedRenderer : public ChartBaseRenderer {
public:
    bool processMouseMove(ChartMouseEvent&) override {
        // The call is counted before the answer is chosen, so questions that are declined are
        // counted too.
        ++moves;
        return takes;
    }
    std::optional<QCursor> getCursor(ChartMouseEvent&) override {
        ++cursors;
        return takes ? std::optional<QCursor>(Qt::CrossCursor) : std::nullopt;
    }
    std::optional<QString> getTooltip(ChartMouseEvent&) override {
        ++tooltips;
        return takes ? std::optional<QString>("tip") : std::nullopt;
    }
    // One switch turns all three answers on or off, and it can be changed between moves.
    bool takes = false;
    int moves = 0;
    int cursors = 0;
    int tooltips = 0;
};

// A renderer whose pointer questions are the base's is known by its first
// answers and passed by afterwards; one that overrides them is asked on every
// move, and the walks' answers stay those of the first that gives one.
TEST(ChartBaseRendererTest, ThePointerWalksPassByARendererThatGaveTheBasesAnswers) {
    test::chartApplication();
    auto container = std::make_shared<ChartWindowContainerBase>();
    auto pane = std::make_shared<ChartWindow>();
    pane->isMainWindow = true;
    auto bare = std::make_shared<BareRenderer>();
    auto quiet = std::make_shared<AskedRenderer>();
    auto answering = std::make_shared<AskedRenderer>();
    answering->takes = true;
    // The order matters: the first renderer that answers ends the walk. With the answering one
    // last, the other two are reached on every pass; placed first, it would hide them.
    pane->renderers = {bare, quiet, answering};
    container->windows.push_back(pane);
    container->mainWindow = pane;
    auto own = std::make_shared<BareRenderer>();
    // The container's own renderer comes after those of the panes, so it isn't reached while a
    // pane's renderer answers.
    container->renderers.push_back(own);
    ChartBase view(KXColor(QColor(20, 20, 20)));
    view.windowContainers.push_back(container);

    // Nothing has been asked yet, so nothing is known about the bare renderer and all three marks
    // are still off.
    EXPECT_FALSE(bare->takesNoMoves() || bare->givesNoCursor() || bare->givesNoTooltip());
    ChartMouseEvent event;
    // The first pass lets the bare renderer give the base's answers and be marked. The two that
    // follow must give the same results with it passed by.
    for (int move = 0; move < 3; ++move) {
        EXPECT_TRUE(container->processMouseMove(event)) << move;
        const std::optional<QCursor> cursor = view.cursorFor(event);
        ASSERT_TRUE(cursor) << move;
        EXPECT_EQ(cursor->shape(), Qt::CrossCursor);
        const std::optional<CustomTooltip> tip = view.tooltipFor(event);
        ASSERT_TRUE(tip) << move;
        EXPECT_EQ(tip->text, "tip");
    }
    EXPECT_TRUE(bare->takesNoMoves() && bare->givesNoCursor() && bare->givesNoTooltip());
    // The quiet renderer gave the same answers as the bare one but isn't marked, because its
    // answers come from overrides and may differ on the next move.
    EXPECT_FALSE(quiet->takesNoMoves() || quiet->givesNoCursor() || quiet->givesNoTooltip());
    for (const auto& asked : {quiet, answering}) {
        // Three moves make three calls of each kind, so no walk asks a renderer twice or leaves
        // out one that overrides the question.
        EXPECT_EQ(asked->moves, 3);
        EXPECT_EQ(asked->cursors, 3);
        EXPECT_EQ(asked->tooltips, 3);
    }

    // Once the pane's renderers decline, the chart's own are reached.
    answering->takes = false;
    EXPECT_FALSE(container->processMouseMove(event));
    EXPECT_FALSE(view.cursorFor(event));
    EXPECT_FALSE(view.tooltipFor(event));
    // A single pass is enough to mark the container's own renderer, which was first asked in the
    // three calls above.
    EXPECT_TRUE(own->takesNoMoves() && own->givesNoCursor() && own->givesNoTooltip());
}

} // namespace
} // namespace quantelo
