/*
 * Runs SnapshotInfoMaker over a table of quotes and compares the text and colour it gives for the
 * kind of value each row is about. A row fills a quote through a function, the test world
 * publishes it for one source, and the maker reads it through the symbol's quote data source. The
 * expected text colours mostly come from the shared theme, as the maker's should.
 */
#include "DataSourceTestSupport.h"

#include "controls/datasource/SnapshotInfoMaker.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quantelo {
namespace {

QColor snapshotTestColor(ColorEntry entry) { return Colors::shared().color(entry); }

// The full snapshot of the market snapshot panel: every case has a value,
// missing ones the no-value text without a colour; change and its per cent
// take the colour of their sign.
TEST(SnapshotInfoMakerTest, EveryCaseHasAValueAndTheChangeTakesTheColourOfItsSign) {
    // Declared before the world, so the application is built first and, as locals go in reverse
    // order, destroyed last.
    test::ControlsApplicationFirst application;
    test::DataSourceWorld world;
    const QColor rising = snapshotTestColor(ColorEntry::snapshotPositiveTextColor);
    const QColor falling = snapshotTestColor(ColorEntry::snapshotNegativeTextColor);
    const QColor flat = snapshotTestColor(ColorEntry::lightGrayColor1);
    const SnapshotInfoMaker maker("n/a");
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::function<void(Quote&)> fill;
        SnapshotInfoData kind;
        ValueData expected;
    } cases[] = {
        {"a rise",
         [](Quote& q) {
             q.setLastPrice(101);
             q.prevCloseTrade = 100;
         },
         SnapshotInfoData::change,
         {"1.00", rising, std::nullopt}},
        {"a fall in per cent",
         [](Quote& q) {
             q.setLastPrice(99);
             q.prevCloseTrade = 100;
         },
         SnapshotInfoData::changePercent,
         {"-1.00", falling, std::nullopt}},
        {"no change in per cent",
         [](Quote& q) {
             q.setLastPrice(100);
             q.prevCloseTrade = 100;
         },
         SnapshotInfoData::changePercent,
         {"0.00", flat, std::nullopt}},
        {"the smallest fall",
         [](Quote& q) {
             // The change is -0.00001, which two decimals show as -0.00. The colour is still the
             // falling one, so the sign must be taken before rounding.
             q.setLastPrice(99.99999);
             q.prevCloseTrade = 100;
         },
         SnapshotInfoData::changePercent,
         {"-0.00", falling, std::nullopt}},
        {"no previous close",
         [](Quote& q) { q.setLastPrice(100); },
         SnapshotInfoData::change,
         {"n/a", std::nullopt, std::nullopt}},
        {"day high",
         [](Quote& q) { q.highTrade = 102.5; },
         SnapshotInfoData::high,
         {"102.50", QColor(Qt::white), std::nullopt}},
        {"no day low",
         [nan](Quote& q) { q.lowTrade = nan; },
         SnapshotInfoData::low,
         {"n/a", std::nullopt, std::nullopt}},
        {"volume",
         [](Quote& q) { q.volumeTotal = 12345.6; },
         SnapshotInfoData::volume,
         {"12346", QColor(Qt::white), std::nullopt}},
        {"bid in its row colour",
         [](Quote& q) { q.setRealBid(99.5); },
         SnapshotInfoData::bidPrice,
         {"99.50", snapshotTestColor(ColorEntry::snapshotBidTextColor), std::nullopt}},
        {"no ask: the localized nothing in the row colour",
         [](Quote&) {},
         SnapshotInfoData::askPrice,
         {"nothing", snapshotTestColor(ColorEntry::snapshotAskTextColor), std::nullopt}},
        {"a negative last size",
         [](Quote& q) { q.lastSize = -3; },
         SnapshotInfoData::lastSize,
         {"n/a", std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a previous close sets the last price alone, so a publish must not keep
        // the prevCloseTrade of the rows above it.
        world.publishSource(world.a, c.fill);
        const auto& symbol = *world.symbols.at(world.a);
        const auto values = maker.makeSnapshotInfo(symbol, symbol.quoteDataSource().get());
        // The map has an entry for each kind even when most of the quote is unset, so the size
        // does not depend on the row.
        EXPECT_EQ(values.size(), kSnapshotInfoData.size());
        ValueData expected = c.expected;
        // The table holds a marker here: the real word depends on the current language and is
        // looked up at run time. The row is const, hence the copy.
        if (expected.value == "nothing") {
            expected.value = localized("nothing");
        }
        EXPECT_EQ(values.at(c.kind), expected);
    }
}

} // namespace
} // namespace quantelo
