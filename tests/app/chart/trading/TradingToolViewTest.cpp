#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"
#include "TradingLineTestViews.h"

#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"
#include "theme/Colors.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace quantelo {
namespace {

using test::TradingLineTestView;

// A chart of rising bars with its overlay, and lines on it.
class TradingToolViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        chart_->model->setSymbol(test::SymbolBuilder().id(SymbolID(1, 8)).tickSize(0.25, 2).shared());
        test::showBars(*chart_, 60);
        chart_->grab();
        renderer_ = chart_->tradingToolsRenderer;
        ASSERT_TRUE(renderer_);
        window_ = chart_->mainWindow.get();
        ASSERT_TRUE(window_ && window_->pointConverter);
    }

    std::shared_ptr<TradingLineTestView> line(std::optional<double> price, bool withBlocks = true) {
        auto view = std::make_shared<TradingLineTestView>(renderer_);
        view->linePrice = price;
        if (withBlocks) {
            test::addTradingLineBlocks(view, QStringLiteral("Lmt"), QStringLiteral("Buy 1"));
        }
        return view;
    }

    // The line drawn on a transparent picture of the chart's size.
    QImage drawn(CommonToolView& view) {
        QImage picture(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        window_->toolsDrawPointers.clear();
        view.draw(painter, window_);
        return picture;
    }

    double y(double price) const { return window_->pointConverter->yFromValue(price); }
    // The price `points` below the price's y.
    double priceBelow(double price, double points) const {
        return window_->pointConverter->valueFromY(y(price) + points);
    }

    std::unique_ptr<Chart> chart_;
    std::shared_ptr<TradingToolsRenderer> renderer_;
    ChartWindow* window_ = nullptr;
};

TEST_F(TradingToolViewTest, ALineLaysOutItsVisibleBlocksAtItsPrice) {
    // No price: no place on the chart.
    const auto none = line(std::nullopt);
    none->fullRect = QRectF(1, 2, 3, 4);
    drawn(*none);
    EXPECT_TRUE(none->fullRect.isNull());
    EXPECT_TRUE(window_->toolsDrawPointers.empty());

    // Four blocks from the label's start, centred on the price.
    const auto four = line(40);
    drawn(*four);
    ASSERT_FALSE(four->fullRect.isNull());
    EXPECT_DOUBLE_EQ(four->fullRect.left(), window_->rectangle.left() + 10);
    EXPECT_DOUBLE_EQ(four->fullRect.height(), 22);
    EXPECT_NEAR(four->fullRect.center().y(), y(40), 1e-9);
    EXPECT_DOUBLE_EQ(four->fullRect.right(), four->toolBlocks.back()->rect()->right());
    // Neither hovered nor active: no line and no price label.
    EXPECT_TRUE(window_->toolsDrawPointers.empty());
    for (std::size_t i = 1; i < four->toolBlocks.size(); ++i) {
        EXPECT_DOUBLE_EQ(four->toolBlocks[i]->rect()->left(), four->toolBlocks[i - 1]->rect()->right()) << i;
    }

    // A single visible block is the row's first and last: all four corners
    // are rounded.
    const auto single = line(40);
    single->toolBlocks.resize(1);
    const QImage alone = drawn(*single);
    const QRect block = single->fullRect.toRect();
    EXPECT_EQ(single->fullRect, *single->toolBlocks.front()->rect());
    // The background (not hovered: 0.7 alpha) beside the text, against the
    // corners' partly covered pixels.
    const int filled = qAlpha(alone.pixel(block.left() + 1, block.center().y()));
    EXPECT_GT(filled, 150);
    for (const QPoint corner : {block.topLeft(), block.topRight(), block.bottomLeft(), block.bottomRight()}) {
        EXPECT_LT(qAlpha(alone.pixel(corner)), filled * 3 / 4) << corner.x() << "," << corner.y();
    }

    // No visible block: no label, clicks pass; an active one still draws its
    // line, from x 0, and its price label.
    const auto bare = line(40, false);
    bare->setActive(true);
    const QImage picture = drawn(*bare);
    EXPECT_TRUE(bare->fullRect.isNull());
    EXPECT_FALSE(bare->processClick(QPointF(5, y(40))));
    const int row = static_cast<int>(std::floor(y(40)));
    const QRectF client = window_->clientRectangle();
    EXPECT_GT(qAlpha(picture.pixel(static_cast<int>(client.left()) + 1, row)), 0);
    ASSERT_EQ(window_->toolsDrawPointers.size(), 1U);
    const DrawPointer& marker = window_->toolsDrawPointers.front();
    EXPECT_EQ(marker.drawPointerTypeEnum, DrawPointerTypeEnum::visualTrading);
    EXPECT_DOUBLE_EQ(marker.priceValue, 40);
    EXPECT_EQ(marker.backgroundBrush, bare->pen().color);
    EXPECT_EQ(marker.formatPriceValue, QStringLiteral("40.00"));
    EXPECT_EQ(bare->roundedPrice(), 40);
    bare->tempPrice = 40.3;
    EXPECT_EQ(bare->roundedPrice(), 40.25);
}

TEST_F(TradingToolViewTest, AMarketLineKeepsItsLabelUntilThePriceMovesElevenPoints) {
    const auto market = line(40);
    market->type = OrderType::market;
    EXPECT_EQ(market->displayPrice(), 40);
    EXPECT_EQ(market->lastDisplayedPrice, 40);

    market->linePrice = priceBelow(40, 10);
    EXPECT_EQ(market->displayPrice(), 40);
    market->linePrice = priceBelow(40, 12);
    EXPECT_EQ(market->displayPrice(), market->linePrice);

    // While dragged it shows the drag's price and keeps it.
    market->tempPrice = 45.5;
    EXPECT_EQ(market->displayPrice(), 45.5);
    EXPECT_EQ(market->lastDisplayedPrice, 45.5);

    // A child of a market order is market-type too; a limit line follows at once.
    const auto parent = line(40);
    parent->type = OrderType::market;
    const auto child = line(30);
    child->linkedTool = parent;
    EXPECT_EQ(child->displayPrice(), 30);
    child->linePrice = priceBelow(30, 5);
    EXPECT_EQ(child->displayPrice(), 30);
    const auto limit = line(40);
    EXPECT_EQ(limit->displayPrice(), 40);
    limit->linePrice = priceBelow(40, 5);
    EXPECT_EQ(limit->displayPrice(), limit->linePrice);
    EXPECT_FALSE(limit->lastDisplayedPrice);
}

TEST_F(TradingToolViewTest, ABadgeConnectsToItsAnchorOnlyPastElevenPoints) {
    struct Case {
        double distance;
        bool connector;
    };
    const Case cases[] = {{11, false}, {-11, false}, {0, false}, {12, true}, {-12, true}};
    for (const Case& c : cases) {
        const auto badge = line(30, false);
        QImage picture(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        badge->drawConnector(painter, Qt::red, 1, 300 + c.distance, 200, 300);
        painter.end();
        bool ink = false;
        for (int yy = 0; yy < picture.height() && !ink; ++yy) {
            for (int xx = 0; xx < picture.width() && !ink; ++xx) {
                ink = qAlpha(picture.pixel(xx, yy)) != 0;
            }
        }
        EXPECT_EQ(ink, c.connector) << c.distance;
    }
    // No number: nothing.
    const auto badge = line(30, false);
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    badge->drawConnector(painter, Qt::red, 1, std::nan(""), 50, 50);
    painter.end();
    EXPECT_EQ(picture, [] {
        QImage empty(100, 100, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());

    // A drawn badge is a label-high square at the label's start.
    badge->title = QStringLiteral("SL");
    badge->badgeAnchor = std::make_pair(200.0, 40.0);
    drawn(*badge);
    EXPECT_EQ(badge->fullRect, QRectF(badge->startRectX(), y(30) - 11, 22, 22));
}

TEST_F(TradingToolViewTest, AClickRunsTheBlocksUnderItElseTogglesTheRoot) {
    // Blocks laid out by hand: a tappable one at [10, 40), another over its
    // right half, a hidden one and a drawn-over one that declines.
    struct Tap {
        QRectF rect;
        bool visible;
        bool answer;
        int runs = 0;
    };
    struct Case {
        const char* what;
        QPointF point;
        bool parentActive;
        bool handled;
        bool activeAfter;
        std::vector<int> runs;
    };
    const Case cases[] = {
        {"off the blocks", {60, 11}, false, true, true, {0, 0, 0, 0}},
        {"off the blocks, active", {60, 11}, true, true, false, {0, 0, 0, 0}},
        {"one block", {15, 11}, false, true, false, {1, 0, 0, 0}},
        {"two blocks, both run", {35, 11}, false, true, false, {1, 1, 0, 0}},
        {"a hidden block does not run", {75, 11}, false, true, true, {0, 0, 0, 0}},
        {"a declining block: the click toggles", {90, 11}, false, true, true, {0, 0, 0, 1}},
        {"outside", {150, 11}, false, false, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto view = line(40, false);
        view->fullRect = QRectF(10, 0, 100, 22);
        view->setActive(c.parentActive);
        std::vector<Tap> taps = {{QRectF(10, 0, 30, 22), true, true},
                                 {QRectF(30, 0, 10, 22), true, true},
                                 {QRectF(70, 0, 10, 22), false, true},
                                 {QRectF(85, 0, 10, 22), true, false}};
        for (Tap& tap : taps) {
            CommonTradingToolBlock::Content content;
            content.isVisible = [&tap] { return tap.visible; };
            content.tapAction = [&tap] {
                ++tap.runs;
                return tap.answer;
            };
            auto block = std::make_shared<ButtonTradingToolBlock>(view, content, 0, nullptr);
            block->setRect(tap.rect);
            view->toolBlocks.push_back(block);
        }
        EXPECT_EQ(view->processClick(c.point), c.handled) << c.what;
        EXPECT_EQ(view->isActive(), c.activeAfter) << c.what;
        for (std::size_t i = 0; i < taps.size(); ++i) {
            EXPECT_EQ(taps[i].runs, c.runs[i]) << c.what << " block " << i;
        }
    }

    // An active order offers the click to its children first; a child's body
    // toggles the root from the child's own (always on) selection.
    const auto parent = line(40, false);
    parent->fullRect = QRectF(10, 0, 100, 22);
    const auto child = line(30, false);
    child->alwaysActive = true;
    child->linkedTool = parent;
    child->fullRect = QRectF(20, 0, 22, 22);
    int parentTaps = 0;
    CommonTradingToolBlock::Content content;
    content.isVisible = [] { return true; };
    content.tapAction = [&parentTaps] {
        ++parentTaps;
        return true;
    };
    auto parentBlock = std::make_shared<ButtonTradingToolBlock>(parent, content, 0, nullptr);
    parentBlock->setRect(QRectF(10, 0, 100, 22));
    parent->toolBlocks.push_back(parentBlock);
    parent->children = {child};

    parent->setActive(true);
    EXPECT_TRUE(parent->processClick(QPointF(25, 11)));
    EXPECT_FALSE(parent->isActive());
    EXPECT_EQ(parentTaps, 0);
    // Inactive: the children are not asked, the parent's block takes it.
    EXPECT_TRUE(parent->processClick(QPointF(25, 11)));
    EXPECT_FALSE(parent->isActive());
    EXPECT_EQ(parentTaps, 1);
}

TEST_F(TradingToolViewTest, AnOrderLabelStartsAtTheLeftSideOrAtItsCreation) {
    auto order = std::make_shared<Order>();
    order->createdDate = dateFromMilliseconds(test::kChartBarsStart + 40 * 60'000);
    const double creationX =
        window_->pointConverter->xFromTime(static_cast<double>(test::kChartBarsStart + 40 * 60'000));
    const double leftSide = window_->rectangle.left() + 10;
    ASSERT_GT(creationX, leftSide + 50);

    struct Case {
        const char* what;
        bool follows;
        bool withOperation;
        bool leftSideSetting;
        double x;
    };
    const Case cases[] = {
        {"left side on", true, true, true, leftSide},
        {"left side off", true, true, false, creationX},
        {"no operation", true, false, false, leftSide},
        {"a line that does not follow its creation", false, true, false, leftSide},
    };
    for (const Case& c : cases) {
        auto view = std::make_shared<TradingLineTestView>(renderer_, c.withOperation ? order : nullptr);
        view->linePrice = 40;
        view->followsCreation = c.follows;
        test::addTradingLineBlocks(view, QStringLiteral("Lmt"), QStringLiteral("1"));
        renderer_->showVisualTradingOnLeftSide = c.leftSideSetting;
        drawn(*view);
        EXPECT_DOUBLE_EQ(view->startRectX(), c.x) << c.what;
        EXPECT_DOUBLE_EQ(view->fullRect.left(), c.x) << c.what;
    }
    renderer_->showVisualTradingOnLeftSide = true;

    // Without its renderer a view answers the neutral values.
    TradingLineTestView orphan{std::weak_ptr<TradingToolsRenderer>()};
    orphan.linePrice = 40;
    orphan.updateStartRectX();
    EXPECT_DOUBLE_EQ(orphan.startRectX(), 10);
    EXPECT_EQ(orphan.pen(), Pen::make(Qt::white, 1, DashStyle::solid));
    EXPECT_EQ(orphan.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(orphan.dividerColor(), QColor(Qt::white));
    EXPECT_FALSE(orphan.roundedPrice());
    EXPECT_TRUE(orphan.markerText(40).isEmpty());
}

TEST_F(TradingToolViewTest, PensAndColoursFollowSideHoverAndModifying) {
    const auto view = line(40);
    view->lineSide = MarketOperationType::sell;
    EXPECT_EQ(view->pen(), renderer_->notHoveredOrderSellPen);
    EXPECT_EQ(view->backgroundColor(), renderer_->noHoveredOrderSellBkg);
    EXPECT_EQ(view->dividerColor(), renderer_->dividerOrderSellColor);
    view->isHovered = true;
    EXPECT_EQ(view->pen(), renderer_->orderSellPen);
    EXPECT_EQ(view->backgroundColor(), renderer_->hoveredOrderSellBkg);
    view->lineSide = MarketOperationType::buy;
    EXPECT_EQ(view->pen(), renderer_->orderBuyPen);

    // Modifying: the indefinite colours, the side pen's width and style.
    renderer_->setOrderBuyPen(Pen::make(Qt::green, 2, DashStyle::dot));
    view->isModifying = true;
    EXPECT_EQ(view->pen(), Pen::make(view->hoveredIndefinedBkg, 2, DashStyle::dot));
    EXPECT_EQ(view->backgroundColor(), view->hoveredIndefinedBkg);
    EXPECT_EQ(view->dividerColor(), Colors::shared().chart_TradingIndefinitelyDividerColor());
    view->isHovered = false;
    EXPECT_EQ(view->pen(), Pen::make(view->noHoveredIndefinedBkg, 2, DashStyle::dot));

    // The drag's end clears its price.
    view->tempPrice = 41;
    view->beginMoving();
    EXPECT_EQ(view->startMovingPrice, 41);
    view->isModifying = false;
    view->modifyingChanged(false);
    EXPECT_FALSE(view->tempPrice);
    view->beginMoving();
    EXPECT_EQ(view->startMovingPrice, 40);

    // Autoscale widens by the shown price.
    double low = 45;
    double high = 50;
    EXPECT_TRUE(view->findMinMax(low, high));
    EXPECT_EQ(low, 40);
    EXPECT_EQ(high, 50);
    const auto none = line(std::nullopt);
    EXPECT_TRUE(none->findMinMax(low, high));
    EXPECT_EQ(low, 40);
}

TEST_F(TradingToolViewTest, APriceOutsideTheTradingLimitsOrBelowZeroIsInvalid) {
    chart_->model->setSymbol(test::SymbolBuilder()
                                 .id(SymbolID(1, 8))
                                 .tickSize(0.25, 2)
                                 .with([](SymbolInfo::Fields& fields) {
                                     fields.enableHighLimit = true;
                                     fields.priceHighLimit = 50;
                                 })
                                 .shared());
    const auto limited = line(51);
    EXPECT_TRUE(limited->isPriceInvalid());
    limited->linePrice = 49;
    EXPECT_FALSE(limited->isPriceInvalid());
    limited->tempPrice = 50.25;
    EXPECT_TRUE(limited->isPriceInvalid());
    // A market order carries no limit price.
    limited->type = OrderType::market;
    EXPECT_FALSE(limited->isPriceInvalid());

    const auto view = line(-1);
    EXPECT_TRUE(view->isPriceInvalid());
    view->linePrice = 40;
    EXPECT_FALSE(view->isPriceInvalid());
    view->tempPrice = -0.5;
    EXPECT_TRUE(view->isPriceInvalid());
    view->tempPrice.reset();
    view->linePrice.reset();
    EXPECT_FALSE(view->isPriceInvalid());
}

TEST_F(TradingToolViewTest, HoverTellsEveryBlock) {
    const auto view = line(40);
    drawn(*view);
    const QRectF title = *view->toolBlocks[0]->rect();
    EXPECT_TRUE(view->updateHover(title.center()));
    EXPECT_TRUE(view->isHovered);
    auto* first = dynamic_cast<CommonTradingToolBlock*>(view->toolBlocks[0].get());
    auto* second = dynamic_cast<CommonTradingToolBlock*>(view->toolBlocks[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isHovered());
    // Moving to the next block: the tool stays hovered, two blocks changed.
    EXPECT_TRUE(view->updateHover(view->toolBlocks[1]->rect()->center()));
    EXPECT_FALSE(first->isHovered());
    EXPECT_TRUE(second->isHovered());
    EXPECT_FALSE(view->updateHover(view->toolBlocks[1]->rect()->center()));
    view->resetHover();
    EXPECT_FALSE(view->isHovered || second->isHovered());
}

} // namespace
} // namespace quantelo
