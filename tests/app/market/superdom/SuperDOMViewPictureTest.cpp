#include "market/superdom/SuperDOMView.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Quote.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/SuperDomSeries.h"
#include "theme/Colors.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// A ladder of ES around 5000 built from its quote and book: the day high
// on top, asks, the spread, the best ask and bid, bids, the settlements and
// the day low, the last trade marked, sizes on both sides.
std::unique_ptr<SuperDOMView> makePictureLadder(bool compress, bool antagonistic, bool fullCells) {
    auto view = test::makeLadderView(320, 620, true, 4996.5, 5004.5, 5000.25);
    view->compressSpread = compress;
    view->antagonisticSizeBars = antagonistic;
    view->fullCellSize = fullCells;
    view->showSettlementPrice = true;
    view->showPrevSettlementPrice = true;
    view->autocentring = false;
    test::editLadderQuote(*view, [](Quote& quote) {
        quote.setRealBid(5000.25);
        quote.setRealAsk(5001.0);
        quote.setLastPrice(5000.5);
        quote.setLastPrice(5000.25);
        quote.lastSize = 4;
        quote.settlementPrice = 5003.0;
        quote.prevSettlementPrice = 4998.0;
    });
    std::vector<std::pair<double, double>> bids;
    std::vector<std::pair<double, double>> asks;
    for (int level = 0; level < 14; ++level) {
        bids.emplace_back(20001 - level, 5 + (level * 7) % 23);
        asks.emplace_back(20004 + level, 4 + (level * 11) % 29);
    }
    const auto book = test::ladderBook(bids, asks);
    LadderServices services;
    services.level2Book = [book](const SymbolID&) { return book; };
    view->setServices(services);
    view->series->startPriceInTicks = 19985.5;
    view->series->clear(false);
    view->redraw();
    return view;
}

TEST(SuperDOMViewPictureTest, LadderInBothThemes) {
    // Open spread with size bars facing each other across full cells; a
    // compressed spread with thin bars all from the left.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        test::applyMarketTheme(dark);
        const std::string theme = dark ? "-dark.png" : "-light.png";
        auto open = makePictureLadder(false, true, true);
        EXPECT_TRUE(test::keepDepthPicture(open->grab().toImage(), "superdom-ladder" + theme));
        auto compressed = makePictureLadder(true, false, false);
        EXPECT_TRUE(test::keepDepthPicture(compressed->grab().toImage(), "superdom-compressed" + theme));
    }
    test::applyMarketTheme(false);
}

TEST(SuperDOMViewPictureTest, SpreadRowsLeaveTheSizeColumnInTheBackground) {
    // The spread rows (in a colour of their own here) run across the buy,
    // price and sell columns; the size column over them shows the ladder's
    // background, with or without a level to show there.
    test::applyMarketTheme(false);
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        auto view = makePictureLadder(compress, true, true);
        const QColor spread(250, 200, 40);
        view->spreadBackgroundColor = spread;
        view->redraw();
        const QImage picture = view->grab().toImage();
        const QRgb ground = view->backgroundColor().currentColor().rgb();
        int spreadRows = 0;
        for (const auto& row : view->series->superDomRows) {
            if (!row->isSpread) {
                continue;
            }
            ++spreadRows;
            const int y = static_cast<int>(row->rowRect.center().y());
            EXPECT_EQ(picture.pixel(static_cast<int>(view->buyRect.center().x()), y), spread.rgb());
            EXPECT_EQ(picture.pixel(static_cast<int>(view->sizeRect.center().x()), y), ground);
        }
        EXPECT_EQ(spreadRows > 0, !compress);
    }
}

TEST(SuperDOMViewPictureTest, WithoutInstrumentTheNoDataCoverShows) {
    test::applyMarketTheme(false);
    auto view = test::makeLadderView(320, 240, false);
    view->grab();
    EXPECT_TRUE(view->emptyView->isVisibleTo(view.get()));
    const QImage picture = view->grab().toImage();
    EXPECT_TRUE(test::keepDepthPicture(picture, "superdom-no-data.png"));

    // The first drawing with both an instrument and an account lifts the cover.
    auto withData = test::makeLadderView(320, 240, true);
    view->symbol = withData->symbol;
    view->account = withData->account;
    view->redraw();
    view->grab();
    EXPECT_FALSE(view->emptyView->isVisibleTo(view.get()));
}

} // namespace
} // namespace quantelo
