#include "market/superdom/SuperDOMView.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "market/superdom/SuperDomSeries.h"
#include "theme/Colors.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// A ladder of ES around 5000 with every kind of special row: the day high on
// top, asks, the spread, the best ask and bid, bids, the settlements and the
// day low, with the last trade marked.
std::unique_ptr<SuperDOMView> makePictureLadder() {
    auto view = test::makeLadderView(320, 620, true, 4996.5, 5004.5, 5000.25);
    SuperDomSeries& series = *view->series;
    const auto label = [](const char* key, const QString& price) {
        return QString::fromStdString(localized(key)) + QLatin1Char(' ') + price;
    };
    for (std::int64_t ticks = 20018; ticks >= 19986; --ticks) {
        SuperDomRow& row = test::addLadderRow(*view, ticks);
        const QString price = row.attributedPrice->text();
        switch (ticks) {
        case 20018:
            row.rowType = SuperDomRowType::high;
            row.attributedHigh = test::ladderText(label("chart.indicativeLine.hight.short", price),
                                                  view->highTextColor.currentColor());
            row.attributedHighShort = test::ladderText(price, view->highTextColor.currentColor());
            break;
        case 20012:
            row.rowType = SuperDomRowType::settlement;
            row.attributedSettlement =
                test::ladderText(label("chart.indicativeLine.settlementPrice.short", price),
                                 view->settlementTextColor.currentColor());
            break;
        case 20004:
            row.rowType = SuperDomRowType::ask;
            row.attributedBestAskPrice = test::ladderText(price, view->askTextColor.currentColor());
            break;
        case 20003:
        case 20002:
            row.isSpread = true;
            row.attributedSpread = test::ladderText(price, view->spreadTextColor);
            break;
        case 20001:
            row.rowType = SuperDomRowType::bid;
            row.isSpread = true;
            row.attributedBestBidPrice = test::ladderText(price, view->bidTextColor.currentColor());
            break;
        case 19992:
            row.rowType = SuperDomRowType::prevSettlement;
            row.attributedPrevSettlemnt =
                test::ladderText(label("chart.indicativeLine.prevSettlementPrice.short", price),
                                 view->prevSettlementTextColor.currentColor());
            break;
        case 19986:
            row.rowType = SuperDomRowType::low;
            row.attributedLow = test::ladderText(label("chart.indicativeLine.low.short", price),
                                                 view->lowTextColor.currentColor());
            row.attributedLowShort = test::ladderText(price, view->lowTextColor.currentColor());
            break;
        default: break;
        }
    }
    series.lastInTicks = 20001;
    const QColor lastInk = view->lastTextColor.currentColor();
    series.lastAttributedString = DepthText("5000.25", view->rowFont, lastInk, Qt::AlignHCenter);
    series.lastAttributedStringShort = DepthText("0.25", view->rowFont, lastInk, Qt::AlignHCenter);
    series.lastAttributedStringLittle =
        DepthText(QString::fromUtf8("\u25B2"), view->rowFont, lastInk, Qt::AlignHCenter);
    view->redraw();
    return view;
}

TEST(SuperDOMViewPictureTest, LadderInBothThemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        test::applyMarketTheme(dark);
        auto view = makePictureLadder();
        const QImage picture = view->grab().toImage();
        EXPECT_TRUE(
            test::keepDepthPicture(picture, dark ? "superdom-ladder-dark.png" : "superdom-ladder-light.png"));
    }
    test::applyMarketTheme(false);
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
