/*
 * Drives a ladder with pointer moves, presses, drags and clicks and checks what comes of them in
 * the order and position boxes, in the label at the cursor and in the list a box of several orders
 * opens. Orders and positions go into the cache first, then reload() turns them into boxes the
 * pointer can hit. Texts are checked by drawing onto a recording device, colours by painting and
 * reading one pixel of a layer, and trading actions by the calls the delegate collected.
 * Rectangles of buttons and lines are read only after the hover or paint that comes before them.
 */
#include "LadderTradingFixture.h"

#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <algorithm>

namespace quantelo {
namespace {

using test::TradingLadder;

// A paint device that keeps the texts drawn on it, in order.
class TextRecorder final : public QPaintDevice {
public:
    // Drops each drawing call except text. It claims all features so that QPainter hands the calls
    // over directly instead of emulating a missing feature with other ones.
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(std::vector<QString>& texts)
            : QPaintEngine(QPaintEngine::AllFeatures), texts_(texts) {}
        // QPainter gives up on a device whose engine returns false here, and no text would arrive.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        // One entry per text item. A string the painter splits into several items is kept in
        // pieces, and holds() would not find it whole.
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts_.push_back(item.text()); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        std::vector<QString>& texts_;
    };

    // The engine binds to texts, which is declared before engine_ and so is built earlier and
    // destroyed later.
    TextRecorder() : engine_(texts) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    // One unit is one pixel at 96 dpi, so fonts and rectangles are not scaled by the screen the
    // tests run on.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return 2000;
        case PdmHeight: return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio times its fixed scale here; the bare scale therefore means 1.0, in
        // step with the plain ratio above.
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }
    // Compares whole texts, so a caption that merely begins with the wanted one does not count.
    bool holds(const QString& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::vector<QString> texts;

private:
    // paintEngine() is const but has to hand out a pointer that can be written through.
    mutable Engine engine_;
};

// Expected captions come from this lookup and not from fixed words, so the checks hold in
// whichever language is set.
QString text(const char* key) { return QString::fromStdString(localized(key)); }

// Paints first, so the layer shows the latest pointer move. The point is rounded to the nearest
// pixel, and the image is taken to have one pixel per view unit.
QColor pixel(TradingLadder& l, DepthView::Layer layer, const QPointF& at) {
    l.paint();
    return l.view->layerImage(layer).pixelColor(at.toPoint());
}

// Gives null where at() would throw, so a test can report a missing box by name.
std::shared_ptr<DomTradingObjectsBox> sellBox(TradingLadder& l, std::int64_t ticks) {
    const auto found = l.trading().sellOrderBoxesByTicks.find(ticks);
    return found == l.trading().sellOrderBoxesByTicks.end() ? nullptr : found->second;
}

// Where an order and a position meet on one row, each gets half the column less a gap of 3: a
// column 103 wide would give 50 + 3 + 50.
TEST(SuperDomTradingDrawingTest, AnOrderAndAPositionShareTheirColumn) {
    TradingLadder l;
    l.cacheOrder(l.order(1, 100));
    l.cachePosition(l.position(9, 100));
    l.cacheOrder(l.order(2, 104));
    l.reload();
    const double w = l.view->buyColumn->width;
    const QRectF order = l.buyOrderBox(100)->boxRect;
    const QRectF held = l.trading().buyPositionBoxesByTicks.at(100)->boxRect;
    EXPECT_DOUBLE_EQ(order.width(), (w - 3) / 2);
    EXPECT_DOUBLE_EQ(held.width(), (w - 3) / 2);
    // QRectF::right() is left plus width, so this difference is the bare gap.
    EXPECT_DOUBLE_EQ(held.left() - order.right(), 3);
    // No position is held at 104, so the order there keeps the full width.
    EXPECT_DOUBLE_EQ(l.buyOrderBox(104)->boxRect.width(), w);
}

TEST(SuperDomTradingDrawingTest, EachBoxNamesItsKind) {
    TradingLadder l;
    // Three orders at one price end up in one box, which shows their count instead of a kind.
    for (const std::int64_t id : {1, 2, 3}) {
        l.cacheOrder(l.order(id, 100));
    }
    // A buy order whose levels lie on the sell side: 86, 87 and 95 are looked up there below,
    // while its own box at 90 is not among the cases.
    auto made = l.order(4, 90);
    made->slPriceType = PriceType::price;
    made->stopLossPrice = test::ladderPrice(86);
    made->slLimitPrice = test::ladderPrice(87);
    made->tpPriceType = PriceType::price;
    made->takeProfitPrice = test::ladderPrice(95);
    l.cacheOrder(made);
    l.cachePosition(l.position(9, 104));
    l.reload();

    struct Case {
        const char* name;
        std::shared_ptr<DomTradingObjectsBox> box;
        QString caption;
    };
    // An empty caption means that none of the four kinds may appear.
    const Case cases[] = {
        {"three orders", l.buyOrderBox(100), QString()},
        {"stop loss", sellBox(l, 86), text("short.order.type.SL")},
        {"its limit", sellBox(l, 87), text("short.order.type.SLLimit")},
        {"take profit", sellBox(l, 95), text("short.order.type.TP")},
        {"position", l.trading().buyPositionBoxesByTicks.at(104), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.box);
        TextRecorder recorder;
        QPainter painter(&recorder);
        const QRectF rect(0, 0, 200, l.view->rowHeight);
        // A lone order or level is drawn by its own method. Groups and positions go through
        // drawTradingBox, with a count only above one: the three orders pass "3", the single
        // position passes null.
        if (c.box->marketOperations.size() == 1 &&
            c.box->marketOperations.begin()->first.type != TradingObjectType::position) {
            l.trading().drawSingleObjectBox(rect, painter, *c.box, false);
        } else {
            const QString count = QString::number(c.box->marketOperations.size());
            l.trading().drawTradingBox(rect, painter, c.box->marketOperations.size() > 1 ? &count : nullptr,
                                       nullptr, c.box->infoText(), *c.box, false);
        }
        painter.end();
        for (const char* kind : {"short.order.type.SL", "short.order.type.SLLimit", "short.order.type.TP",
                                 "short.order.type.limit"}) {
            // Checks both ways: for the stop loss its own caption must be there and the other
            // three must not. The plain limit caption belongs to no case, so it has to be absent
            // each time.
            EXPECT_EQ(recorder.holds(text(kind)), text(kind) == c.caption) << kind;
        }
        // The name is made a std::string so that its characters are compared and not the pointers.
        EXPECT_EQ(recorder.holds(QStringLiteral("3")), std::string(c.name) == "three orders");
    }
}

TEST(SuperDomTradingDrawingTest, AHoveredBuyPositionShowsItsButtonsAroundIt) {
    TradingLadder l;
    l.view->mouseTradingEnabled = true;
    l.cachePosition(l.position(9, 100));
    l.reload();
    const auto box = l.trading().buyPositionBoxesByTicks.at(100);
    l.hover(l.buyCell(100));
    l.hover(l.buyCell(100));
    // Prices rise upwards: the stop loss on the row below, the take profit
    // on the row above, one point over the box.
    EXPECT_EQ(l.trading().slRect.top(), l.row(99)->rowRect.top());
    EXPECT_EQ(l.trading().tpRect.top(), l.row(101)->rowRect.top() + 1);
    // An empty closeRect stands for a box without a close button.
    EXPECT_FALSE(box->closeRect.isEmpty());

    // On the stop-loss button the box stays highlighted and is its parent.
    l.hover(l.trading().slRect.center());
    l.hover(l.trading().slRect.center());
    EXPECT_TRUE(l.trading().inSLRect);
    EXPECT_FALSE(box->closeRect.isEmpty());
    EXPECT_EQ(l.trading().sltpParentObject, l.marker(9, TradingObjectType::position));
    EXPECT_EQ(l.trading().hoveredTradingBase, box);
}

TEST(SuperDomTradingDrawingTest, PendingAndFamilyBoxesTakeTheirColours) {
    // Pending: the pending colour whether highlighted or not.
    for (const bool hovered : {false, true}) {
        SCOPED_TRACE(hovered);
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        l.cacheOrder(l.order(1, 100));
        l.reload();
        // The flag sits on the marker and not on the cached order, so it is set once reload() has
        // made the marker.
        l.marker(1, TradingObjectType::order)->pending = true;
        // The unhovered case still points into the buy column, four rows up, so the only
        // difference is whether the pointer is on the box.
        l.hover(hovered ? l.buyCell(100) : l.buyCell(104));
        l.hover(hovered ? l.buyCell(100) : l.buyCell(104));
        const QRectF rect = l.buyOrderBox(100)->boxRect;
        EXPECT_EQ(pixel(l, DepthView::Layer::trading, QPointF(rect.left() + 1, rect.top() + 2)),
                  l.trading().pendingBkgActive);
    }

    // A hovered order's take profit: its left part in the family colour,
    // its content part in its side's.
    TradingLadder l;
    l.view->mouseTradingEnabled = true;
    auto made = l.order(1, 100);
    made->tpPriceType = PriceType::price;
    made->takeProfitPrice = test::ladderPrice(104);
    l.cacheOrder(made);
    l.reload();
    l.hover(l.buyCell(100));
    l.hover(l.buyCell(100));
    // The order itself and its take profit.
    EXPECT_EQ(l.trading().hightlightedSet.size(), 2u);
    const QRectF tp = sellBox(l, 104)->boxRect;
    EXPECT_EQ(pixel(l, DepthView::Layer::trading, QPointF(tp.left() + 1, tp.top() + 2)),
              l.trading().highlightedBkg);
    // right() lies one past the last pixel: for a box ending at 100 the last pixel is 99 and this
    // reads 98.
    EXPECT_EQ(pixel(l, DepthView::Layer::trading, QPointF(tp.right() - 2, tp.top() + 2)),
              l.trading().sellNotActiveBkg);
}

// ---- Cursor layer

TEST(SuperDomCursorRendererTest, TheLabelNamesTheOrderAClickWouldPlace) {
    struct Case {
        const char* name;
        bool shift;
        bool setting;
        bool branding;
        const char* label;
    };
    // Stop limit needs shift, the user's setting and the branding flag together. The last two rows
    // differ only in branding, and without it the label falls back to stop.
    const Case cases[] = {
        {"plain", false, true, true, "panel.superDOM.cursor.limit"},
        {"shift", true, false, true, "panel.superDOM.cursor.stop"},
        {"shift, both flags", true, true, true, "panel.superDOM.cursor.stopLimit"},
        {"shift, setting only", true, true, false, "panel.superDOM.cursor.stop"},
    };
    // The branding settings are shared by the whole process, so the value is kept here and put
    // back after the loop. The loop uses EXPECT throughout, since a failing ASSERT would return
    // before the value is restored.
    const bool offered = KXBrandingSettings::shared().showUseStopLimitInsteadStop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KXBrandingSettings::shared().showUseStopLimitInsteadStop = c.branding;
        TradingLadder l;
        l.view->mouseTradingEnabled = true;
        l.stopLimit = c.setting;
        bool shift = c.shift;
        l.view->cursorRenderer->shiftHeld = [&shift] { return shift; };
        l.hover(l.sellCell(100));
        TextRecorder recorder;
        {
            // The block ends this painter before the texts are counted and before pixel() paints
            // the view.
            QPainter painter(&recorder);
            l.view->cursorRenderer->draw(painter);
        }
        EXPECT_TRUE(recorder.holds(text(c.label)));
        // Exactly one text, so no second label is drawn beside the right one.
        EXPECT_EQ(recorder.texts.size(), 1u);
        EXPECT_EQ(l.view->shiftPressed, c.shift);
        // On the sell colour, below the pointer.
        const QPointF at = l.sellCell(100) + QPointF(1, 21);
        EXPECT_EQ(pixel(l, DepthView::Layer::cursor, at), Colors::shared().superDOMSellCursorBkg());
    }
    KXBrandingSettings::shared().showUseStopLimitInsteadStop = offered;

    // Shift pressed between two moves: one repaint of the cursor layer.
    TradingLadder l;
    l.view->mouseTradingEnabled = true;
    bool shift = false;
    // The lambda reads the variable by reference, so setting it below acts like pressing the key
    // without moving the pointer.
    l.view->cursorRenderer->shiftHeld = [&shift] { return shift; };
    l.hover(l.sellCell(100));
    l.paint();
    // The layer has to be clean here, or the request seen after the next paint would prove
    // nothing.
    ASSERT_FALSE(l.view->layerNeedsDisplay(DepthView::Layer::cursor));
    shift = true;
    l.view->setLayerNeedsDisplay(DepthView::Layer::cursor);
    l.paint();
    // The first paint notices the changed key and asks for one more. The second finds the key
    // unchanged and leaves the layer clean, so the repaints come to an end.
    EXPECT_TRUE(l.view->layerNeedsDisplay(DepthView::Layer::cursor));
    l.paint();
    EXPECT_FALSE(l.view->layerNeedsDisplay(DepthView::Layer::cursor));
}

TEST(SuperDomCursorRendererTest, NoLabelOverAButtonOrAnOpenList) {
    TradingLadder l;
    l.view->mouseTradingEnabled = true;
    l.cacheOrder(l.order(1, 100));
    l.cacheOrder(l.order(2, 100));
    l.reload();
    // Uses a new recorder on each call, so a label drawn earlier cannot answer for the present
    // pointer position.
    const auto drawn = [&] {
        TextRecorder recorder;
        QPainter painter(&recorder);
        l.view->cursorRenderer->draw(painter);
        painter.end();
        return recorder.holds(text("panel.superDOM.cursor.limit"));
    };
    l.hover(l.buyCell(100, -20));
    l.hover(l.buyCell(100, -20));
    // Hovering the box beside its buttons keeps the label; only the buttons take it away.
    EXPECT_TRUE(drawn());
    const auto box = l.buyOrderBox(100);
    // Both rectangles are copied into the list before the first hover, so the second one is where
    // the button stood when the loop began.
    for (const QRectF button : {box->closeRect, box->infoRect}) {
        ASSERT_FALSE(button.isEmpty());
        l.hover(button.center());
        EXPECT_FALSE(drawn());
    }
    l.click(box->infoRect.center());
    ASSERT_EQ(l.trading().infoTradingBox, box);
    // Row 104 is free and would show the label, but the list opened by the click is still up.
    l.hover(l.buyCell(104));
    EXPECT_FALSE(drawn());
}

TEST(SuperDomCursorRendererTest, ADraggedOrderTakesItsLevelsAlong) {
    TradingLadder l(800);
    auto made = l.order(1, 100);
    made->slPriceType = PriceType::price;
    made->stopLossPrice = test::ladderPrice(96);
    made->slLimitPrice = test::ladderPrice(95);
    made->tpPriceType = PriceType::price;
    made->takeProfitPrice = test::ladderPrice(105);
    l.cacheOrder(made);
    l.reload();
    l.hover(l.buyCell(100));
    l.press(l.buyCell(100));
    for (const std::int64_t row : {99, 98, 97}) {
        l.drag(l.buyCell(row));
    }
    ASSERT_TRUE(l.trading().movingTradingBox);
    // The order went from 100 to 97, so each level drops by 3: 105 to 102, 96 to 93 and 95 to 92.
    // They are filed at their new rows before the button is released.
    EXPECT_EQ(l.filedAt(1, TradingObjectType::tp), 102);
    EXPECT_EQ(l.filedAt(1, TradingObjectType::sl), 93);
    EXPECT_EQ(l.filedAt(1, TradingObjectType::sll), 92);
    // The dragged box: 150 wide, centred in the 200-wide column.
    EXPECT_DOUBLE_EQ(l.view->sellColumn->width, 200);
    // (200 - 150) / 2 = 25 on either side.
    EXPECT_DOUBLE_EQ(l.view->cursorRenderer->movingObjectOffsetX, 25);
    EXPECT_DOUBLE_EQ(l.view->cursorRenderer->movingObjectX, 25);
    EXPECT_DOUBLE_EQ(l.trading().movingTradingBox->boxRect.width(), 150);
    // Held where it was pressed, however late the first drag event came.
    EXPECT_NEAR(l.view->cursorRenderer->movingObjectY, l.row(97)->rowRect.top(), 0.5);
    l.release(l.buyCell(97));
    // The new price and the three levels travel in a single call.
    ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"modify"});
    const Order& sent = l.delegate->calls[0].orders[0];
    EXPECT_EQ(sent.price(), test::ladderPrice(97));
    EXPECT_EQ(*sent.stopLossPrice, test::ladderPrice(93));
    EXPECT_EQ(*sent.slLimitPrice, test::ladderPrice(92));
    EXPECT_EQ(*sent.takeProfitPrice, test::ladderPrice(102));
}

TEST(SuperDomCursorRendererTest, ADragBeyondTheTableScrollsOnlyFartherOut) {
    TradingLadder l;
    l.cacheOrder(l.order(1, 100));
    l.reload();
    l.hover(l.buyCell(100));
    l.press(l.buyCell(100));
    l.drag(l.buyCell(99));
    ASSERT_TRUE(l.trading().movingTradingBox);
    SuperDomCursorRenderer& cursor = *l.view->cursorRenderer;
    const double bottom = cursor.rectangle.bottom();
    const double row = l.view->rowHeight;
    // Returns how far the first price moved, in ticks, for a pointer this far below the table. It
    // calls autoScroll() directly, so the drag started above has to be in progress.
    const auto scrolledBy = [&](double below) {
        const double before = l.view->series->startPriceInTicks;
        ChartMouseEvent event;
        event.location = QPointF(l.view->buyRect.center().x(), bottom + below);
        cursor.autoScroll(event);
        return l.view->series->startPriceInTicks - before;
    };
    // The order of these three calls matters, as each is measured against the farthest distance so
    // far. At 45 the ladder scrolls by 45 / row, which is 2.25 ticks for rows 20 high; 40 is
    // nearer and does nothing; 50 is farther and scrolls by its full distance, not by the extra 5.
    EXPECT_NEAR(scrolledBy(45), -45 / row, 1e-9);
    EXPECT_NEAR(scrolledBy(40), 0, 1e-9);
    EXPECT_NEAR(scrolledBy(50), -50 / row, 1e-9);
    l.release(QPointF(l.view->buyRect.center().x(), bottom + 50));
    // Letting go below the table sends no change of the order.
    EXPECT_TRUE(l.delegate->calls.empty());

    // A new drag scrolls from its own start.
    l.reload();
    // The scrolling above moved the rows, so the start price is put back and the view painted
    // before buyCell(100) is used again.
    l.view->series->startPriceInTicks = 86;
    l.view->updateAll();
    l.paint();
    l.hover(l.buyCell(100));
    l.press(l.buyCell(100));
    l.drag(l.buyCell(99));
    ASSERT_TRUE(l.trading().movingTradingBox);
    // 20 is less than the 50 reached in the last drag, so it scrolls only if that distance was
    // forgotten in between.
    EXPECT_NEAR(scrolledBy(20), -20 / row, 1e-9);
}

// ---- Info list

struct InfoList {
    TradingLadder l;
    // The box that holds all three orders; the tests compare it with infoTradingBox to see whether
    // its list is open.
    std::shared_ptr<DomTradingObjectsBox> box;

    // Three orders of a side at the row, their list opened.
    InfoList(std::int64_t ticks, bool buy, std::int64_t bottom = 86) : l(400, 500, bottom) {
        l.view->mouseTradingEnabled = true;
        for (const std::int64_t id : {1, 2, 3}) {
            l.cacheOrder(l.order(id, static_cast<double>(ticks), OrderType::limit,
                                 buy ? MarketOperationType::buy : MarketOperationType::sell));
        }
        l.reload();
        box = buy ? l.buyOrderBox(ticks) : sellBox(l, ticks);
        const QPointF at = buy ? l.buyCell(ticks, -20) : l.sellCell(ticks, -20);
        l.hover(at);
        l.hover(at);
        // The button's rectangle is read after the two hovers, as the click aims at its centre.
        l.click(box->infoRect.center());
        // The tests read the list's rectangle, its arrow and its lines right after construction,
        // so a paint comes first.
        l.paint();
    }
    SuperDomInfoRenderer& info() { return *l.view->infoRenderer; }
};

TEST(SuperDomInfoRendererTest, TheListOpensBesideItsButton) {
    {
        SCOPED_TRACE("buy, room above");
        InfoList list(95, true);
        ASSERT_EQ(list.l.trading().infoTradingBox, list.box);
        const QRectF rect = list.info().superDomInfoRect;
        const QRectF button = list.box->infoRect;
        const double h = list.l.view->rowHeight;
        // One row for each of the three orders.
        EXPECT_EQ(rect.size(), QSizeF(140, 3 * h));
        // The left edge lies 20 before the button's centre, and the arrow's tip 20 after the left
        // edge, so the tip meets the button.
        EXPECT_EQ(rect.left(), std::round(button.center().x() - 20));
        // The top is rounded and the height added afterwards. With the button at 200 and rows of
        // 20 the top is 200 - 10 - 60 = 130 and the bottom 190, leaving a gap of 10.
        EXPECT_EQ(rect.bottom(), std::round(button.top() - 10 - 3 * h) + 3 * h);
        // The arrow, 6 wide and 4 high, points down at the button.
        EXPECT_EQ(list.info().arrow[1].x() - list.info().arrow[0].x(), 6);
        EXPECT_EQ(list.info().arrow[2].y() - list.info().arrow[0].y(), 4);
        EXPECT_DOUBLE_EQ(list.info().arrow[2].x(), rect.left() + 20);
    }
    {
        SCOPED_TRACE("near the top");
        InfoList list(109, true);
        const QRectF rect = list.info().superDomInfoRect;
        // Without room above, the list hangs 10 below the button, and the arrow's height turns
        // negative because its tip now points up.
        EXPECT_EQ(rect.top(), std::round(list.box->infoRect.bottom() + 10));
        EXPECT_EQ(list.info().arrow[2].y() - list.info().arrow[0].y(), -4);
    }
    {
        SCOPED_TRACE("sell");
        InfoList list(95, false);
        const QRectF rect = list.info().superDomInfoRect;
        // Mirrored for the sell side: with the button's centre at 300 the list runs from 180 to
        // 320, and the tip at 320 - 20 is back on 300.
        EXPECT_EQ(rect.left(), std::round(list.box->infoRect.center().x() - 140 + 20));
        EXPECT_DOUBLE_EQ(list.info().arrow[2].x(), rect.right() - 20);
    }
}

TEST(SuperDomInfoRendererTest, ALinesButtonsActOnThatLineOnly) {
    InfoList list(95, true);
    // A line highlights under the pointer.
    const auto first = list.box->marketOperations.begin()->second;
    list.l.hover(first->boxRect.center());
    list.l.hover(first->boxRect.center());
    // A line's highlight is read from the cursor layer, while the boxes in the columns are read
    // from the trading layer.
    EXPECT_EQ(pixel(list.l, DepthView::Layer::cursor,
                    QPointF(first->boxRect.right() - 16, first->boxRect.top() + 1)),
              list.l.trading().buyActiveBkg);
    // The presses below aim at the centre of this rectangle, so the test stops here if the button
    // is absent.
    ASSERT_FALSE(first->closeRect.isEmpty());

    // Press, move, release: nothing.
    list.l.press(first->closeRect.center());
    list.l.hover(first->closeRect.center());
    list.l.release(first->closeRect.center());
    EXPECT_TRUE(list.l.delegate->calls.empty());

    // The same point without a move in between does cancel, which shows that the move was what
    // stopped it before. Only one of the three orders is sent.
    list.l.click(first->closeRect.center());
    ASSERT_EQ(list.l.delegate->kinds(), std::vector<std::string>{"cancel"});
    ASSERT_EQ(list.l.delegate->calls[0].orders.size(), 1u);
    EXPECT_EQ(list.l.delegate->calls[0].orders[0].orderID, first->key.id);
}

TEST(SuperDomInfoRendererTest, ALineDraggedMovesThatOrderAlone) {
    InfoList list(95, true);
    const auto first = list.box->marketOperations.begin()->second;
    list.l.hover(first->boxRect.center());
    list.l.press(first->boxRect.center());
    list.l.drag(list.l.buyCell(93));
    // The first drag step closes the list, and the drag goes on over the ladder.
    EXPECT_FALSE(list.l.trading().infoTradingBox);
    list.l.drag(list.l.buyCell(92));
    list.l.release(list.l.buyCell(92));
    ASSERT_EQ(list.l.delegate->kinds(), std::vector<std::string>{"modify"});
    ASSERT_EQ(list.l.delegate->calls[0].orders.size(), 1u);
    EXPECT_EQ(list.l.delegate->calls[0].orders[0].orderID, first->key.id);
    EXPECT_EQ(list.l.delegate->calls[0].orders[0].price(), test::ladderPrice(92));
    // The box is looked up again: the dragged order has left it and the other two stay at 95.
    EXPECT_EQ(list.l.buyOrderBox(95)->marketOperations.size(), 2u);
}

TEST(SuperDomInfoRendererTest, AStopLossLinesCloseModifiesItsOrder) {
    TradingLadder l;
    l.view->mouseTradingEnabled = true;
    // Two positions with stops at the same price, orders 29 and 30, give a box of two and with it
    // a list to open.
    for (const std::int64_t id : {9, 10}) {
        auto held = l.position(id, 100);
        // A copy of the order, so each position holds a stop of its own.
        Order stop = *l.order(20 + id, 96, OrderType::stop, MarketOperationType::sell);
        stop.positionID = id;
        stop.isOpen = false;
        held->setStopLossOrder(stop);
        l.cachePosition(held);
    }
    l.reload();
    const auto box = sellBox(l, 96);
    ASSERT_EQ(box->marketOperations.size(), 2u);
    l.hover(l.sellCell(96, -20));
    l.hover(l.sellCell(96, -20));
    l.click(box->infoRect.center());
    l.paint();
    const auto first = box->marketOperations.begin()->second;
    l.hover(first->boxRect.center());
    l.paint();
    l.click(first->closeRect.center());
    // Closing a stop loss from the list is a modify and not a cancel: the order goes out with its
    // stop price empty and its stop order id at -1.
    ASSERT_EQ(l.delegate->kinds(), std::vector<std::string>{"modify"});
    const Order& sent = l.delegate->calls[0].orders[0];
    EXPECT_EQ(sent.orderID, first->key.id);
    EXPECT_FALSE(sent.stopLossPrice);
    EXPECT_EQ(sent.stopLossOrderID, -1);
}

TEST(SuperDomInfoRendererTest, APressOutsideClosesTheListAndReachesTheLadder) {
    InfoList list(95, true);
    // One click does both: it closes the list and places an order at the row it hit.
    list.l.click(list.l.sellCell(104));
    EXPECT_FALSE(list.l.trading().infoTradingBox);
    EXPECT_TRUE(list.info().superDomInfoRect.isEmpty());
    EXPECT_EQ(list.l.delegate->kinds(), std::vector<std::string>{"place"});
}

} // namespace
} // namespace quantelo
