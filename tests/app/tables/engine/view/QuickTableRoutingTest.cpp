#include "../../TableTestSupport.h"

#include "properties/model/PopUpDynProperty.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableBackRenderer.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableGridRenderer.h"
#include "tables/engine/view/QuickTableHeaderRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/engine/view/QuickTableScrollRenderer.h"

#include <QImage>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

class RoutingDelegate : public QuickTableDelegate {
public:
    void quickTableWillHandleMouse(QuickTable& /*table*/) override { ++rowsRendererCalls; }
    void quickTableDidSelectRows(QuickTable& /*table*/, const Rows& /*rows*/) override { ++selections; }
    void quickTableDidScroll(QuickTable& /*table*/) override { ++scrolls; }
    int rowsRendererCalls = 0;
    int selections = 0;
    int scrolls = 0;
};

class QuickTableRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.setAdapter(adapter);
        table.setDelegate(delegate);
        std::vector<RowItemPtr> rows;
        for (int at = 0; at < 20; ++at) {
            rows.push_back(adapter->makeRow(at, "r" + std::to_string(at)));
        }
        table.setRows(rows, false);
        test::drainMainQueue();
        table.resize(300, 120);
        (void)table.grab();
    }

    // Sends a left-button event at the point; answers whether the table took it.
    bool send(QEvent::Type type, QPointF point) {
        const bool release = type == QEvent::MouseButtonRelease;
        QMouseEvent event(type, point, table.mapToGlobal(point), Qt::LeftButton,
                          release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&table, &event);
        return event.isAccepted();
    }

    // Made before the table.
    QApplication& application = test::tablesApplication();
    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter();
    std::shared_ptr<RoutingDelegate> delegate = std::make_shared<RoutingDelegate>();
    QuickTable table;
};

TEST_F(QuickTableRoutingTest, RenderersAreAskedInOrderAndTheFirstTakerKeepsTheEvent) {
    const auto renderers = table.renderers();
    EXPECT_NE(dynamic_cast<QuickTableScrollRenderer*>(renderers[0]), nullptr);
    EXPECT_NE(dynamic_cast<QuickTableHeaderRenderer*>(renderers[1]), nullptr);
    EXPECT_NE(dynamic_cast<QuickTableButtonRenderer*>(renderers[2]), nullptr);
    EXPECT_NE(dynamic_cast<QuickTableBackRenderer*>(renderers[3]), nullptr);
    EXPECT_NE(dynamic_cast<QuickTableGridRenderer*>(renderers[4]), nullptr);
    EXPECT_EQ(renderers[5], &table.renderer());

    // A press, release and drag in the header belong to the header: the rows
    // renderer never hears of them and selects nothing.
    const QPointF header(50, 11);
    EXPECT_TRUE(send(QEvent::MouseButtonPress, header));
    EXPECT_TRUE(send(QEvent::MouseMove, QPointF(60, 11)));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, header));
    EXPECT_EQ(delegate->rowsRendererCalls, 0);
    EXPECT_EQ(delegate->selections, 0);
    EXPECT_DOUBLE_EQ(table.cursorPosition.x(), 50);

    // A press on a row passes every renderer before it and reaches the rows.
    const QPointF row(50, 22 + 11);
    EXPECT_TRUE(send(QEvent::MouseButtonPress, row));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, row));
    EXPECT_EQ(delegate->rowsRendererCalls, 1);
    EXPECT_EQ(delegate->selections, 1);

    // A press nobody takes goes on unhandled.
    table.allowLeftMouseSelection = false;
    EXPECT_FALSE(send(QEvent::MouseButtonPress, row));
    EXPECT_EQ(delegate->rowsRendererCalls, 2);
}

TEST_F(QuickTableRoutingTest, MouseEventsTakeTheAbsoluteXAndAskNothingYet) {
    QMouseEvent base(QEvent::MouseMove, QPointF(-7, 40), QPointF(-7, 40), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    const auto made = table.makeMouseEvent(base);
    EXPECT_EQ(made.location, QPointF(7, 40));
    EXPECT_EQ(made.baseEvent, &base);
    EXPECT_FALSE(made.button.has_value());
    EXPECT_FALSE(made.needRedraw || made.handled || made.forceRedrawPriceScale ||
                 made.needRedrawDrawingsLayer);
    EXPECT_EQ(table.cursorPosition, QPointF(7, 40));
}

TEST_F(QuickTableRoutingTest, TheWheelScrollsThenTellsTheDelegate) {
    const QPointF at(50, 50);
    QWheelEvent wheel(at, table.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&table, &wheel);
    // A notch down is three lines of 7 points; the scroller keeps the event.
    EXPECT_DOUBLE_EQ(table.startPoint(), 21.0 / 22);
    EXPECT_EQ(delegate->rowsRendererCalls, 0);
    EXPECT_EQ(delegate->scrolls, 1);
    EXPECT_GT(table.lastScrollEventTime, 0);
}

// A style whose always-shown scroll bars are `extent` wide.
class RoutingScrollerStyle : public QProxyStyle {
public:
    explicit RoutingScrollerStyle(int extent) : extent_(extent) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_ScrollBarExtent ? extent_ : QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int extent_;
};

TEST(QuickTableScrollerTest, LegacyScrollersTakeTheStylesScrollBarWidth) {
    test::tablesApplication();
    RoutingScrollerStyle style(20);
    QuickTable table;
    table.setStyle(&style);
    table.resize(500, 300);
    table.setUsesLegacyScrollers(true);
    EXPECT_DOUBLE_EQ(table.contentWidth(), 480);
    EXPECT_EQ(table.scrollRect(), QRectF(480, 0, 20, 300));
    // Overlay scrollers lie over the rows and take nothing from the columns.
    table.setUsesLegacyScrollers(false);
    EXPECT_DOUBLE_EQ(table.contentWidth(), 500);
}

// Whether the picture shows the grid colour on a vertical line crossing the
// rows (x) and on a horizontal line crossing the rows' middle (y).
struct RoutingGridSeen {
    bool horizontal = false;
    bool vertical = false;
};

RoutingGridSeen routingGridSeen(const QImage& image, const QColor& grid, int x, int y, int top, int bottom) {
    RoutingGridSeen seen;
    for (int row = top; row < bottom; ++row) {
        seen.horizontal = seen.horizontal || image.pixelColor(x, row) == grid;
    }
    for (int column = 0; column < image.width(); ++column) {
        seen.vertical = seen.vertical || image.pixelColor(column, y) == grid;
    }
    return seen;
}

TEST_F(QuickTableRoutingTest, GridChoicesDrawTheirLines) {
    table.setShowTotal(false);
    const QColor grid(255, 0, 255);
    table.gridColor = KXColor(grid);
    struct Case {
        int choice;
        RoutingGridSeen expected;
    };
    const Case cases[] = {
        {0, {false, false}},
        {1, {true, true}},
        {2, {false, true}},
        {3, {true, false}},
        // Outside the choices: the last grid stays.
        {9, {true, false}},
    };
    const auto properties = table.colorProperties(false);
    auto& property = dynamic_cast<PopUpDynProperty&>(*properties[0]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        property.closure(c.choice);
        const QImage image = table.grab().toImage();
        // Away from the column edges, and half a row into the third row.
        const auto seen = routingGridSeen(image, grid, 20, 22 * 3 + 11, 23, 110);
        EXPECT_EQ(seen.horizontal, c.expected.horizontal);
        EXPECT_EQ(seen.vertical, c.expected.vertical);
    }
    EXPECT_EQ(table.gridRenderer().gridType, GridType::horizontal);
}

} // namespace
} // namespace quantelo
