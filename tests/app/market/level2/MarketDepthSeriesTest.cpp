/*
 * Checks how a depth series turns a published book of bids and asks into the rows a view draws. A
 * test usually puts a book in the series' values, calls buildRows and reads mdRowsBid and
 * mdRowsAsk: how many rows there are, where they lie and which texts they hold. The series works
 * with the columns, symbol, account and row height of the view that holds it, so a test may change
 * either object before the build. Size texts are also checked without any rows, by calling
 * sizeText directly.
 */
#include "market/level2/MarketDepthSeries.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "market/level2/MDBookResult.h"
#include "market/level2/MDObject.h"
#include "market/level2/MDOrderObject.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"
#include "session/settings/ICommonSettings.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

class RegionalSettings : public ICommonSettings {
public:
    explicit RegionalSettings(bool disabled) : disabled_(disabled) {}
    bool disableRegionalFormattingNumbers() const override { return disabled_; }
    bool showQuantityInLots() const override { return false; }
    bool futuresInsteadOfSpot() const override { return false; }
    bool showPasswordNotValidAttempt() const override { return false; }

private:
    bool disabled_;
};

// The id is the price in hundredths, so 99.5 gives Q9950, which the cell test expects under mpid.
// The result is an MDObject by value even for an own order: what tells the two apart afterwards
// has to be in MDObject itself, as createdFromOrder is.
MDObject level(double price, double size, MDQuoteType type = MDQuoteType::none, bool own = false) {
    auto quote = std::make_shared<QuoteLevel2>();
    quote->price = price;
    quote->size = size;
    // An identifier of whole numbers: none of the C library's locale in it.
    quote->quoteID = "Q" + std::to_string(std::llround(price * 100));
    quote->source = "NYSE";
    quote->quoteType = type;
    MDObject made = own ? MDOrderObject(quote, OrderType::limit) : MDObject(quote);
    made.price = price;
    made.size = size;
    made.totalSize = size;
    made.counterCcyValue = 12.5;
    made.counterCcyTotal = 25;
    return made;
}

// Prices fall by 0.25 from 100 and sizes rise from 1: ladder(3) gives 100, 99.75 and 99.5 with
// sizes 1, 2 and 3. A count of 0 gives an empty side.
std::vector<MDObject> ladder(int count) {
    std::vector<MDObject> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(level(100 - i * 0.25, 1 + i));
    }
    return levels;
}

// The levels as a published book.
std::shared_ptr<const MDBookResult> published(std::vector<MDObject> bids, std::vector<MDObject> asks = {}) {
    auto book = std::make_shared<MDBookResult>();
    book->bids = std::move(bids);
    book->asks = std::move(asks);
    return book;
}

// A view of 400 x 220 with rows of 20 (a 20 high header: ten rows fit).
struct SeriesFixture {
    // Declared before series, because members are initialised in this order and the reference
    // below is bound to an object the view holds.
    MarketDepthView view{std::vector<MarketDepthInfoData>{}};
    MarketDepthSeries& series;

    // The column flags are set before createColumns and calculateLayout run. The heights are
    // written after them, so the tests can count with 20 whatever the layout worked out. The time
    // column is not switched on here; a test that needs it does so itself.
    SeriesFixture() : series(*view.series) {
        auto instrument = std::make_shared<Instrument>();
        instrument->exp2 = "USD";
        instrument->quoteAssetPrecision = 2;
        view.symbol = test::SymbolBuilder()
                          .id(SymbolID(1, 2001))
                          .instrument(instrument)
                          .tickSize(0.25, 2)
                          .lotSizeValue(100)
                          .lotStepPrecision(2)
                          .shared();
        view.account = std::make_shared<Account>();
        view.allowPriceColumn = view.allowSizeColumn = view.allowMpidColumn = view.allowTotalSizeColumn =
            true;
        view.allowCounterCcyValueColumn = view.allowCounterCcyTotalValueColumn = true;
        view.createColumns();
        view.resize(400, 220);
        view.calculateLayout();
        view.headerHeight = 20;
        view.rowHeight = 20;
        // Begins below the header and is 200 high: 200 / 20 = 10 whole rows, and one more is
        // touched when the scroll position lies between two rows.
        view.marketDepthTableRenderer->rectangle = QRectF(0, 20, 400, 200);
        series.currentLocale = "en_US";
    }

    // A key without a text gives a marker, which keeps a cell that was never built apart from one
    // whose text is empty.
    std::string text(const MarketDepthRow& row, const std::string& key) const {
        const auto found = row.attributedStrings.find(key);
        return found == row.attributedStrings.end() ? "<none>" : found->second.text().toStdString();
    }
};

// The scroll position counts in rows and may be fractional. A start of 2.5 makes level 2 the first
// row and moves it up half a row, so its top is 20 - 0.5 * 20 = 10 and an eleventh row shows at
// the bottom. A side with just 3 levels keeps its first level at the top, 20, though startRowNum
// still reads 2.5.
TEST(MarketDepthSeriesTest, TheVisibleWindowFollowsTheScrollPosition) {
    test::marketApplication();
    struct Case {
        const char* name;
        int bids;
        int asks;
        double start;
        std::size_t bidRows;
        std::int64_t firstBid;
        double firstTop;
        double startRow;
    };
    const Case cases[] = {
        {"empty side", 0, 30, 0, 0, 0, 0, 0},
        {"fewer levels than fit", 3, 30, 2.5, 3, 0, 20, 2.5},
        {"half a row up", 30, 30, 2.5, 11, 2, 10, 2.5},
        {"past the book's end: the last rows fill the view", 30, 30, 28, 11, 18, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeriesFixture f;
        f.series.values = published(ladder(c.bids), ladder(c.asks));
        // Comes after the book is set, because the limit depends on the number of levels: with 30
        // levels and ten rows that fit, 28 is brought back to 20.
        f.series.setStartRowNum(c.start);
        EXPECT_DOUBLE_EQ(f.series.startRowNum(), c.startRow);
        ASSERT_TRUE(f.series.buildRows());
        ASSERT_EQ(f.series.mdRowsBid.size(), c.bidRows);
        if (c.bidRows == 0) {
            EXPECT_EQ(f.series.currentRowBid, 0);
            continue;
        }
        EXPECT_EQ(f.series.mdRowsBid.front()->sequenceNumber, c.firstBid);
        EXPECT_DOUBLE_EQ(f.series.mdRowsBid.front()->rowRect.top(), c.firstTop);
        EXPECT_DOUBLE_EQ(f.series.mdRowsAsk.front()->rowRect.left(), 200);
    }
}

// Each kind of level is built once as a bid and once as an ask, and the same texts are expected on
// both sides. A case lists the cells that matter to it; cells it does not list are not compared.
// The localized texts are looked up at run time, so they follow the language in use.
TEST(MarketDepthSeriesTest, CellTextsOfEachKindOfLevel) {
    test::marketApplication();
    const std::string nothing = localized("nothing");
    const std::string auction = "99.00 " + localized("panel.marketDepth.aucPrice");
    struct Case {
        const char* name;
        MDObject level;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    const Case cases[] = {
        {"market",
         level(99.5, 250),
         {{"price", "99.50"},
          {"size", "250"},
          {"mpid", "Q9950"},
          {"totalSize", "250"},
          {"counterCcy", "12.50"}}},
        {"auction", level(99, 1, MDQuoteType::indicativeAuctionPrice), {{"price", auction}}},
        {"forbidden", level(99, 1, MDQuoteType::forbiddenPrice), {{"price", "-"}}},
        {"no price", level(std::nan(""), 1), {{"price", "-"}}},
        {"own",
         level(99.5, 1, MDQuoteType::none, true),
         {{"mpid", "-"}, {"counterCcy", "-"}, {"counterCcyTotal", "-"}, {"totalSize", nothing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool bid : {true, false}) {
            SeriesFixture f;
            f.series.values = bid ? published({c.level}) : published({}, {c.level});
            ASSERT_TRUE(f.series.buildRows());
            const auto& rows = bid ? f.series.mdRowsBid : f.series.mdRowsAsk;
            ASSERT_EQ(rows.size(), 1u);
            for (const auto& [key, expected] : c.texts) {
                EXPECT_EQ(f.text(*rows[0], key), expected) << key;
            }
            EXPECT_EQ(rows[0]->createdFromOrder, c.level.createdFromOrder);
            if (c.level.createdFromOrder) {
                EXPECT_EQ(rows[0]->orderType, OrderType::limit);
            }
        }
    }
}

// Rows share the time texts of their build by the second they show: each
// row still shows its own level's time, across second boundaries (before
// 1970 too) and for seconds that share a place among the kept texts.
TEST(MarketDepthSeriesTest, EachRowShowsItsOwnLevelsTime) {
    test::marketApplication();
    constexpr std::int64_t start = 1'700'000'000'000;
    // Seconds before 1970 must be rounded down, not towards zero: -1 and -1000 both belong to
    // second -1, while 0 belongs to second 0 and -1001 to second -2. The last date returns to the
    // first second after others have come between.
    const std::int64_t dates[] = {
        start, start + 400, start + 999, start + 1000, start + 16'000, start + 1'000'000,
        -1,    0,           -1000,       -1001,        start + 400};
    std::vector<MDObject> bids;
    std::vector<MDObject> asks;
    for (const std::int64_t date : dates) {
        MDObject made = level(100 - static_cast<double>(bids.size()) * 0.25, 1);
        made.date = date;
        bids.push_back(made);
        // Put at the front, so the asks hold the same dates in reverse and the kept texts are
        // tried in the opposite order.
        asks.insert(asks.begin(), made);
    }
    SeriesFixture f;
    f.view.allowTimeColumn = true;
    f.series.values = published(bids, asks);
    ASSERT_TRUE(f.series.buildRows());
    ASSERT_EQ(f.series.mdRowsBid.size(), std::size(dates));
    ASSERT_EQ(f.series.mdRowsAsk.size(), std::size(dates));
    for (const auto* rows : {&f.series.mdRowsBid, &f.series.mdRowsAsk}) {
        for (const auto& row : *rows) {
            SCOPED_TRACE(row->timeStamp);
            // Worked out from the row's own timestamp, so the time zone of the machine does not
            // matter.
            EXPECT_EQ(f.text(*row, MarketDepthRow::time),
                      FormatType::mediumTimeString(Date(std::chrono::milliseconds(row->timeStamp))));
        }
    }
}

// Calls sizeText without a book. In lots, 250 / 100 gives 2.5, shown with the lot step's two
// decimals until roundSizePrecision puts sizePrecision in their place, which makes it 2.500. A
// negative size gives an empty text, and so does a view without a symbol.
TEST(MarketDepthSeriesTest, SizeModesAndRegionalFormatting) {
    test::marketApplication();
    SeriesFixture f;
    // 2.5 lots of 100, lot step precision 2.
    f.series.showSizeInLots = true;
    EXPECT_EQ(f.series.sizeText(250), "2.50");
    f.series.roundSizePrecision = true;
    f.series.sizePrecision = 3;
    EXPECT_EQ(f.series.sizeText(250), "2.500");
    EXPECT_EQ(f.series.sizeText(-1), "");
    f.series.showSizeInLots = false;
    f.series.roundSizePrecision = false;
    f.series.currentLocale = "de_DE";
    f.series.commonSettings = std::make_shared<RegionalSettings>(false);
    f.series.sizePrecision = 2;
    f.series.roundSizePrecision = true;
    EXPECT_EQ(f.series.sizeText(1.5), "1,50");
    f.series.commonSettings = std::make_shared<RegionalSettings>(true);
    EXPECT_EQ(f.series.sizeText(1.5), "1.50");
    f.view.symbol = nullptr;
    EXPECT_EQ(f.series.sizeText(1.5), "");
}

// A hidden column keeps its left edge but has no width, and under the histogram it gets no text.
// Colouring by source and volume differs: the size and source texts are built although neither
// column is shown, while the time text is still left out. The second half covers builds that
// cannot run, which return false.
TEST(MarketDepthSeriesTest, HiddenColumnsGetNoTextAndNoWidth) {
    test::marketApplication();
    for (const ColoringMethod method : {ColoringMethod::sizeHistogram, ColoringMethod::bySourceAndVolume}) {
        SCOPED_TRACE(static_cast<int>(method));
        SeriesFixture f;
        f.view.allowSizeColumn = false;
        f.view.coloringMethod = method;
        f.series.values = published({level(99.5, 250)});
        ASSERT_TRUE(f.series.buildRows());
        const MarketDepthRow& row = *f.series.mdRowsBid.front();
        const bool kept = method == ColoringMethod::bySourceAndVolume;
        EXPECT_EQ(f.text(row, "size") != "<none>", kept);
        EXPECT_EQ(f.text(row, "source") != "<none>", kept);
        EXPECT_EQ(f.text(row, "time"), "<none>");
        EXPECT_DOUBLE_EQ(row.sizeRect.width(), 0);
        EXPECT_DOUBLE_EQ(row.sourceRect.width(), 0);
        EXPECT_DOUBLE_EQ(row.sizeRect.left(), f.view.bidColumn(MarketDepthInfoData::size)->rect.left());
        EXPECT_GT(row.priceRect.width(), 0);
    }
    // No row height, account or instrument: nothing built, rows kept.
    SeriesFixture f;
    f.series.values = published(ladder(3));
    ASSERT_TRUE(f.series.buildRows());
    f.series.values = nullptr;
    for (const std::function<void(MarketDepthView&)>& spoil :
         {std::function<void(MarketDepthView&)>([](MarketDepthView& v) { v.rowHeight = 0; }),
          std::function<void(MarketDepthView&)>([](MarketDepthView& v) { v.account = nullptr; })}) {
        SeriesFixture g;
        g.series.values = published(ladder(3));
        ASSERT_TRUE(g.series.buildRows());
        spoil(g.view);
        // With the book gone as well, three rows afterwards can only be those of the first build.
        g.series.values = nullptr;
        EXPECT_FALSE(g.series.buildRows());
        EXPECT_EQ(g.series.mdRowsBid.size(), 3u);
    }
}

} // namespace
} // namespace quantelo
