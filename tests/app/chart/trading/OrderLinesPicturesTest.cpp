// Pictures of the order, position, protective, limit and alert lines in
// both themes: selected, hovered, modifying and resting, with badges and
// connectors.
#include "OrderLinesFixture.h"

#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/locale/LanguageSwitch.h"
#include "support/PaintedColours.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace quantelo {
namespace {

class OrderLinesPicturesTest : public test::OrderLinesFixture {
protected:
    // The theme is shared by the whole process, so it is put back to light for the tests that run
    // afterwards.
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        OrderLinesFixture::TearDown();
    }

    // Every text a label shows is a display text, not a key.
    static void expectDisplayTexts(const CommonToolView& view, const char* name) {
        for (const auto& block : view.toolBlocks) {
            // Blocks that are not of the text-carrying kind give null here and are skipped, as are
            // those without a text and hidden ones.
            const auto* common = dynamic_cast<const CommonTradingToolBlock*>(block.get());
            if (common == nullptr || !common->attributedText() || !block->isVisible()) {
                continue;
            }
            const QString shown = common->attributedText()->text();
            // These are the prefixes of the localisation keys. A shown text that starts with one
            // means the lookup found no translation and gave back the key.
            EXPECT_FALSE(shown.startsWith(QStringLiteral("short.")) ||
                         shown.startsWith(QStringLiteral("chart.")))
                << name << ": " << shown.toStdString();
        }
    }
};

// Builds one chart for each theme with every kind of line on it, renders it once, then checks
// texts and rectangles. The lines lie at separate prices between 14 and 66 so that their labels
// can be told apart in the saved picture.
TEST_F(OrderLinesPicturesTest, OrdersPositionsAndProtectionInBothThemes) {
    auto usd = std::make_shared<AssetType>("USD");
    usd->assetID = 3;
    auto asset = std::make_shared<AssetAccount>();
    asset->assetType = usd;
    // The currency is added to the shared account before any line is made, since amounts are
    // written in it.
    account_->assetAccounts[3] = asset;
    account_->rules.allowTrailing = true;
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::light ? "light" : "dark";
        ColorManager::applyTheme(theme);
        // A chart of its own for each pass, made after the theme was applied; the fixture's chart_
        // is not used.
        Chart chart;
        chart.model->setSymbol(symbol_);
        test::showBars(chart, 60);
        const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
        renderer->services.profit = [](const SymbolInfo&, const Account&, MarketOperationType side,
                                       double quantity, double open, double close) -> std::optional<double> {
            return (side == MarketOperationType::buy ? close - open : open - close) * quantity;
        };
        // Lets the position offer a stop-loss badge although the route refuses plain stops.
        renderer->services.useStopLimitInsteadStop = [] { return true; };
        renderer->chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &delegate_; };

        // A selected buy limit with its stop loss (a connector down to it)
        // and a take-profit badge.
        auto buy = order(OrderType::limit, MarketOperationType::buy, 30);
        buy->orderID = 1;
        // With this type the two numbers below are prices, not ticks counted from the order: the
        // stop at 22 and its limit at 19, both under the buy at 30.
        buy->slPriceType = PriceType::price;
        buy->stopLossPrice = Decimal::fromDouble(22);
        buy->slLimitPrice = Decimal::fromDouble(19);
        const auto selected = OrderToolView::make(buy, renderer);
        selected->slOrder = ClosingOrderToolView::make<SLToolView>(renderer, selected, nullptr);
        // The limit leg hangs on the stop loss, not on the order, so the stop loss has to be made
        // first.
        selected->slOrder->sllToolView = SLLToolView::make(renderer, selected->slOrder);
        selected->tpOrder = ClosingOrderToolView::make<TPToolView>(renderer, selected, nullptr);
        selected->setActive(true);
        // The renderer is handed the parent alone; the children are drawn through it. The key
        // joins ID and type, so an order and a position with equal numbers do not collide.
        renderer->commonTools[TradingToolKey{1, TradingToolType::order}] = selected;

        // A hovered, selected sell position with a take profit below the ask.
        auto sell = position(MarketOperationType::sell, 52);
        sell->positionID = 2;
        // Differs on purpose from what the profit service would give, (52 - 40) x 3 = 36, so the
        // description check at the end can tell which of the two was shown.
        sell->grossPnL = -36.5;
        Order target = sell->makeSlTpOrder(OrderType::limit, Decimal::fromDouble(36), std::nullopt,
                                           SLTPTriggerType::noValue);
        sell->setTakeProfitOrder(target);
        const auto held = PositionToolView::make(sell, renderer);
        // Without an order this child is a placeholder, while the take profit next to it gets a
        // copy of the real one and is drawn as a full line.
        held->slOrder = ClosingOrderToolView::make<SLToolView>(renderer, held, nullptr);
        held->tpOrder =
            ClosingOrderToolView::make<TPToolView>(renderer, held, std::make_shared<Order>(target));
        held->setActive(true);
        held->isHovered = true;
        renderer->commonTools[TradingToolKey{2, TradingToolType::position}] = held;

        // A sell stop-limit order being dragged, and a resting buy limit.
        auto moving = order(OrderType::stopLimit, MarketOperationType::sell, 62);
        moving->orderID = 3;
        // The stop is at 63 and the limit at 62, the price passed to order().
        moving->setPrice2(Decimal::fromDouble(63));
        const auto modifying = OrderToolView::make(moving, renderer);
        // The drag is staged by hand, without mouse events: a temporary price away from the
        // order's 63, together with the modifying and hovered flags.
        modifying->tempPrice = 66;
        modifying->isModifying = true;
        modifying->isHovered = true;
        modifying->setActive(true);
        modifying->stpToolView = STPToolView::make(modifying, renderer);
        renderer->commonTools[TradingToolKey{3, TradingToolType::order}] = modifying;

        // A selected alert of high importance and a hovered one of low.
        AlortModel high;
        high.alortID = 5;
        high.setSymbol(symbol_);
        high.value = Decimal::fromDouble(57);
        high.importance = AlortImportance::high;
        high.message = "ACME above 57";
        const auto loud = AlortToolView::make(high, renderer);
        loud->setActive(true);
        renderer->commonTools[TradingToolKey{5, TradingToolType::alort}] = loud;
        // The copy keeps symbol and message; ID, value and importance are changed so that it gets
        // its own key and its own look.
        AlortModel low = high;
        low.alortID = 6;
        low.value = Decimal::fromDouble(45);
        low.importance = AlortImportance::low;
        const auto quietAlert = AlortToolView::make(low, renderer);
        quietAlert->isHovered = true;
        renderer->commonTools[TradingToolKey{6, TradingToolType::alort}] = quietAlert;
        auto quiet = order(OrderType::limit, MarketOperationType::buy, 14);
        quiet->orderID = 4;
        // A larger amount than the fixture's 1, so that the picture also has a label with two
        // digits. This line is neither selected nor hovered.
        quiet->setAmount(Decimal(std::int64_t{25}));
        const auto resting = OrderToolView::make(quiet, renderer);
        renderer->commonTools[TradingToolKey{4, TradingToolType::order}] = resting;

        // Drawing is what fills the rectangles of the lines, so the checks below must come after
        // it.
        const QImage picture = chart.grab().toImage();
        const std::string file = std::string("order-lines-") + name;
        EXPECT_TRUE(test::keepChartPicture(picture, file + ".png"));
        // Cuts out the left 330 x 600 pixels, where the labels are, and enlarges them three times
        // for viewing. Nothing is checked on this picture.
        picture.copy(0, 0, 330, 600)
            .scaled(990, 1800)
            .save(QString::fromStdString((test::chartArtefactFolder() / (file + "-labels.png")).string()));

        // These views must have been drawn in full. The order's take profit is left out, because
        // it is a badge and is checked on its own below.
        for (const std::shared_ptr<CommonToolView>& view : std::vector<std::shared_ptr<CommonToolView>>{
                 selected, selected->slOrder, held, held->tpOrder, modifying, resting}) {
            expectDisplayTexts(*view, name);
            EXPECT_FALSE(view->fullRect.isNull()) << name;
        }
        // The take-profit placeholder of the order is its badge; the
        // position's stop loss (stops refused, stop-limits allowed) is one
        // too.
        EXPECT_FALSE(selected->tpOrder->fullRect.isNull()) << name;
        // A badge has a fixed width, while a full line would be wider; this tells the two apart.
        EXPECT_EQ(selected->tpOrder->fullRect.width(), 22) << name;
        // The title pictures are there in both themes.
        EXPECT_FALSE(selected->titleImg().isNull()) << name;
        EXPECT_FALSE(held->titleImg().isNull()) << name;
        // The expected amount is the position's own grossPnL and not a profit worked out from the
        // quote.
        EXPECT_EQ(held->descriptionText().toStdString(),
                  usd->formattedText(-36.5, CurrencySymbolFormat::acronym, true))
            << name;
    }
}

// A chart open while the theme switches: the canvas and the drawing toolbar
// and the scroller take the new theme's colours, and an order's tag stays readable (3:1
// between its text and its fill) on the new canvas.
TEST_F(OrderLinesPicturesTest, ALiveSwitchOfTheThemeRepaintsTheCanvasToolbarAndTags) {
    // Both directions are tried, since colours kept from the old theme would show up differently
    // in each.
    for (const auto& [from, to] :
         {std::pair{ColorTheme::dark, ColorTheme::light}, std::pair{ColorTheme::light, ColorTheme::dark}}) {
        const std::string name = to == ColorTheme::light ? "light" : "dark";
        SCOPED_TRACE(name);
        ColorManager::applyTheme(from);
        // The chart is built after the first theme was applied and announced, so it starts out
        // wholly in the old colours.
        announceColorThemeChange();
        Chart chart;
        chart.model->setSymbol(symbol_);
        test::showBars(chart, 60);
        chart.show();
        const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
        renderer->chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &delegate_; };
        auto resting = order(OrderType::limit, MarketOperationType::buy, 30);
        resting->orderID = 1;
        const auto tag = OrderToolView::make(resting, renderer);
        renderer->commonTools[TradingToolKey{1, TradingToolType::order}] = tag;
        ChartWindowContainer& container = *chart.windowContainer;
        // The toolbar is made visible before its items are refreshed and the windows laid out, so
        // that its rectangle has a size when it is sampled below.
        container.toolBarRenderer->setVisible(true);
        chart.refreshToolBarItems();
        container.layoutWindows();
        chart.refresh(true, true);
        // Paints everything once in the old theme. Without this first picture, anything kept from
        // an earlier drawing could not show up as stale after the switch.
        ASSERT_FALSE(chart.grab().toImage().isNull());

        ColorManager::applyTheme(to);
        // From here to the picture no method of the chart is called: it has to react to the
        // announcement by itself. Processing the events delivers updates that were queued.
        announceColorThemeChange();
        QApplication::processEvents();
        const QImage picture = chart.grab().toImage();
        picture.save(QString::fromStdString(
            (test::chartArtefactFolder() / ("theme-switch-to-" + name + ".png")).string()));

        const Colors& colors = Colors::shared();
        const QRectF client = chart.mainWindow->clientRectangle();
        // A strip of the canvas above the bars (they rise from bottom left).
        const QRect canvas =
            QRect(static_cast<int>(client.left()) + 60, static_cast<int>(client.top()) + 4, 120, 30);
        // Colors is read after the switch, so the expected value belongs to the new theme.
        EXPECT_EQ(QColor(test::paintedColours(picture, canvas).background),
                  colors.color(ColorEntry::chart_BackgroundColor));
        // Drawn in by one pixel on each side to keep the border out of the sample.
        const QRect strip = container.toolBarRenderer->rectangle.toRect().adjusted(1, 1, -1, -1);
        // An empty strip has no pixels to judge, so the test ends here instead of comparing a
        // meaningless colour.
        ASSERT_FALSE(strip.isEmpty());
        EXPECT_EQ(QColor(test::paintedColours(picture, strip).background),
                  colors.color(ColorEntry::chart_toolsBarViewBackgroundColor));
        const ChartScrollerRenderer& scroller = *container.scrollerRenderer;
        // A hidden scroller or one in overlay style is left out, so this colour is compared only
        // when the scroller has a strip of its own.
        if (scroller.visible() && !scroller.overlayStyle()) {
            EXPECT_EQ(QColor(test::paintedColours(picture, scroller.rectangle.toRect().adjusted(2, 2, -2, -2))
                                 .background),
                      colors.color(ColorEntry::scrollerBackgroundColor));
        }
        // Both blocks are cast to their common base, because the list needs a single element type.
        for (const auto& block : {std::static_pointer_cast<TradingToolBlock>(tag->titleToolBlock),
                                  std::static_pointer_cast<TradingToolBlock>(tag->descriptionToolBlock)}) {
            // The block may be null and its rectangle empty, and both are dereferenced on the next
            // line.
            ASSERT_TRUE(block && block->rect());
            const QRect area = block->rect()->toRect().adjusted(1, 1, -1, -1);
            const test::PaintedColours painted = test::paintedColours(picture, area);
            // Judges the contrast and not the exact colours, so a theme may change its tints as
            // long as the text can be read. On failure both colours are printed.
            EXPECT_GE(painted.ratio(), 3.0) << "ink " << QColor(painted.text).name().toStdString() << " on "
                                            << QColor(painted.background).name().toStdString();
        }
    }
}

} // namespace
} // namespace quantelo
