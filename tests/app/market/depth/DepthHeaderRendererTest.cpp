#include "market/depth/DepthHeaderRenderer.h"

#include "../MarketTestApplication.h"
#include "market/depth/DepthView.h"
#include "market/level2/MarketDepthView.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace quantelo {
namespace {

// A one-sided view whose header serves its `columns`.
class OneSidedHeaderHost : public DepthView {
public:
    std::shared_ptr<DepthHeaderRenderer> header =
        std::make_shared<DepthHeaderRenderer>(this, DepthColumnType::dom);
    OneSidedHeaderHost() { setInteractiveRenderers({header.get()}); }
};

std::shared_ptr<CustomColumnItem> headerColumn(const char* name, double width, double minWidth) {
    auto column = std::make_shared<CustomColumnItem>(name, name, width);
    column->width = width;
    column->minWidth = minWidth;
    return column;
}

// Draws the header into a picture of the view's size and returns it.
QImage drawHeader(DepthHeaderRenderer& header, const QWidget& view) {
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    header.draw(painter);
    return picture;
}

ChartMouseEvent headerEvent(double x, double y) {
    ChartMouseEvent event;
    event.location = QPointF(x, y);
    return event;
}

TEST(DepthHeaderRendererTest, ResizingKeepsTheSumAndTheMinimumWidths) {
    test::marketApplication();
    struct Case {
        double drag;
        double first;
        double second;
    };
    const Case cases[] = {{30, 130, 30}, {50, 140, 20}, {-200, 20, 140}, {0, 100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        OneSidedHeaderHost view;
        view.resize(160, 40);
        view.columns = {headerColumn("a", 100, 20), headerColumn("b", 60, 20)};
        view.header->rectangle = QRectF(0, 0, 160, 20);
        drawHeader(*view.header, view);
        ASSERT_EQ(view.header->draggingRects, std::vector<QRectF>{QRectF(98, 0, 4, 20)});
        ChartMouseEvent press = headerEvent(100, 10);
        ASSERT_TRUE(view.header->processMouseDown(press)) << "a press on a boundary is claimed";
        ChartMouseEvent drag = headerEvent(100 + c.drag, 10);
        EXPECT_FALSE(view.header->processMouseDragged(drag));
        EXPECT_TRUE(drag.needRedraw);
        EXPECT_DOUBLE_EQ(view.columns[0]->width, c.first);
        EXPECT_DOUBLE_EQ(view.columns[1]->width, c.second);
        ChartMouseEvent release = headerEvent(100 + c.drag, 10);
        EXPECT_FALSE(view.header->processMouseUp(release));
        EXPECT_FALSE(view.header->firstDraggingColumn);
    }
}

TEST(DepthHeaderRendererTest, ALadderHeaderNeverMovesAColumn) {
    test::marketApplication();
    OneSidedHeaderHost view;
    view.resize(160, 40);
    view.columns = {headerColumn("a", 100, 20)};
    view.header->rectangle = QRectF(0, 0, 160, 20);
    drawHeader(*view.header, view);
    EXPECT_TRUE(view.header->draggingRects.empty()) << "one column has no handle";
    ChartMouseEvent press = headerEvent(50, 10);
    EXPECT_FALSE(view.header->processMouseDown(press));
    EXPECT_FALSE(view.header->movingColumn);
    EXPECT_FALSE(view.header->movingImgRect);
    EXPECT_EQ(view.cursorAt(QPointF(100, 10)), std::nullopt);
}

// A Level 2 view of three columns a half (time, price, size), 813 wide.
std::unique_ptr<MarketDepthView> makeHeaderLevel2(bool mirrored) {
    test::marketApplication();
    auto view = std::make_unique<MarketDepthView>(std::vector<MarketDepthInfoData>{});
    view->allowTimeColumn = view->allowPriceColumn = view->allowSizeColumn = true;
    view->mirrorView = mirrored;
    view->createColumns();
    view->resize(813, 200);
    view->updateAll();
    drawHeader(*view->headerRendererBid, *view);
    drawHeader(*view->headerRendererAsk, *view);
    return view;
}

TEST(DepthHeaderRendererTest, ABidBoundarySizesItsCounterpartsInTheAskHalf) {
    struct Case {
        bool mirrored;
        std::size_t firstAsk;
        std::size_t secondAsk;
    };
    for (const Case& c : {Case{true, 2, 1}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.mirrored);
        auto view = makeHeaderLevel2(c.mirrored);
        auto& header = *view->headerRendererBid;
        ASSERT_EQ(header.draggingRectsBid.size(), 2u);
        ASSERT_EQ(header.draggingRectsAsk.size(), 2u);
        const QPointF boundary = header.draggingRectsBid[0].center();
        ChartMouseEvent press = headerEvent(boundary.x(), boundary.y());
        ASSERT_TRUE(header.processMouseDown(press));
        const double first = view->columnsBid[0]->width + 25;
        const double second = view->columnsBid[1]->width - 25;
        ChartMouseEvent drag = headerEvent(boundary.x() + 25, boundary.y());
        header.processMouseDragged(drag);
        EXPECT_DOUBLE_EQ(view->columnsBid[0]->width, first);
        EXPECT_DOUBLE_EQ(view->columnsBid[1]->width, second);
        EXPECT_DOUBLE_EQ(view->columnsAsk[c.firstAsk]->width, first);
        EXPECT_DOUBLE_EQ(view->columnsAsk[c.secondAsk]->width, second);
    }
}

TEST(DepthHeaderRendererTest, AMovedColumnSwapsPastItsNeighboursMiddleWithItsMirror) {
    auto view = makeHeaderLevel2(true);
    auto& header = *view->headerRendererBid;
    const auto bid = view->columnsBid;
    const auto ask = view->columnsAsk;
    const QRectF first = bid[0]->rect;
    const QRectF second = bid[1]->rect;
    ChartMouseEvent press = headerEvent(first.center().x(), first.center().y());
    EXPECT_FALSE(header.processMouseDown(press)) << "a move press is offered onwards";
    ASSERT_EQ(header.movingColumn, bid[0]);
    ASSERT_TRUE(header.movingImg.has_value());
    EXPECT_EQ(*header.movingImgRect, QRectF(first.left(), 0, first.width(), view->height()));

    ChartMouseEvent before = headerEvent(second.center().x() - 5, first.center().y());
    header.processMouseDragged(before);
    EXPECT_TRUE(before.needRedraw);
    EXPECT_EQ(view->columnsBid, bid) << "not yet past the middle";
    ChartMouseEvent past = headerEvent(second.center().x() + 5, first.center().y());
    header.processMouseDragged(past);
    EXPECT_EQ(view->columnsBid, (std::vector{bid[1], bid[0], bid[2]}));
    EXPECT_EQ(view->columnsAsk, (std::vector{ask[0], ask[2], ask[1]}));
    EXPECT_EQ(header.currentMovingIndex, 1u);
    ChartMouseEvent release = headerEvent(0, 0);
    header.processMouseUp(release);
    EXPECT_FALSE(header.movingColumn);
    EXPECT_FALSE(header.movingImg);
}

TEST(DepthHeaderRendererTest, TheAskHalfAloneHasADividerAtItsLeftEdge) {
    auto view = makeHeaderLevel2(true);
    const QImage ask = drawHeader(*view->headerRendererAsk, *view);
    const QImage bid = drawHeader(*view->headerRendererBid, *view);
    const QColor grid = Colors::shared().tableGridColor();
    const int y = static_cast<int>(view->headerHeight / 4);
    EXPECT_EQ(QColor(ask.pixel(400, y)), grid);
    EXPECT_EQ(QColor(bid.pixel(0, y)), view->headerRendererBid->headerRowBack);
    EXPECT_EQ(view->cursorAt(view->headerRendererAsk->draggingRectsAsk[0].center()), Qt::SizeHorCursor);
    EXPECT_EQ(view->cursorAt(QPointF(400, y)), std::nullopt) << "no handle at the divider";
    // The header's quick answer agrees with its three lists across the band.
    for (const DepthHeaderRenderer* header : {view->headerRendererBid.get(), view->headerRendererAsk.get()}) {
        for (double x = 0; x <= view->width(); x += 0.5) {
            const QPointF point(x, y);
            EXPECT_EQ(header->cursorAt(point), header->DepthBaseRenderer::cursorAt(point)) << x;
        }
    }
}

TEST(DepthHeaderRendererTest, TheMovingPictureStaysInsideItsHalf) {
    auto view = makeHeaderLevel2(true);
    auto& header = *view->headerRendererBid;
    QImage red(50, 200, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    header.movingImg = red;
    header.movingImgRect = QRectF(380, 0, 50, 200);
    header.movingType = DepthColumnType::bid;
    QImage picture(view->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        view->headerRendererAsk->drawMovingImage(painter);
        EXPECT_EQ(qAlpha(picture.pixel(390, 100)), 0) << "the ask header draws only its own half's picture";
        header.drawMovingImage(painter);
    }
    EXPECT_NEAR(qAlpha(picture.pixel(390, 100)), 178, 2) << "faded to 0.7";
    EXPECT_EQ(qAlpha(picture.pixel(405, 100)), 0);
}

// Every pixel different, so that a pixel more or less shows.
QImage patternedPicture(QImage::Format format) {
    QImage picture(64, 48, format);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(
                x, y, qRgba(x * 4, y * 5, (x * 7 + y * 3) % 256, format == QImage::Format_RGB32 ? 255 : 200));
        }
    }
    return picture;
}

TEST(DepthHeaderRendererTest, HeaderLinesGiveThePensPixels) {
    struct Case {
        const char* name;
        QRectF clip;
        QLineF line;
        QColor colour;
        QTransform transform;
        bool antialiased = false;
    };
    const QColor grid(90, 100, 110);
    const QColor translucent(20, 200, 40, 120);
    const QRectF band(3, 10.25, 50.5, 16.97);
    const QRectF whole(0, 10, 60, 17);
    const Case cases[] = {
        {"row across a band between pixels", band, QLineF(3, 26.5, 60, 26.5), grid, {}},
        {"row across whole pixels", whole, QLineF(0, 26.5, 60, 26.5), grid, {}},
        {"row drawn right to left", band, QLineF(70, 12.5, -4, 12.5), grid, {}},
        {"row short of the right edge", band, QLineF(3, 20.5, 40, 20.5), grid, {}},
        {"row off pixel centres", band, QLineF(3, 20.25, 60, 20.25), grid, {}},
        {"row outside the band", band, QLineF(3, 30.5, 60, 30.5), grid, {}},
        {"column across a band between pixels", band, QLineF(20.5, 10.25, 20.5, 27.22), grid, {}},
        {"column with a bottom at a half", QRectF(0, 10.5, 60, 16), QLineF(20.5, 10.5, 20.5, 26.5), grid, {}},
        {"column with a top at a half", QRectF(0, 9.5, 60, 17.25), QLineF(20.5, 9.5, 20.5, 26.75), grid, {}},
        {"column drawn upwards", band, QLineF(7.5, 27.22, 7.5, 10.25), grid, {}},
        {"column at the band's left edge", band, QLineF(3.5, 10.25, 3.5, 27.22), grid, {}},
        {"column short of the bottom", band, QLineF(20.5, 10.25, 20.5, 20), grid, {}},
        {"translucent row and column", band, QLineF(3, 15.5, 60, 15.5), translucent, {}},
        {"translucent column", band, QLineF(30.5, 10.25, 30.5, 27.22), translucent, {}},
        {"moved by whole pixels", band, QLineF(3, 26.5, 60, 26.5), grid, QTransform::fromTranslate(4, 7)},
        {"moved by half a pixel", band, QLineF(20.5, 10.25, 20.5, 27.22), grid,
         QTransform::fromTranslate(0.5, 0)},
        {"scaled", band, QLineF(3, 13.5, 60, 13.5), grid, QTransform::fromScale(1.5, 1.5)},
        {"on an antialiased painter", band, QLineF(20.5, 10.25, 20.5, 27.22), grid, {}, true},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QImage stroked = patternedPicture(format);
            QImage drawn = stroked;
            const auto paint = [&c](QImage& picture, bool throughHeader) {
                QPainter painter(&picture);
                painter.setTransform(c.transform);
                painter.setClipRect(c.clip);
                painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
                if (throughHeader) {
                    strokeHeaderLine(painter, c.line, c.clip, c.colour);
                } else {
                    painter.setRenderHint(QPainter::Antialiasing, false);
                    painter.setPen(QPen(c.colour, 1));
                    painter.drawLine(c.line);
                }
            };
            paint(stroked, false);
            paint(drawn, true);
            EXPECT_TRUE(drawn == stroked) << "format " << format;
        }
    }
}

} // namespace
} // namespace quantelo
