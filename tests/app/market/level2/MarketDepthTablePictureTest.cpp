/*
 * Draws the Level 2 depth table and its scroll bars and joins the grabbed images into one sheet
 * per theme. One test stacks a table for each of seven colouring methods, the other sets legacy
 * and overlay scroll bars side by side. Each picture comes from a fresh fixture that gets its
 * style, columns and book before it is updated and grabbed. What the tests assert is that
 * keepDepthPicture returns true for the sheet. The theme is shared by the whole process, so both
 * tests end by putting the light one back.
 */
#include "market/level2/MarketDepthTableRenderer.h"

#include "../MarketTestApplication.h"
#include "DepthTableFixture.h"
#include "market/level2/MarketDepthScrollRenderer.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthView.h"
#include "properties/kinds/ColoringRule.h"

#include <QPainter>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::DepthLevel;

// Scroll bars beside the content, whatever the test machine's style says.
class TablePictureStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Answering 0 to this hint asks for scroll bars that stay visible and take their own
        // space. Other hints go on to the proxied style, so the rest of the look is unchanged.
        return hint == SH_ScrollBar_Transient ? 0 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Six bid and six ask levels of three venues over four prices a side, of
// several ages and sizes, with an own limit order and an own stop order.
void fillPictureBook(MarketDepthSeries& series, MarketDepthTableRenderer& renderer) {
    const char* venues[] = {"ARCA", "BATS", "EDGX"};
    std::vector<DepthLevel> bids;
    std::vector<DepthLevel> asks;
    const double sizes[] = {40, 12, 25, 8, 33, 18};
    for (int i = 0; i < 6; ++i) {
        // Integer division maps i = 0..5 to tiers 0, 0, 1, 2, 2, 3, so two of the four prices hold
        // two levels each and the others one.
        const int tier = i * 2 / 3;
        // Going down the bids the factor (i * 5) % 6 runs 0, 5, 4, 3, 2, 1, which gives the times
        // 1000, 4500, 3800, 3100, 2400, 1700: six different ages.
        bids.push_back(DepthLevel(6010.0 - 0.25 * tier, sizes[i])
                           .from(venues[i % 3])
                           .tier(tier)
                           .updated(1000 + 700 * ((i * 5) % 6)));
        // The asks take the sizes in reverse and start one venue later, so the two sides differ.
        // Their times alternate between 1000 and 3100.
        asks.push_back(DepthLevel(6010.25 + 0.25 * tier, sizes[5 - i])
                           .from(venues[(i + 1) % 3])
                           .tier(tier)
                           .updated(1000 + 700 * ((i * 3) % 6)));
    }
    // The own orders sit at tier 4, beyond the four prices of tiers 0 to 3, so they share no price
    // with the other levels.
    bids.push_back(DepthLevel(6008.5, 2).ownOrder(OrderType::limit).tier(4));
    asks.push_back(DepthLevel(6012.0, 3).ownOrder(OrderType::stop).tier(4));
    std::vector<MDObject> bidLevels;
    std::vector<MDObject> askLevels;
    for (const DepthLevel& level : bids) {
        bidLevels.push_back(test::depthLevel(level));
    }
    for (const DepthLevel& level : asks) {
        askLevels.push_back(test::depthLevel(level));
    }
    series.values = test::depthBook(std::move(bidLevels), std::move(askLevels));
    // The limits are set by hand to fit the data above: 40 is the largest size on both sides. The
    // separate maximum of 30 is lower on purpose of the data: sizes 33 and 40 exceed it.
    renderer.maxSizeBid = renderer.maxSizeAsk = 40;
    renderer.maxSizeProperty = 30;
    // The range covers the times given above, from 1000 to 1000 + 700 * 5 = 4500.
    renderer.minTimeBid = renderer.minTimeAsk = 1000;
    renderer.maxTimeBid = renderer.maxTimeAsk = 4500;
}

TEST(MarketDepthTablePictureTest, EveryColouringMethodWithOwnOrdersInBothThemes) {
    test::marketApplication();
    const ColoringMethod methods[] = {ColoringMethod::none,
                                      ColoringMethod::byPriceLevel,
                                      ColoringMethod::relativeToVolume,
                                      ColoringMethod::stepToMaxVolume,
                                      ColoringMethod::byUpdateTime,
                                      ColoringMethod::sizeHistogram,
                                      ColoringMethod::bySourceAndVolume};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        test::applyMarketTheme(dark);
        // A widget does not own the style it is given. This one is declared outside the method
        // loop, so it outlives each fixture that uses it.
        TablePictureStyle style;
        std::vector<QImage> tables;
        for (const ColoringMethod method : methods) {
            test::DepthTableFixture f;
            MarketDepthView& view = *f.view;
            view.setStyle(&style);
            view.allowTotalSizeColumn = true;
            view.createColumns();
            view.coloringMethod = method;
            // With the size rule below, the bid of 33 from BATS matches both rules, the bid of 40
            // from ARCA only the size rule, and the bid of 12 from BATS only the source rule.
            view.sortedSourceRules = ColoringRule::sortedRules(
                {{ComparationType::equal, "BATS", QColor(Qt::white), QColor(20, 140, 60)}});
            view.sortedVolumeRules = ColoringRule::sortedRules(
                {{ComparationType::greater, "30", QColor(Qt::black), QColor(250, 210, 90)}});
            fillPictureBook(*view.series, *view.marketDepthTableRenderer);
            view.resize(560, 182);
            view.updateAll();
            tables.push_back(view.grab().toImage());
            view.setStyle(nullptr);
        }
        // The sheet is measured by the first table. The fixed view size above keeps the others
        // equal, so table i can start at i times that height.
        QImage sheet(tables.front().width(), tables.front().height() * static_cast<int>(tables.size()),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            painter.drawImage(0, static_cast<int>(i) * tables.front().height(), tables[i]);
        }
        painter.end();
        EXPECT_TRUE(test::keepDepthPicture(sheet, std::string("level2-methods-") + (dark ? "dark" : "light") +
                                                      ".png"));
    }
    test::applyMarketTheme(false);
}

// Legacy or overlay scroll bars as the picture says.
class ScrollerPictureStyle : public QProxyStyle {
public:
    bool overlay = false;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_ScrollBar_Transient ? (overlay ? 1 : 0)
                                              : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

TEST(MarketDepthTablePictureTest, LegacyAndOverlayScrollersInBothThemes) {
    test::marketApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        test::applyMarketTheme(dark);
        std::vector<QImage> views;
        for (const bool overlay : {false, true}) {
            ScrollerPictureStyle style;
            style.overlay = overlay;
            test::DepthTableFixture f;
            MarketDepthView& view = *f.view;
            view.setStyle(&style);
            // The clock stands still at 50, so the time since the last scroll does not depend on
            // how fast the test runs.
            view.setClock([] { return 50.0; });
            std::vector<DepthLevel> bids;
            std::vector<DepthLevel> asks;
            // Sixty levels a side are far more than 200 pixels can show, so there is something to
            // scroll.
            for (int i = 0; i < 60; ++i) {
                bids.push_back(DepthLevel(6010.0 - 0.25 * i, 1 + i % 7).tier(i));
                asks.push_back(DepthLevel(6010.25 + 0.25 * i, 1 + (i * 3) % 7).tier(i));
            }
            f.setLevels(bids, asks);
            view.resize(420, 200);
            view.updateAll();
            view.series->setStartRowNum(18);
            // The overlay knob shows after a scroll.
            view.scrollRenderer->lastTime = 50.0;
            view.updateAll();
            views.push_back(view.grab().toImage());
            view.setStyle(nullptr);
        }
        // Two views wide plus a gap of 10 pixels, which stays transparent: legacy on the left,
        // overlay on the right.
        QImage sheet(views[0].width() * 2 + 10, views[0].height(), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, views[0]);
        painter.drawImage(views[0].width() + 10, 0, views[1]);
        painter.end();
        EXPECT_TRUE(test::keepDepthPicture(sheet, std::string("level2-scroller-") +
                                                      (dark ? "dark" : "light") + ".png"));
    }
    test::applyMarketTheme(false);
}

} // namespace
} // namespace quantelo
