/*
 * Checks the columns, rows and cell values that WatchListTableAdapter makes from a session's
 * cache. The fixture owns the cache; symbols are put into its dictionary, the adapter is set up
 * over it, and rows come either from loadRows for the presented symbols or straight from
 * RowItem::make. Cells are then read through the column items, found by their string key, as text
 * or as a number. The two can differ on purpose: a cell may show the `nothing` text while its
 * number still gives the row a place in the sort order.
 */
#include "market/watchlist/WatchListTableAdapter.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolEnvironment.h"
#include "market/watchlist/WatchListRowItem.h"
#include "platform/BundleResources.h"
#include "stores/SpreadPlanBox.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/ColumnItem.h"
#include "trading/SpreadLevel.h"
#include "trading/SpreadPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

class WatchListTableAdapterTest : public ::testing::Test {
protected:
    using Text = std::optional<std::string>;

    // The dictionary must be in place before addSymbol, which writes through the pointer held
    // here. The resource root is set for the whole process and serves the localized texts.
    WatchListTableAdapterTest() : cache_(std::make_shared<DataCache>()) {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        cache_->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    }

    // The forbidden columns are handed over at construction, before setUp. The null source means
    // that there is no toolbar account.
    std::shared_ptr<WatchListTableAdapter> adapter(std::vector<QuoteInfoData> forbidden = {}) {
        auto made = std::make_shared<WatchListTableAdapter>(
            WatchListTableAdapter::Sources{SessionLookups::over(cache_), std::move(forbidden), nullptr, {}});
        made->setUp(false);
        return made;
    }

    // Puts the symbol into the cache, where loadRows can find it. With the default quote the
    // symbol has no prices, no date and no remaining side.
    std::shared_ptr<SymbolInfo> addSymbol(std::int64_t tradable, const Quote& quote = Quote()) {
        const SymbolID id(7, tradable);
        auto symbol = test::SymbolBuilder()
                          .id(id)
                          .name("S" + std::to_string(tradable))
                          .tickSize(0.01, 2)
                          .quote(quote)
                          .shared();
        cache_->symbolsDictionary.get()->setValue(symbol, id);
        return symbol;
    }

    // The column is used without a check, so the key must name one that this adapter has; a
    // forbidden column cannot be read this way.
    static Text text(const WatchListTableAdapter& adapter, const char* column, const RowItem& row) {
        return adapter.columnsDictionary.column(column)->stringValue(row);
    }
    // A column gives its number through one of two functions, and the plain one is used when it is
    // set. An empty result means that the cell has no number at all, which is not the same as
    // zero.
    static std::optional<double> value(const WatchListTableAdapter& adapter, const char* column,
                                       const RowItem& row) {
        const auto item = adapter.columnsDictionary.column(column);
        return item->realValue ? item->realValue(row) : item->realValueWithDirection(row).value;
    }

    std::shared_ptr<DataCache> cache_;
};

TEST_F(WatchListTableAdapterTest, ForbiddenColumnsLeaveNoGapButTicksStay) {
    const auto all = adapter();
    const auto noBid = adapter({QuoteInfoData::bid, QuoteInfoData::ticks});
    ASSERT_TRUE(all->columnsDictionary.column("panel.watchlist.Bid"));
    EXPECT_FALSE(noBid->columnsDictionary.column("panel.watchlist.Bid"));
    ASSERT_TRUE(noBid->columnsDictionary.column("panel.watchlist.Ticks"));
    const int bidTag = all->columnsDictionary.column("panel.watchlist.Bid")->tag;
    // These columns come after Bid, so each moves down by one when Bid is left out: a tag of 40
    // would become 39. Had Ticks been left out as well, LPP could have moved by two.
    for (const char* after : {"panel.watchlist.BidSize", "panel.watchlist.Ticks", "panel.watchlist.LPP"}) {
        EXPECT_EQ(noBid->columnsDictionary.column(after)->tag, all->columnsDictionary.column(after)->tag - 1)
            << after;
    }
    // AskVenue stands just ahead of Bid, so its tag stays one below the one Bid had; columns
    // before the missing one are not renumbered.
    EXPECT_EQ(noBid->columnsDictionary.column("panel.watchlist.AskVenue")->tag, bidTag - 1);
    // 58 field columns and two separators; only the exchanges show.
    const auto columns = all->columnsDictionary.orderedColumns();
    EXPECT_EQ(columns.size(), 60u);
    EXPECT_FALSE(all->columnsDictionary.column("common.trading.exchange")->hidden);
    EXPECT_FALSE(all->columnsDictionary.column("common.marketDataExchange")->hidden);
    EXPECT_TRUE(all->columnsDictionary.column("panel.watchlist.Bid")->hidden);
    // These keys have no column item at all, unlike a hidden column, which can still be looked up.
    for (const char* absent : {"panel.detail.Empty", "panel.watchlist.lastUpdateTime", "panel.Level2.etb",
                               "panel.quoteInfo.funding", "panel.quoteInfo.countdown"}) {
        EXPECT_FALSE(all->columnsDictionary.column(absent)) << absent;
    }
}

TEST_F(WatchListTableAdapterTest, RowsForKnownInstrumentsOnly) {
    const auto table = adapter();
    addSymbol(1);
    table->presentedSymbols = std::unordered_set<SymbolID>{SymbolID(7, 1), SymbolID(7, 2)};
    table->loadRows();
    // Symbol 2 is presented but not yet in the cache, so it gets no row, and the load goes on
    // without it.
    EXPECT_EQ(table->arrayRowItems.size(), 1u);
    addSymbol(2);
    // Loading again looks the symbols up anew and replaces the rows: the count is 2, not 1 + 2.
    table->loadRows();
    EXPECT_EQ(table->arrayRowItems.size(), 2u);
    // No set of presented symbols gives no rows; it does not mean every symbol in the cache.
    table->presentedSymbols.reset();
    table->loadRows();
    EXPECT_TRUE(table->arrayRowItems.empty());
}

TEST_F(WatchListTableAdapterTest, RowsOfDelayedInstrumentsAskForTheDelayMark) {
    addSymbol(1);
    addSymbol(2);
    auto sources = WatchListTableAdapter::Sources{SessionLookups::over(cache_), {}, nullptr, {}};
    // A delay of 15 marks the row as delayed, a delay of 0 does not.
    sources.quoteDelay = [](const SymbolID& symbolID) -> std::int64_t {
        return symbolID.tradableID() == 2 ? 15 : 0;
    };
    const auto delayed = std::make_shared<WatchListTableAdapter>(std::move(sources));
    delayed->setUp(false);
    delayed->presentedSymbols = std::unordered_set<SymbolID>{SymbolID(7, 1), SymbolID(7, 2)};
    delayed->loadRows();
    ASSERT_EQ(delayed->arrayRowItems.size(), 2u);
    for (const RowItemPtr& row : delayed->arrayRowItems) {
        // The presented symbols are an unordered set, so each row is judged by its own symbol and
        // not by its position.
        EXPECT_EQ(row->quotesDelayed(), WatchListRowItem::symbolOf(*row)->symbolID().tradableID() == 2);
    }
    // Without the store's answer no row is delayed.
    const auto live = adapter();
    live->presentedSymbols = delayed->presentedSymbols;
    live->loadRows();
    for (const RowItemPtr& row : live->arrayRowItems) {
        EXPECT_FALSE(row->quotesDelayed());
    }
}

TEST_F(WatchListTableAdapterTest, CellsOfMissingDataAndSideNumbers) {
    const auto table = adapter();
    Quote dated;
    dated.lastDate = dateFromMilliseconds(1'700'000'000'000);
    dated.remainingQtySide = MarketOperationType::buy;
    dated.setRealBid(1.25);
    dated.setRealAsk(1.5);
    Quote bare;
    bare.remainingQtySide = MarketOperationType::sell;
    // The rows get the address of the table's columns, so the table has to outlive them.
    const auto datedRow = RowItem::make<WatchListRowItem>(&table->columnsDictionary, addSymbol(1, dated));
    const auto bareRow = RowItem::make<WatchListRowItem>(&table->columnsDictionary, addSymbol(2, bare));
    const auto noneRow = RowItem::make<WatchListRowItem>(&table->columnsDictionary, addSymbol(3));

    // No last date sorts as -1, before every dated row.
    EXPECT_EQ(value(*table, "panel.watchlist.Date", *bareRow), -1.0);
    EXPECT_EQ(value(*table, "panel.watchlist.Date", *datedRow), 1.7e12);
    // -1 is less than 1.7e12, so the undated row is put ahead of the dated one.
    EXPECT_TRUE(WatchListTableAdapter::compareRows(
        *bareRow, *datedRow, *table->columnsDictionary.column("panel.watchlist.Date"), true));
    // A missing expiration is an empty cell, a missing contract size `nothing`.
    EXPECT_EQ(text(*table, "panel.watchlist.ExpirationDate", *bareRow), "");
    EXPECT_EQ(text(*table, "panel.watchlist.ContractSize", *noneRow), table->nothing);
    // Keeps the two checks above apart: if `nothing` were empty, an empty cell and a missing value
    // would look the same.
    EXPECT_NE(table->nothing, "");
    // The remaining side: none, buy, sell as 0, 1, 2.
    EXPECT_EQ(value(*table, "panel.watchlist.remainingQtySide", *noneRow), 0.0);
    EXPECT_EQ(value(*table, "panel.watchlist.remainingQtySide", *datedRow), 1.0);
    EXPECT_EQ(value(*table, "panel.watchlist.remainingQtySide", *bareRow), 2.0);
    // The number 0 is there for sorting; the cell itself shows `nothing`.
    EXPECT_EQ(text(*table, "panel.watchlist.remainingQtySide", *noneRow), table->nothing);
    EXPECT_EQ(text(*table, "panel.watchlist.remainingQtySide", *datedRow),
              localizedName(MarketOperationType::buy));
    // Without a toolbar account the prices are the real ones (plan -1).
    EXPECT_EQ(value(*table, "panel.watchlist.Bid", *datedRow), 1.25);
    EXPECT_EQ(value(*table, "panel.watchlist.Ask", *datedRow), 1.5);
    // A missing bid has no number at all. A bid of 0.0 would be a value and fail this check.
    EXPECT_FALSE(value(*table, "panel.watchlist.Bid", *bareRow));
    // No main user account: no funding, -1.
    EXPECT_EQ(text(*table, "panel.watchlist.currentFundingRate", *datedRow), table->nothing);
    // Here the missing rate does have a number, -1, so value() returns it where the missing bid
    // above returned nothing.
    EXPECT_EQ(value(*table, "panel.watchlist.currentFundingRate", *datedRow), -1.0);
}

TEST_F(WatchListTableAdapterTest, ToolbarAccountsOfOnePlanShowTheSamePrices) {
    // The session's plan store answers the price levels of its symbols.
    const auto box = std::make_shared<SpreadPlanBox>(cache_);
    const auto plans = std::make_shared<SymbolEnvironment>();
    plans->setSpreadLevels(SpreadPlanBox::sourceOver(box));
    // Builds a plan whose default level carries the spread, so plans 7 and 8 differ in nothing but
    // their id and the size of the spread.
    const auto plan = [](std::int64_t id, double spread) {
        auto level = std::make_shared<SpreadLevel>();
        level->planID = id;
        level->spread = spread;
        level->mode = SpreadMode::bidAsk;
        level->measure = SpreadMeasure::currency;
        auto made = std::make_shared<SpreadPlan>();
        made->planID = id;
        made->defaultSpreadLevel = std::move(level);
        return std::shared_ptr<const SpreadPlan>(std::move(made));
    };
    // Inside this lambda `plans` is the cache's dictionary and hides the symbol environment of the
    // same name outside.
    cache_->spreadPlanDictionary.modify([&](auto& plans) {
        plans.insert_or_assign(7, plan(7, 0.5));
        plans.insert_or_assign(8, plan(8, 0.9));
    });
    // Two accounts on plan 7, one on plan 8; account ids unlike plan ids.
    for (const auto& [accountID, planID] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 7}, {2, 7}, {3, 8}}) {
        auto account = std::make_shared<Account>();
        account->accountID = accountID;
        account->spreadPlanID = planID;
        cache_->accountsDictionary.setValue(account, accountID);
    }
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = 42;
    const auto symbol = test::SymbolBuilder()
                            .id(SymbolID(7, 1))
                            .instrument(instrument)
                            .instrumentID(42)
                            .tickSize(0.01, 2)
                            .environment(plans)
                            .shared();
    // The live quote knows its instrument, as the store publishes it.
    auto quote = std::make_shared<Quote>();
    quote->setRealBid(1.2);
    quote->setRealAsk(1.3);
    quote->setSymbol(symbol);
    // The quote is published last, after it has its prices and its symbol, so that whoever reads
    // the live quote finds it complete.
    symbol->liveQuote()->publish(quote);
    cache_->symbolsDictionary.get()->setValue(symbol, SymbolID(7, 1));

    // Read by reference whenever the adapter asks for the toolbar account, so changing this number
    // switches accounts without rebuilding the table or the row. No account has the id -1.
    std::int64_t toolbar = -1;
    auto sources = WatchListTableAdapter::Sources{
        SessionLookups::over(cache_), {}, [&] { return cache_->accountWithID(toolbar); }, {}};
    const auto table = std::make_shared<WatchListTableAdapter>(std::move(sources));
    table->setUp(false);
    const auto row = RowItem::make<WatchListRowItem>(&table->columnsDictionary, symbol);
    const auto prices = [&](std::int64_t account) {
        toolbar = account;
        return std::pair{value(*table, "panel.watchlist.Bid", *row),
                         value(*table, "panel.watchlist.Ask", *row)};
    };
    const auto real = prices(-1);
    EXPECT_EQ(real, (std::pair<std::optional<double>, std::optional<double>>{1.2, 1.3}));
    const auto first = prices(1);
    // Shows that the spread was applied. Without this check, an adapter that kept to the real
    // prices would pass the comparison of accounts 1 and 2.
    EXPECT_NE(first, real);
    EXPECT_EQ(prices(2), first);
    // The same row is read again after accounts of plan 7, so prices kept from that plan would
    // show up here as equal.
    EXPECT_NE(prices(3), first);
    EXPECT_NE(prices(3), real);
}

} // namespace
} // namespace quantelo
