/*
 * Hands quotes and trade prints to a TimeSalesFeed and checks the rows that reach its table. The
 * fixture sets up one symbol quoted at 1.10 by 1.12, an account, three named sources and a table,
 * and the feed reads these through callbacks each time it needs them. Accepted records wait in the
 * feed until a flush moves them to the adapter, newest on top, and the tests look at the rows
 * through a helper that flushes first. Two of the tests run the same prints one at a time and as
 * batches and demand the same rows from both.
 */
#include "market/timesales/TimeSalesFeed.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "instruments/LiveQuote.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "market/timesales/TimeSalesTableAdapter.h"
#include "messages/QuoteMessages.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace quantelo {
namespace {

using P = TimeSalesTradePresentType;
using Q = TimeSalesQuotePresentType;
// Stands for a price that is not there.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Shared by the symbol's id and the source dictionary, so that the names of venues and
// counterparties can be found for this symbol.
constexpr std::int32_t kRoute = 1;

TEST(TimeSalesClassifyTest, PrintsAgainstTheRoundedSpread) {
    struct Case {
        const char* what;
        double bid;
        double ask;
        int precision;
        TradeOperation side;
        double price;
        P expected;
    };
    using T = TradeOperation;
    // Inside the spread the side does not matter. At its edges or beyond, a buy is marked atAsk
    // and a sell atBid, even at the opposite edge, unless the price goes past the buyer's ask or
    // the seller's bid: then it is aboveAsk or belowBid. A null side is judged by price alone, and
    // the other sides get no mark there. In the rounding cases 1.23456 becomes 1.2346 at four
    // decimals, so a print at 1.2346 meets the bid, while against the raw value it would lie
    // between.
    const Case cases[] = {
        {"buy at the bid", 1.10, 1.12, 2, T::buy, 1.10, P::atAsk},
        {"sell at the ask", 1.10, 1.12, 2, T::sell, 1.12, P::atBid},
        {"null at the bid", 1.10, 1.12, 2, T::null, 1.10, P::atBid},
        {"null at the ask", 1.10, 1.12, 2, T::null, 1.12, P::atAsk},
        {"buy between", 1.10, 1.12, 2, T::buy, 1.11, P::betweenSpread},
        {"sell between", 1.10, 1.12, 2, T::sell, 1.11, P::betweenSpread},
        {"cross trade between", 1.10, 1.12, 2, T::crossTrade, 1.11, P::betweenSpread},
        {"buy below the bid", 1.10, 1.12, 2, T::buy, 1.09, P::atAsk},
        {"sell below the bid", 1.10, 1.12, 2, T::sell, 1.09, P::belowBid},
        {"buy above the ask", 1.10, 1.12, 2, T::buy, 1.13, P::aboveAsk},
        {"sell above the ask", 1.10, 1.12, 2, T::sell, 1.13, P::atBid},
        {"null above the ask", 1.10, 1.12, 2, T::null, 1.13, P::aboveAsk},
        {"cross trade at the bid", 1.10, 1.12, 2, T::crossTrade, 1.10, P::none},
        {"auction below the bid", 1.10, 1.12, 2, T::auction, 1.05, P::none},
        {"RLP above the ask", 1.10, 1.12, 2, T::RLP, 1.20, P::none},
        {"sell at the rounded bid", 1.23456, 1.2350, 4, T::sell, 1.2346, P::atBid},
        {"buy at the rounded bid", 1.23456, 1.2350, 4, T::buy, 1.2346, P::atAsk},
        {"no bid", kNaN, 1.12, 2, T::buy, 1.10, P::none},
        {"no price", 1.10, 1.12, 2, T::buy, kNaN, P::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSalesFeed::classify(c.bid, c.ask, c.precision, c.side, c.price), c.expected) << c.what;
    }
}

class TimeSalesFeedTest : public ::testing::Test {
protected:
    TimeSalesFeedTest() {
        test::marketApplication();
        // The dictionary has to be in place before the symbol can be entered into it below.
        cache_->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        symbol_ = test::SymbolBuilder()
                      .id(SymbolID(kRoute, 1001))
                      .instrument(std::make_shared<Instrument>())
                      .name("EUR/USD")
                      .tickSize(0.01, 2)
                      .lotSize(Decimal(std::int64_t{100}))
                      .lotSizeValue(100)
                      .with([](SymbolInfo::Fields& fields) { fields.precisionForMinTickSize = 2; })
                      .shared();
        cache_->symbolsDictionary.get()->setValue(symbol_, symbol_->symbolID());
        // Venues and counterparties are looked up in the same list: 19 shows as GAMMA whether it
        // is the venue of a print or its seller.
        cache_->sourceDictionary.set({{kRoute,
                                       {{17, SourceInfo(17, "A", "ALPHA")},
                                        {18, SourceInfo(18, "B", "BETA")},
                                        {19, SourceInfo(19, "C", "GAMMA")}}}});
        account_->accountID = 5;
        // The feed takes this number from the toolbar's account; the quote test reads it back as
        // lastSpreadPlanID.
        account_->spreadPlanID = 3;
        setQuote(1.10, 1.12);
        adapter_->setUp(false);
        tableHolder_ = std::make_unique<QuickTable>();
        tableHolder_->setAdapter(adapter_);
        TimeSalesFeed::Sources sources;
        // These callbacks read the fixture's members when they are called, not now. That is why
        // selected_ can be set after the feed is built.
        sources.selectedSymbol = [this] { return selected_; };
        sources.toolbarAccount = [this]() -> std::shared_ptr<const Account> { return account_; };
        sources.dataCache = [this]() -> std::shared_ptr<const DataCache> { return cache_; };
        sources.showQuantityInLots = [this] {
            // Asked once per record: where a test lets the quote move between prints.
            if (beforeEachRecord_) {
                beforeEachRecord_();
            }
            return true;
        };
        feed_ = std::make_unique<TimeSalesFeed>(std::move(sources), adapter_);
        selected_ = symbol_;
    }

    // Publishes a new quote on the symbol, which is what later prints are measured against. The
    // function below makes the same kind of quote but does not publish it.
    void setQuote(double bid, double ask) {
        auto quote = std::make_shared<Quote>(symbol_);
        quote->setRealBid(bid);
        quote->setRealAsk(ask);
        quote->bidSize = 500;
        quote->askSize = 300;
        symbol_->liveQuote()->publish(quote);
    }
    QuoteSnapshot quoteOf(double bid, double ask) const {
        auto quote = std::make_shared<Quote>(symbol_);
        quote->setRealBid(bid);
        quote->setRealAsk(ask);
        quote->bidSize = 500;
        quote->askSize = 300;
        return quote;
    }

    // The defaults make a complete print that is accepted as it stands: a buy of 100 at 1.11,
    // between the bid of 1.10 and the ask of 1.12, with no counterparties. A test names just the
    // fields that matter to it. Dates are milliseconds since the epoch.
    struct Print {
        double price = 1.11;
        double size = 100;
        TradeOperation side = TradeOperation::buy;
        std::int64_t date = 1'700'000'000'000;
        std::optional<std::int16_t> buyer = std::nullopt;
        std::optional<std::int16_t> seller = std::nullopt;
        std::int16_t venue = 19;
    };
    Level3QuoteMessage tradeOf(const Print& p) const {
        Level3QuoteMessage trade;
        trade.symbolId = symbol_->symbolID();
        trade.price = p.price;
        trade.size = p.size;
        trade.side = p.side;
        trade.date = p.date;
        trade.buyerID = p.buyer;
        trade.sellerID = p.seller;
        trade.lastVenue = p.venue;
        return trade;
    }
    // The quote is fetched for each print, so a call to setQuote between two prints affects the
    // second one.
    void print(const Print& p) { feed_->tradeReceived(symbol_->quote(), tradeOf(p)); }

    // The table's records, top first, after a flush.
    std::vector<TimeSales> shown() {
        // Calling this changes the state, and some tests call it merely to flush: what was waiting
        // becomes rows. The records are returned as copies, so a list read earlier does not change
        // when a later print merges into its row.
        feed_->flush(*tableHolder_);
        std::vector<TimeSales> records;
        for (const auto& row : adapter_->arrayRowItems) {
            records.push_back(*TimeSalesRowItem::timeSalesOf(*row));
        }
        return records;
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<const SymbolInfo> selected_;
    std::shared_ptr<Account> account_ = std::make_shared<Account>();
    std::shared_ptr<TimeSalesTableAdapter> adapter_ = std::make_shared<TimeSalesTableAdapter>();
    std::unique_ptr<QuickTable> tableHolder_;
    // Declared after the cache, the symbol, the account and the table, and so destroyed before
    // them: its callbacks point back into this fixture.
    std::unique_ptr<TimeSalesFeed> feed_;
    // Empty unless a test sets it. It runs while a record is being made, which lets a test change
    // the quote between two prints of one batch.
    std::function<void()> beforeEachRecord_;
};

TEST_F(TimeSalesFeedTest, QuoteRowsTickAgainstTheLastQuoteAndRepeatsAreSkipped) {
    feed_->shouldAddLevel1Quote = true;
    feed_->quoteReceived(quoteOf(1.10, 1.12));
    // An exact repeat of the quote before it. Of the five quotes in this part only three make
    // rows: this one is skipped, and so is the one without a bid.
    feed_->quoteReceived(quoteOf(1.10, 1.12));
    feed_->quoteReceived(quoteOf(1.11, 1.12));
    // A quote without a bid makes no row but is what the next one ticks against.
    feed_->quoteReceived(quoteOf(kNaN, 1.12));
    feed_->quoteReceived(quoteOf(1.09, 1.13));
    const auto records = shown();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].type, TimeSalesType::quote);
    EXPECT_EQ(records[2].bidPresentType, Q::none) << "the first quote row has no ticks";
    EXPECT_EQ(records[2].askPresentType, Q::none);
    // The newest row is at index 0, so this is the second one made: the bid rose from 1.10 to 1.11
    // and the ask stayed at 1.12, which gives no tick.
    EXPECT_EQ(records[1].bidPresentType, Q::upTick);
    EXPECT_EQ(records[1].askPresentType, Q::none);
    // Against the bid-less quote the bid has no old value to differ from.
    EXPECT_EQ(records[0].askPresentType, Q::upTick);
    EXPECT_EQ(records[0].bidSize, 500);
    EXPECT_EQ(feed_->lastSpreadPlanID, 3);

    // Quote rows are off: nothing.
    feed_->shouldAddLevel1Quote = false;
    // The prices differ from the last quote, so only the switch can be what holds this row back.
    feed_->quoteReceived(quoteOf(1.20, 1.22));
    EXPECT_EQ(shown().size(), 3u);
}

TEST_F(TimeSalesFeedTest, TradeRowsCarryTheirPrintAndMergeWhenAsked) {
    // Against the quote of 1.10 by 1.12 a buy at the bid is marked atAsk and a sell above the ask
    // atBid: here the side decides, not the nearer price.
    print({.price = 1.10, .side = TradeOperation::buy});
    print({.price = 1.13, .side = TradeOperation::sell});
    auto records = shown();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].tradePresentType, P::atAsk);
    EXPECT_EQ(records[0].tradePresentType, P::atBid);
    EXPECT_EQ(records[1].source, "GAMMA");
    EXPECT_EQ(records[1].symbolName, symbol_->fullSymbolName());
    EXPECT_TRUE(records[1].showInLots);
    EXPECT_EQ(records[1].time, TimeSalesFeed::timeText(dateFromMilliseconds(1'700'000'000'000), "HH:mm:ss"));

    // Three buys of 100 at one price make one row of 300 with the third's
    // time; a sell between starts a row of its own.
    feed_->shoulAggregateColumns = true;
    // The newest row is the sell at 1.13, so this print finds nothing to merge with and starts a
    // row, which the next two join.
    print({.price = 1.11, .date = 1});
    print({.price = 1.11, .date = 2});
    print({.price = 1.11, .date = 3'000});
    // Same price as the row before it, so the side alone keeps it apart. The buy after it does not
    // reach back past the sell to the row of 300: only the newest record can take a merge.
    print({.price = 1.11, .side = TradeOperation::sell});
    print({.price = 1.11});
    records = shown();
    // The two rows from before, then the merged buys, the sell and the last buy. Counted from the
    // top, the merged row is at index 2.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[2].size, 300);
    EXPECT_EQ(records[2].time, TimeSalesFeed::timeText(dateFromMilliseconds(3'000), "HH:mm:ss"));
    EXPECT_EQ(records[1].side, TradeOperation::sell);
    EXPECT_EQ(records[0].size, 100);

    // A merge into a row already shown refreshes it at the next flush.
    print({.price = 1.11});
    // The number of rows stays at five while the top size goes from 100 to 200, so the flush also
    // has to carry changes to rows it has already delivered.
    records = shown();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].size, 200);
}

TEST_F(TimeSalesFeedTest, CounterpartiesDecideMergesAndTheFilter) {
    feed_->shoulAggregateColumns = true;
    feed_->allowBuyerSeller = true;
    // One buyer, two sellers: merged, the seller no longer one.
    print({.buyer = 17, .seller = 18});
    // The buyer is the same and the seller is not: the two still merge, and since one name no
    // longer fits, the seller is shown as a dash.
    print({.buyer = 17, .seller = 19});
    // Another buyer: a row of its own.
    print({.buyer = 18, .seller = 19});
    auto records = shown();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].size, 200);
    EXPECT_EQ(records[1].buyer, "ALPHA");
    EXPECT_EQ(records[1].seller, "-");
    EXPECT_EQ(records[0].buyer, "BETA");

    // Merging is switched off so that each accepted print adds exactly one row and the count tells
    // whether it was let through.
    feed_->shoulAggregateColumns = false;
    feed_->shouldCheckCounterparties = true;
    struct Case {
        std::optional<std::int16_t> buyer;
        std::optional<std::int16_t> seller;
        bool shown;
    };
    // The filter drops a print whose two sides are equal, and two absent ids count as equal. With
    // only one of them absent the print stays.
    const Case cases[] = {
        {17, 17, false}, {17, 18, true}, {17, std::nullopt, true}, {std::nullopt, std::nullopt, false}};
    for (const Case& c : cases) {
        const std::size_t before = shown().size();
        print({.buyer = c.buyer, .seller = c.seller});
        // The count before was taken after a flush, so nothing was waiting and the difference is
        // due to this print alone.
        EXPECT_EQ(shown().size(), before + (c.shown ? 1 : 0))
            << c.buyer.value_or(-1) << "/" << c.seller.value_or(-1);
    }
    EXPECT_EQ(shown().front().seller, "") << "an absent seller id shows nothing";
}

TEST_F(TimeSalesFeedTest, AFlushPutsItsWindowOnTopAndKeepsTheRowLimit) {
    print({.price = 1.10});
    // Flushes the first print, so that it is already a row when the next two arrive together in a
    // later window.
    shown();
    print({.price = 1.11});
    print({.price = 1.12});
    auto records = shown();
    ASSERT_EQ(records.size(), 3u);
    // The later window goes above the older row as a whole, and within it the last print is on
    // top.
    EXPECT_EQ(records[0].price, 1.12);
    EXPECT_EQ(records[1].price, 1.11);
    EXPECT_EQ(records[2].price, 1.10);

    // Three rows and two prints just fill the limit of five. The sixth print then pushes out 1.10,
    // which leaves 1.11 as the oldest.
    feed_->maxNumberOfRows = 5;
    print({.price = 1.13});
    print({.price = 1.14});
    EXPECT_EQ(shown().size(), 5u);
    print({.price = 1.15});
    records = shown();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records.front().price, 1.15);
    EXPECT_EQ(records.back().price, 1.11) << "the oldest row went";
    // The return value says whether the flush had anything to do. The call just before took all
    // that was waiting.
    EXPECT_FALSE(feed_->flush(*tableHolder_)) << "nothing new, nothing done";
}

// A flush makes rows without cells: the table makes them when it first
// reads a row, from the record the row holds then (a merge included).
TEST_F(TimeSalesFeedTest, RowsMakeTheirCellsWhenFirstReadFromTheirLatestRecord) {
    feed_->shoulAggregateColumns = true;
    print({.price = 1.10});
    shown();
    // The pointer is kept over the next flush, so the test also shows that a merge updates this
    // row object and does not replace it.
    const auto row = std::dynamic_pointer_cast<TimeSalesRowItem>(adapter_->arrayRowItems.front());
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->cellsMade) << "nothing read it yet";
    // Same price and side as the row shown, so it merges and adds no row. The cells must then show
    // 200, not the 100 the row held at first.
    print({.price = 1.10});
    shown();
    const auto size = adapter_->columnsDictionary.column(std::string(captionKey(TimeSalesInfoData::size)));
    ASSERT_TRUE(size);
    // This read is what makes the cells. After the merge they are built from the record of 200;
    // cells made at the first flush would have had to be brought up to date.
    const auto cell = row->cellItem(*size);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(row->cellsMade);
    ASSERT_NE(row->timeSales(), nullptr);
    EXPECT_EQ(row->timeSales()->size, 200);
    EXPECT_EQ(cell->stringValue(), TimeSalesTableAdapter::sizeText(*row->timeSales())) << "the merged size";
}

TEST_F(TimeSalesFeedTest, AWindowBeyondTheLimitKeepsItsNewestInOrderAndStillMerges) {
    feed_->maxNumberOfRows = 3;
    // Eight prints in one window: more than twice the limit waits at no point.
    for (int at = 0; at < 8; ++at) {
        // Prices run from 1.10 to 1.17 in one window. The waiting list may grow to twice the
        // limit, here 2 * 3 = 6, so it is cut down while prints arrive and not only at the flush.
        print({.price = 1.10 + at * 0.01, .date = 1'000 * at});
        EXPECT_LE(feed_->pendingRecords.size(), 6u);
    }
    auto records = shown();
    ASSERT_EQ(records.size(), 3u);
    // The prices come from sums such as 1.10 + 7 * 0.01, which binary fractions do not hold
    // exactly, hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(records[0].price, 1.17);
    EXPECT_DOUBLE_EQ(records[1].price, 1.16);
    EXPECT_DOUBLE_EQ(records[2].price, 1.15);

    // Merges go into the newest record, waiting or shown.
    feed_->shoulAggregateColumns = true;
    // The record it joins has already been flushed. That older records were cut from the waiting
    // list must not lose the link to the newest one.
    print({.price = 1.17});
    records = shown();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].size, 200) << "into the row shown";
    // Neither of these two is flushed yet, so the second merges into a record that is still
    // waiting. Together they take one new row, which pushes out 1.15.
    print({.price = 1.20});
    print({.price = 1.20});
    records = shown();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].size, 200) << "into the record waiting";
    EXPECT_DOUBLE_EQ(records[1].price, 1.17);
}

// A batch makes the names and times of only the records it keeps, at its
// end: the tape shows what the same prints handed over one at a time show,
// also where a print merges into a record waiting from the batch before,
// into one of its own batch, or into the row shown.
TEST_F(TimeSalesFeedTest, ABatchShowsTheTextsOfEachKeptPrintAsSinglePrintsDo) {
    feed_->maxNumberOfRows = 3;
    feed_->shoulAggregateColumns = true;
    using Batch = std::vector<Print>;
    // Three batches, with flushes after the second and the third only. The first is still waiting
    // when the second arrives, and the newest row of the second is already shown when the third
    // does.
    std::vector<Batch> batches;
    Batch first;
    for (int at = 0; at < 8; ++at) {
        // The last of these eight, at 1.17, has buyer 18 and venue 18, since 7 % 3 is 1. The next
        // batch goes on at that same price.
        first.push_back({.price = 1.10 + at * 0.01,
                         .date = 1'700'000'000'000 + 1'000 * at,
                         .buyer = static_cast<std::int16_t>(17 + at % 3),
                         .seller = 18,
                         .venue = static_cast<std::int16_t>(17 + at % 3)});
    }
    batches.push_back(first);
    // Into the record waiting from the batch before, then into its own.
    batches.push_back({{.price = 1.17, .date = 1'700'000'009'000, .buyer = 17, .seller = 18, .venue = 17},
                       {.price = 1.17, .date = 1'700'000'010'000, .buyer = 17, .seller = 19, .venue = 18},
                       {.price = 1.30, .date = 1'700'000'011'000, .buyer = 18, .seller = 17, .venue = 19}});
    // Into the row shown, then past the limit again.
    Batch third{{.price = 1.30, .date = 1'700'000'011'500, .buyer = 18, .seller = 17, .venue = 17}};
    for (int at = 0; at < 7; ++at) {
        // Seven prices in a row overrun the limit of three again, this time after a print that
        // merged into the row shown. No counterparties are given.
        third.push_back({.price = 1.40 + at * 0.01, .date = 1'700'000'020'000 + 700 * at, .venue = 18});
    }
    // Into a record of its own batch.
    third.push_back({.price = 1.46, .date = 1'700'000'024'300, .venue = 17});
    batches.push_back(third);
    const bool flushAfter[] = {false, true, true};

    // What a row shows, copied out so that two runs can be compared. The defaulted operator
    // compares the fields in turn, so a difference in any one of them fails the test.
    struct Shown {
        double price;
        double size;
        std::string name;
        std::string source;
        std::string buyer;
        std::string seller;
        std::optional<std::string> time;
        bool operator==(const Shown&) const = default;
    };
    // Plays all batches from an empty tape and returns the rows of each flush. Clearing the feed
    // and the adapter first matters because the function is called four times on the same fixture.
    const auto run = [&](bool batched, bool byCounterparty) {
        feed_->forgetTape();
        adapter_->arrayRowItems.clear();
        feed_->allowBuyerSeller = byCounterparty;
        std::vector<std::vector<Shown>> flushes;
        for (std::size_t b = 0; b < batches.size(); ++b) {
            if (batched) {
                std::vector<TimeSalesFeed::Arrival> arrivals;
                for (const Print& p : batches[b]) {
                    arrivals.push_back({symbol_->quote(), tradeOf(p)});
                }
                // One call for the whole batch, while the other branch makes one call per print.
                // This is the only difference between the two runs.
                feed_->received(arrivals);
            } else {
                for (const Print& p : batches[b]) {
                    print(p);
                }
            }
            if (flushAfter[b]) {
                std::vector<Shown> rows;
                for (const TimeSales& r : shown()) {
                    rows.push_back({r.price, r.size, r.symbolName, r.source, r.buyer, r.seller, r.time});
                }
                flushes.push_back(rows);
            }
        }
        return flushes;
    };
    for (const bool byCounterparty : {false, true}) {
        SCOPED_TRACE(byCounterparty ? "merged by counterparty" : "merged by price");
        const auto single = run(false, byCounterparty);
        const auto batched = run(true, byCounterparty);
        ASSERT_EQ(single.size(), 2u);
        ASSERT_EQ(single[0].size(), 3u);
        EXPECT_EQ(single[0][0].source, "GAMMA");
        EXPECT_TRUE(single[0][0].time.has_value());
        // Merged by price, the last print of the first batch and the two that open the second make
        // 300, and the last of them has venue 18. By counterparty the buyers are 18, 17 and 17, so
        // the first stays apart and these figures do not hold.
        if (!byCounterparty) {
            // Three prints of 1.17 in one record, which shows the last one's venue.
            EXPECT_EQ(single[0][1].size, 300);
            EXPECT_EQ(single[0][1].source, "BETA");
            EXPECT_EQ(single[1][0].source, "ALPHA");
        }
        for (std::size_t f = 0; f < single.size(); ++f) {
            EXPECT_EQ(batched[f], single[f]) << "flush " << f;
        }
    }
}

TEST_F(TimeSalesFeedTest, TimeTextsFollowTheMillisecondsFormatAndTheTimeZone) {
    FormatType::setGlobalTimeZone("UTC");
    // A whole second, so that 123, 456 and 789 milliseconds later still lie within it and differ
    // only in a text that shows milliseconds.
    const std::int64_t second = 1'700'000'000'000;
    const auto textOf = [&](std::int64_t date, const char* format) {
        return TimeSalesFeed::timeText(dateFromMilliseconds(date), format);
    };
    // The texts in UTC, the zone the first records are printed in.
    const std::string at123 = textOf(second + 123, "HH:mm:ss");
    const std::string at456 = textOf(second + 456, "HH:mm:ss:ms");
    print({.date = second + 123});
    // Its price differs so that it can be told apart; the time lies in the same second as the
    // print before and must give the same text.
    print({.price = 1.12, .date = second + 456});
    feed_->timeFormat = TimeSalesFeed::kTimeFormatWithMilliseconds;
    print({.price = 1.13, .date = second + 456});
    print({.price = 1.14, .date = second + 789});
    FormatType::setGlobalTimeZone("Asia/Tokyo");
    // The same instant as the print before it. A text kept from that print would be wrong here, so
    // a change of the zone has to count as well as a change of the time.
    print({.price = 1.15, .date = second + 789});
    const auto records = shown();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4].time, at123);
    EXPECT_EQ(records[3].time, records[4].time) << "one second, one text";
    EXPECT_EQ(records[2].time, at456) << "the new format at once";
    EXPECT_NE(records[1].time, records[2].time);
    EXPECT_NE(records[0].time, records[1].time) << "another zone, another text";
}

TEST_F(TimeSalesFeedTest, ForgettingTheTapeLeavesNothingOfItForTheNextInstrument) {
    feed_->shoulAggregateColumns = true;
    feed_->shouldAddLevel1Quote = true;
    feed_->quoteReceived(quoteOf(1.10, 1.12));
    print({.price = 1.11});
    shown();
    // Leaves the old tape with both kinds of unfinished work: a merge into a row already shown,
    // and below it a new record that still waits.
    print({.price = 1.11});
    print({.price = 1.12});
    // The panel empties its table and forgets the tape (another instrument).
    adapter_->arrayRowItems.clear();
    // The rows belong to the adapter and the rest to the feed, so both have to be emptied. The
    // feed must let go of its waiting records, its newest record and the last quote.
    feed_->forgetTape();
    // Same price and side as the old row, so a link left over from the old tape would show up as a
    // merge.
    print({.price = 1.11});
    feed_->quoteReceived(quoteOf(1.15, 1.17));
    const auto records = shown();
    ASSERT_EQ(records.size(), 2u) << "no pending row of the old tape";
    EXPECT_EQ(records[1].size, 100) << "no merge into a row no longer shown";
    EXPECT_EQ(records[0].bidPresentType, Q::none) << "no tick against the old instrument";
}

// The live quote may be written between two prints of one batch (the trade
// queue does not wait for the main thread): the prints after it meet the
// new spread, as single prints do, also when it moves back. A print's
// instrument is the panel's record, another record of the same id (kept),
// or another instrument (dropped).
TEST_F(TimeSalesFeedTest, ABatchMeetsTheQuoteOfEachPrintAsSinglePrintsDo) {
    using T = TimeSalesTradePresentType;
    // A different object with the same id. It has to be accepted, so instruments are matched by id
    // and not by pointer.
    const auto sameID = test::SymbolBuilder().id(symbol_->symbolID()).shared();
    const auto other = test::SymbolBuilder().id(SymbolID(kRoute, 2001)).shared();
    struct Step {
        double quotedBid; // the live quote written before the print's record (NaN: as it is)
        std::shared_ptr<const SymbolInfo> of;
        TradeOperation side;
        std::optional<T> shown; // none: no row
    };
    const double asIs = Quote::kNaN;
    // Each print is at 1.11. With a quote of 1.10 by 1.12 that is between the spread; once the bid
    // moves to 1.11 it is at the bid, which marks a buy atAsk and a sell atBid. The marks of later
    // steps therefore show which quote was in force, also after it moves back.
    const Step steps[] = {
        {asIs, symbol_, TradeOperation::buy, T::betweenSpread},
        {asIs, sameID, TradeOperation::sell, T::betweenSpread},
        {1.11, symbol_, TradeOperation::buy, T::atAsk},
        {asIs, symbol_, TradeOperation::sell, T::atBid},
        {asIs, other, TradeOperation::sell, std::nullopt},
        {1.10, sameID, TradeOperation::buy, T::betweenSpread},
        {asIs, symbol_, TradeOperation::sell, T::betweenSpread},
        {1.11, symbol_, TradeOperation::sell, T::atBid},
    };
    const auto run = [&](bool batched) {
        feed_->forgetTape();
        adapter_->arrayRowItems.clear();
        // The steps end with the bid at 1.11, so the second run would start from the wrong spread
        // without this.
        setQuote(1.10, 1.12);
        std::size_t step = 0;
        // Called once for each record made. A print of another instrument makes none and so never
        // calls this, which is why its step is passed over first; otherwise all later quotes would
        // come one print too early.
        beforeEachRecord_ = [&] {
            while (step < std::size(steps) && !steps[step].shown) {
                ++step; // makes no record
            }
            if (step < std::size(steps) && !std::isnan(steps[step].quotedBid)) {
                setQuote(steps[step].quotedBid, steps[step].quotedBid + 0.02);
            }
            ++step;
        };
        std::vector<TimeSalesFeed::Arrival> arrivals;
        for (const Step& s : steps) {
            Print p;
            p.side = s.side;
            // The arrival's quote is given an instrument but no bid or ask. The mark can therefore
            // come only from the live quote of the panel's own symbol.
            arrivals.push_back({std::make_shared<Quote>(s.of), tradeOf(p)});
        }
        if (batched) {
            feed_->received(arrivals);
        } else {
            for (const TimeSalesFeed::Arrival& arrival : arrivals) {
                feed_->tradeReceived(arrival.quote, *arrival.trade);
            }
        }
        // The function refers to the local step counter, so it must be gone before this run
        // returns.
        beforeEachRecord_ = nullptr;
        std::vector<T> marks;
        for (const TimeSales& record : shown()) {
            // The rows come newest first. Inserting at the front puts the marks back into the
            // order of arrival, as the expected list has them.
            marks.insert(marks.begin(), record.tradePresentType);
        }
        return marks;
    };
    std::vector<T> expected;
    for (const Step& s : steps) {
        // The step with no mark is left out, so eight prints are expected to give seven marks.
        if (s.shown) {
            expected.push_back(*s.shown);
        }
    }
    EXPECT_EQ(run(false), expected);
    EXPECT_EQ(run(true), expected);
}

TEST_F(TimeSalesFeedTest, PrintsWithoutPriceOrSizeOrOfAnotherInstrumentMakeNoRow) {
    Level3QuoteMessage trade;
    trade.symbolId = symbol_->symbolID();
    trade.size = 100;
    feed_->tradeReceived(symbol_->quote(), trade);
    trade.price = 1.11;
    // Now the price is there and the size is not. The live quote has no last trade to fill it
    // from, so this print makes no row either.
    trade.size.reset();
    feed_->tradeReceived(symbol_->quote(), trade);
    EXPECT_TRUE(shown().empty());

    // The quote's last trade fills what the print leaves out.
    auto quote = std::make_shared<Quote>(*symbol_->quote());
    quote->tradeSize = 40;
    quote->tradeDate = 5'000;
    feed_->tradeReceived(quote, trade);
    auto records = shown();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size, 40);
    // The print names no side, and none is made up for it.
    EXPECT_EQ(records[0].side, TradeOperation::null);

    auto other = test::SymbolBuilder().id(SymbolID(kRoute, 2001)).shared();
    // With a size of its own the print is complete, so only the instrument can be the reason it is
    // dropped. The trade still carries the id of the panel's symbol: it is the instrument of the
    // quote that decides.
    trade.size = 10;
    feed_->tradeReceived(std::make_shared<Quote>(other), trade);
    EXPECT_EQ(shown().size(), 1u);
}

} // namespace
} // namespace quantelo
