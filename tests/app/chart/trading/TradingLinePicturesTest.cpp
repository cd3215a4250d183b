#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"
#include "TradingLineTestViews.h"

#include "foundation/locale/LanguageSwitch.h"
#include "support/SymbolBuilder.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <string>

namespace quantelo {
namespace {

using test::TradingLineTestView;

class TradingLinePicturesTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    static QString text(const char* key) {
        const std::string shown = localized(key);
        EXPECT_NE(shown, key);
        EXPECT_FALSE(shown.empty()) << key;
        return QString::fromStdString(shown);
    }

    static std::shared_ptr<TradingLineTestView> addLine(Chart& chart, std::int64_t id, double price,
                                                        MarketOperationType side, const char* typeKey) {
        const std::shared_ptr<TradingToolsRenderer>& renderer = chart.tradingToolsRenderer;
        auto view = std::make_shared<TradingLineTestView>(renderer);
        view->linePrice = price;
        view->lineSide = side;
        const char* sideKey =
            side == MarketOperationType::buy ? "general.marketOperation.buy" : "general.marketOperation.sell";
        test::addTradingLineBlocks(view, text(typeKey), text(sideKey) + QStringLiteral(" 1"));
        renderer->commonTools[TradingToolKey{id, TradingToolType::order}] = view;
        return view;
    }

    // The colour near a block's right edge, clear of its text and of the
    // grid line a label at a round price lies on.
    static QColor blockColour(const QImage& picture, const TradingToolBlock& block) {
        const QRectF rect = *block.rect();
        return picture.pixelColor(static_cast<int>(rect.right()) - 2,
                                  static_cast<int>(rect.center().y()) + 5);
    }

    // A colour painted over an opaque one.
    static QColor over(const QColor& top, const QColor& back) {
        const double a = top.alphaF();
        return QColor::fromRgbF(static_cast<float>(top.redF() * a + back.redF() * (1 - a)),
                                static_cast<float>(top.greenF() * a + back.greenF() * (1 - a)),
                                static_cast<float>(top.blueF() * a + back.blueF() * (1 - a)));
    }

    static bool near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    }
};

TEST_F(TradingLinePicturesTest, LinesHoveredSelectedModifyingAndABadgeInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::light ? "light" : "dark";
        ColorManager::applyTheme(theme);
        Chart chart;
        chart.model->setSymbol(test::SymbolBuilder().id(SymbolID(1, 8)).tickSize(0.25, 2).shared());
        test::showBars(chart, 60);
        const QColor back = chart.backgroundColor.currentColor();

        const auto hovered = addLine(chart, 1, 58, MarketOperationType::sell, "short.order.type.limit");
        hovered->isHovered = true;
        const auto selected = addLine(chart, 2, 30, MarketOperationType::buy, "short.order.type.stop");
        selected->setActive(true);
        const auto badge = std::make_shared<TradingLineTestView>(chart.tradingToolsRenderer);
        badge->linePrice = 20;
        badge->alwaysActive = true;
        badge->linkedTool = selected;
        badge->title = text("short.order.type.SL");
        badge->badgeAnchor = std::make_pair(chart.mainWindow->rectangle.left() + 40, 30.0);
        selected->children = {badge};
        const auto modifying = addLine(chart, 3, 40, MarketOperationType::buy, "short.order.type.limit");
        modifying->tempPrice = 45;
        modifying->isModifying = true;
        modifying->isHovered = true;
        const auto resting = addLine(chart, 4, 15, MarketOperationType::sell, "short.order.type.limit");

        const QImage picture = chart.grab().toImage();
        const std::string file = std::string("trading-lines-") + name;
        EXPECT_TRUE(test::keepChartPicture(picture, file + ".png"));
        // The labels three times as large, to read them (no baseline: the
        // picture above holds them).
        picture.copy(0, 100, 200, 420)
            .scaled(600, 1260)
            .save(QString::fromStdString((test::chartArtefactFolder() / (file + "-labels.png")).string()));

        // Each label in its state's colours; the badge at its price.
        EXPECT_TRUE(
            near(blockColour(picture, *hovered->toolBlocks[0]), over(hovered->backgroundColor(), back)))
            << name;
        EXPECT_TRUE(
            near(blockColour(picture, *selected->toolBlocks[0]), over(selected->backgroundColor(), back)))
            << name;
        EXPECT_TRUE(
            near(blockColour(picture, *modifying->toolBlocks[0]), over(modifying->hoveredIndefinedBkg, back)))
            << name;
        EXPECT_TRUE(
            near(blockColour(picture, *resting->toolBlocks[0]), over(resting->backgroundColor(), back)))
            << name;
        EXPECT_NE(hovered->backgroundColor(), resting->backgroundColor()) << name;
        EXPECT_NEAR(badge->fullRect.center().y(), chart.mainWindow->pointConverter->yFromValue(20), 1e-9)
            << name;
        // The hovered, the selected and the modifying line mark their prices on
        // the scale; the resting one does not.
        // The modifying one's text in the colour made for its background.
        int markers = 0;
        for (const DrawPointer& marker : chart.mainWindow->toolsDrawPointers) {
            if (marker.drawPointerTypeEnum != DrawPointerTypeEnum::visualTrading) {
                continue;
            }
            ++markers;
            EXPECT_EQ(marker.formatPriceValue, QString::number(marker.priceValue, 'f', 2)) << name;
            if (marker.priceValue == 45) {
                EXPECT_EQ(marker.textColor, Colors::shared().chart_TradingIndefinitelyTextColor()) << name;
            } else {
                EXPECT_FALSE(marker.textColor) << name;
            }
        }
        EXPECT_EQ(markers, 3) << name;
    }
}

} // namespace
} // namespace quantelo
