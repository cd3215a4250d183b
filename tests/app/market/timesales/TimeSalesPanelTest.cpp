/*
 * Drives a whole time and sales panel from the outside: quotes and prints are posted straight to
 * its listener methods, and the resulting rows, columns, colours and settings are read back. The
 * fixture builds a small session of two routes, two instruments, three accounts and one workspace,
 * and hands it to each panel through a shared context. New rows wait in the panel until its flush,
 * so the helper that reads rows fires that flush itself and returns them newest first. Work posted
 * to the main queue or to Qt has to be drained before results are checked. Two of the tests also
 * paint the panel and measure the pixels.
 */
#include "market/timesales/TimeSalesTableViewController.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/LiveQuote.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "market/timesales/TimeSalesTableAdapter.h"
#include "messages/QuoteMessages.h"
#include "platform/AppFolders.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/PaintedColours.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PropertyTabViewController.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

namespace quantelo {
namespace {

// Each id serves as routeID, as quoteRouteID and as the key of the route's sources, so the first
// argument of a SymbolID picks both the route and the names its prints can resolve to.
constexpr std::int32_t kCounterpartyRoute = 2;
constexpr std::int32_t kSourceRoute = 1;

// Ignores subscriptions, so a panel sees just the quotes and prints a test posts, in the order it
// posts them.
class NoQuotes : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

class TimeSalesPanelTest : public ::testing::Test {
protected:
    TimeSalesPanelTest() {
        // The theme is set by a free function and not held by the fixture, so every test first
        // puts the light one in force, whatever ran before it.
        test::applyMarketTheme(false);
        // Has to be set before addSymbol runs, which dereferences the dictionary to store the
        // instrument.
        cache_->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        auto sourceRoute = std::make_shared<Route>();
        sourceRoute->routeID = kSourceRoute;
        sourceRoute->quoteRouteID = kSourceRoute;
        auto counterpartyRoute = std::make_shared<Route>();
        counterpartyRoute->routeID = kCounterpartyRoute;
        counterpartyRoute->quoteRouteID = kCounterpartyRoute;
        // Apart from the ids, this is the one field in which the two routes differ. The route test
        // finds the buyer and seller columns on this route and the source column on the other.
        counterpartyRoute->clientShowMode = 1;
        cache_->routesDictionary.set({{kSourceRoute, sourceRoute}, {kCounterpartyRoute, counterpartyRoute}});
        // Keyed by route, then by source id. A print's venue 19 reads GAMMA on the source route;
        // ids 17 and 18 read ALPHA and BETA on the counterparty route, where 19 has no entry.
        cache_->sourceDictionary.set(
            {{kSourceRoute, {{19, SourceInfo(19, "G", "GAMMA")}}},
             {kCounterpartyRoute, {{17, SourceInfo(17, "A", "ALPHA")}, {18, SourceInfo(18, "B", "BETA")}}}});
        eurusd_ = addSymbol(SymbolID(kSourceRoute, 1001), "EUR/USD", sourceRoute);
        es_ = addSymbol(SymbolID(kCounterpartyRoute, 2001), "ES", counterpartyRoute);
        for (const std::int64_t id : {1, 2, 3}) {
            auto account = std::make_shared<Account>();
            account->accountID = id;
            // Accounts 1 and 2 get plan 4 and account 3 gets plan 9, so going from 1 to 2 changes
            // the account but not the plan.
            account->spreadPlanID = id == 3 ? 9 : 4;
            cache_->accountsDictionary.setValue(account, id);
        }
        auto workspaces = std::make_shared<WorkspaceManager>();
        workspaces->workspaces = {std::make_shared<Workspace>()};
        // Every panel starts with account 1 chosen, hence on spread plan 4.
        workspaces->workspaces.front()->toolbarPreferences.widgetAccountID = 1;
        // The fixture keeps the same manager that goes into the context, so a test can edit the
        // toolbar preferences in place and then tell the panel.
        workspaces_ = workspaces;
        context_.lookups = SessionLookups::over(cache_);
        context_.quotes = std::make_shared<NoQuotes>();
        context_.settings = Settings::makeForTesting();
        context_.workspaces = workspaces;
    }

    // Registers the instrument under its id and gives it a first quote of 1.10 / 1.12, so a print
    // posted before any other quote already has a bid and an ask to be compared with.
    std::shared_ptr<SymbolInfo> addSymbol(const SymbolID& id, const std::string& name,
                                          std::shared_ptr<const Route> route) {
        auto instrument = std::make_shared<Instrument>();
        instrument->name = name;
        // The lot and precision values feed the size checks: a print of 250 at a lot size of 100
        // is 2.5 lots, and the lot step precision of 1 is what rows take when the size decimals
        // setting is off.
        auto made = test::SymbolBuilder()
                        .id(id)
                        .instrument(instrument)
                        .name(name)
                        .route(std::move(route))
                        .tickSize(0.01, 2)
                        .lotSize(Decimal(std::int64_t{100}))
                        .lotSizeValue(100)
                        .lotStepPrecision(1)
                        .with([&](SymbolInfo::Fields& fields) {
                            // The panel's title is built from this full name, so EUR/USD appears
                            // there as EUR/USD.SIM.
                            fields.defaultFullSymbolName = name + ".SIM";
                            fields.precisionForMinTickSize = 2;
                        })
                        .shared();
        cache_->symbolsDictionary.get()->setValue(made, id);
        quoteOf(made, 1.10, 1.12);
        return made;
    }

    // The new-panel flag and the instrument are set before the view loads, so loading already
    // finds both. The drain then runs whatever loading has posted, and the caller gets a settled
    // panel that it owns.
    std::unique_ptr<TimeSalesTableViewController> open(const std::shared_ptr<const SymbolInfo>& symbol) {
        auto panel = std::make_unique<TimeSalesTableViewController>(context_);
        panel->isNewController = true;
        panel->setSelectedSymbol(symbol);
        panel->loadViewIfNeeded();
        panel->resize(640, 260);
        drain();
        return panel;
    }

    void drain() {
        // One pass runs the queued main-thread work, then Qt's posted events, then the event loop.
        // Any stage may queue work for another, so the pass is repeated; a chain needing more than
        // three passes would not be finished on return.
        for (int pass = 0; pass < 3; ++pass) {
            main_->drain();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Publishes the quote as the instrument's live one and returns the same object, so quote()
    // hands the panel exactly what was published. It does not call the panel's listener itself.
    static QuoteSnapshot quoteOf(const std::shared_ptr<SymbolInfo>& symbol, double bid, double ask) {
        auto quote = std::make_shared<Quote>(symbol);
        quote->setRealBid(bid);
        quote->setRealAsk(ask);
        quote->bidSize = 500;
        quote->askSize = 300;
        symbol->liveQuote()->publish(quote);
        return quote;
    }

    // A print posted through the listener as the library delivers it.
    void print(TimeSalesTableViewController& panel, const std::shared_ptr<SymbolInfo>& symbol, double price,
               TradeOperation side = TradeOperation::buy, std::optional<std::int16_t> buyer = std::nullopt,
               std::optional<std::int16_t> seller = std::nullopt) {
        Level3QuoteMessage trade;
        trade.symbolId = symbol->symbolID();
        trade.price = price;
        trade.size = 250;
        trade.side = side;
        // Ends in 123 milliseconds, so the time text with milliseconds differs from the one
        // without.
        trade.date = 1'700'000'000'123;
        // Left empty unless the caller passes ids; just the counterparty test does.
        trade.buyerID = buyer;
        trade.sellerID = seller;
        trade.lastVenue = 19;
        // The print goes in with the instrument's current quote, which places it against bid and
        // ask: after a quote of 1.10 / 1.12, a price of 1.13 lies above the ask and 1.09 below the
        // bid.
        panel.newTrade(symbol->quote(), trade);
        drain();
    }
    void quote(TimeSalesTableViewController& panel, const std::shared_ptr<SymbolInfo>& symbol, double bid,
               double ask) {
        // The quote is published before the panel hears of it, so the live quote and the one
        // delivered agree. Whether a row results depends on the columns shown.
        panel.newQuote(quoteOf(symbol, bid, ask), KXSubscriptionType::quoteLevel1);
        drain();
    }

    // Fires the flush by hand, so prints and quotes still waiting enter the table first. Tests
    // also call it for that effect alone and drop the result. The records are copies in table
    // order, newest first, and stay valid when the table is emptied later.
    static std::vector<TimeSales> rows(TimeSalesTableViewController& panel) {
        panel.flushTimerFired();
        std::vector<TimeSales> records;
        for (const auto& row : panel.adapter()->arrayRowItems) {
            records.push_back(*TimeSalesRowItem::timeSalesOf(*row));
        }
        return records;
    }
    // Flushes through rows(), so quotes still waiting are counted too.
    static std::size_t quoteRows(TimeSalesTableViewController& panel) {
        const auto all = rows(panel);
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [](const TimeSales& r) { return r.type == TimeSalesType::quote; }));
    }
    // Columns are found by caption key, the same text the header menu items carry as their data;
    // headerItem relies on that match.
    static std::shared_ptr<ColumnItem> column(TimeSalesTableViewController& panel, TimeSalesInfoData field) {
        return panel.adapter()->columnsDictionary.column(std::string(captionKey(field)));
    }
    // Returns null when the menu has no item for the field, which is how a column that is not
    // available shows up.
    static QAction* headerItem(TimeSalesTableViewController& panel, TimeSalesInfoData field) {
        for (QAction* item : panel.quickTable()->headerMenu()->actions()) {
            if (item->data().toString().toStdString() == captionKey(field)) {
                return item;
            }
        }
        return nullptr;
    }
    // A click on the column's item of the header menu.
    static void toggleFromHeader(TimeSalesTableViewController& panel, TimeSalesInfoData field) {
        QAction* item = headerItem(panel, field);
        // A failed ASSERT leaves just this helper, and the calling test goes on. It also needs a
        // function returning void, which is why the lookup sits in headerItem.
        ASSERT_NE(item, nullptr) << captionKey(field);
        // Triggering flips the item, so a second call for the same field hides the column again.
        item->trigger();
    }
    // Gives null both when no entry has the key and when the entry is of another kind, so
    // ASSERT_TRUE on the result checks presence and kind at once. Empty entries in the list are
    // skipped.
    template <typename Kind>
    static std::shared_ptr<Kind> property(const DynPropertyList& list, const std::string& key) {
        for (const auto& entry : list) {
            if (entry && entry->key == key) {
                return std::dynamic_pointer_cast<Kind>(entry);
            }
        }
        return nullptr;
    }

    // Declared first, so the manual queue is in place before the other members are built and is
    // destroyed after them.
    test::ScopedManualMainQueue main_;
    // Settings the panels store stay in the test's own folder.
    const ScopedDataFolder data_{test::makeTempDir("timesales-panel").string()};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<SymbolInfo> eurusd_;
    std::shared_ptr<SymbolInfo> es_;
    std::shared_ptr<WorkspaceManager> workspaces_;
    PanelContext context_;
};

// Quote rows are made while a column with level 1 prices is shown. The two ways of hiding such a
// column differ: the header menu also removes the quote rows already in the table, the column's
// own setting leaves them.
TEST_F(TimeSalesPanelTest, LevelOneColumnsSwitchQuoteRows) {
    auto panel = open(eurusd_);
    // A new panel: no level 1 column, no quote row.
    for (const auto field : {TimeSalesInfoData::bid, TimeSalesInfoData::ask, TimeSalesInfoData::bidxAsk,
                             TimeSalesInfoData::bidMPID, TimeSalesInfoData::askMPID}) {
        EXPECT_TRUE(column(*panel, field)->hidden) << captionKey(field);
    }
    quote(*panel, eurusd_, 1.10, 1.12);
    EXPECT_EQ(quoteRows(*panel), 0u);

    // The venue of the bid alone makes no quote rows.
    toggleFromHeader(*panel, TimeSalesInfoData::bidMPID);
    EXPECT_FALSE(column(*panel, TimeSalesInfoData::bidMPID)->hidden);
    // The bid really moves here, from 1.10 to 1.11, so the missing row comes from the columns
    // shown and not from an unchanged quote.
    quote(*panel, eurusd_, 1.11, 1.12);
    EXPECT_EQ(quoteRows(*panel), 0u);

    // The bid makes them; hiding it again from the header menu removes them,
    // the trades stay.
    toggleFromHeader(*panel, TimeSalesInfoData::bid);
    quote(*panel, eurusd_, 1.10, 1.12);
    print(*panel, eurusd_, 1.11);
    quote(*panel, eurusd_, 1.11, 1.12);
    // The bid goes from 1.11 to 1.10 and back to 1.11, one row for each quote, with the print
    // between them.
    EXPECT_EQ(quoteRows(*panel), 2u);
    toggleFromHeader(*panel, TimeSalesInfoData::bid);
    // Two quote rows and one print were in the table; the print is what remains.
    auto records = rows(*panel);
    EXPECT_EQ(quoteRows(*panel), 0u);
    EXPECT_EQ(records.size(), 1u);
    // The column of the bid's venue is still shown at this point, and a changed bid again makes no
    // row.
    quote(*panel, eurusd_, 1.09, 1.12);
    EXPECT_EQ(quoteRows(*panel), 0u);

    // Through the column's own setting: quote rows stop, those shown stay.
    toggleFromHeader(*panel, TimeSalesInfoData::ask);
    // One quote with the ask shown gives the single row that the next steps have to keep.
    quote(*panel, eurusd_, 1.10, 1.13);
    EXPECT_EQ(quoteRows(*panel), 1u);
    column(*panel, TimeSalesInfoData::ask)->setShownFromSettings(false);
    // The menu tick follows a change made through the setting, so both ways of switching show the
    // same state.
    EXPECT_FALSE(headerItem(*panel, TimeSalesInfoData::ask)->isChecked());
    // Bid and ask both change, so a count that stays at 1 means no row was added and the earlier
    // one was not removed.
    quote(*panel, eurusd_, 1.11, 1.14);
    EXPECT_EQ(quoteRows(*panel), 1u);
    column(*panel, TimeSalesInfoData::bidxAsk)->setShownFromSettings(true);
    quote(*panel, eurusd_, 1.12, 1.15);
    // The row kept from before plus the new one: showing the combined column is enough to start
    // quote rows again, with bid and ask both hidden.
    EXPECT_EQ(quoteRows(*panel), 2u);
}

// The instrument's route decides which columns exist at all: source on one route, buyer and seller
// on the other. Selecting another instrument swaps them and drops both the rows shown and those
// still waiting.
TEST_F(TimeSalesPanelTest, TheRouteDecidesCounterpartiesAndAnInstrumentChangeStartsAFreshTape) {
    auto panel = open(eurusd_);
    EXPECT_EQ(panel->name(), QStringLiteral("Time & Sales EUR/USD.SIM"));
    EXPECT_TRUE(column(*panel, TimeSalesInfoData::source)->available);
    EXPECT_FALSE(column(*panel, TimeSalesInfoData::buyer)->available);
    EXPECT_TRUE(column(*panel, TimeSalesInfoData::buyer)->hidden);
    // An unavailable column is more than hidden: it has no menu item, so it cannot be switched on.
    // The level 1 columns of a new panel are hidden too, but can be toggled.
    EXPECT_EQ(headerItem(*panel, TimeSalesInfoData::buyer), nullptr);
    print(*panel, eurusd_, 1.11);
    ASSERT_EQ(rows(*panel).size(), 1u);
    EXPECT_EQ(rows(*panel).front().source, "GAMMA");
    // A print of another instrument than the panel's makes no row.
    print(*panel, es_, 1.11);
    EXPECT_EQ(rows(*panel).size(), 1u);

    // Another instrument, on a route that reports counterparties: a print
    // waiting for the flush goes with the old tape.
    print(*panel, eurusd_, 1.12);
    // No rows() call stands between the last print and this selection, since it would flush the
    // print and leave nothing waiting.
    panel->instrumentView->selectSymbol(es_->symbolID());
    EXPECT_EQ(panel->name(), QStringLiteral("Time & Sales ES.SIM"));
    // rows() flushes before it reads, so an empty result also proves that the waiting print was
    // dropped and not merely delayed.
    EXPECT_TRUE(rows(*panel).empty());
    EXPECT_FALSE(column(*panel, TimeSalesInfoData::source)->available);
    EXPECT_TRUE(column(*panel, TimeSalesInfoData::source)->hidden);
    // Nobody toggled these two columns; they appear because the new route makes them available.
    EXPECT_FALSE(column(*panel, TimeSalesInfoData::buyer)->hidden);
    EXPECT_FALSE(column(*panel, TimeSalesInfoData::seller)->hidden);
    // Buyer 17 and seller 18 are looked up among the sources of the instrument's route and come
    // out as ALPHA and BETA.
    print(*panel, es_, 1.11, TradeOperation::sell, 17, 18);
    const auto records = rows(*panel);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().buyer, "ALPHA");
    EXPECT_EQ(records.front().seller, "BETA");
}

// Rows survive a change of account as long as the spread plan stays the same. The plans run from 4
// to 4, which keeps the rows, then from 4 to 9 and from 9 to none, which both empty the table.
TEST_F(TimeSalesPanelTest, OnlyAnotherSpreadPlanEmptiesTheTable) {
    auto panel = open(eurusd_);
    print(*panel, eurusd_, 1.11);
    ASSERT_EQ(rows(*panel).size(), 1u);
    // A reference into the workspace the panel's context holds, so the panel finds the new account
    // when accountLinkChanged runs.
    ToolbarPreferences& toolbar = workspaces_->workspaces.front()->toolbarPreferences;
    struct Case {
        std::int64_t account;
        // Used as a flag: 0 expects an empty table, any other value expects the row count to be
        // what it was before the change.
        std::size_t rowsAfter;
    };
    // Account 2 shares account 1's plan; account 3 has another; none empties too.
    for (const Case c : {Case{2, 1}, Case{3, 0}, Case{-1, 0}}) {
        // A fresh print on each pass gives the table a row to lose; without it, the case after an
        // emptied table would pass whatever the panel did.
        print(*panel, eurusd_, 1.11);
        rows(*panel);
        const std::size_t before = rows(*panel).size();
        toolbar.widgetAccountID = c.account;
        panel->accountLinkChanged();
        EXPECT_EQ(rows(*panel).size(), c.rowsAfter == 0 ? 0u : before) << c.account;
    }
    // No widget choice: the main account the widget shows stands in.
    cache_->setMainUsersAccount(*cache_->accountsDictionary.valueForKey(1));
    // The widget's account is still -1 from the last case, so the main account, number 1, supplies
    // the plan. The table was already empty, and the one row counted below is the print that
    // follows.
    panel->accountLinkChanged();
    print(*panel, eurusd_, 1.11);
    EXPECT_EQ(rows(*panel).size(), 1u);
}

// Colours are worked out when a cell is asked for them, from the row's class, the column and the
// current theme, so rows already in the table follow later colour and theme changes.
TEST_F(TimeSalesPanelTest, CellsTakeTheirClassColoursInTheThemeInForce) {
    auto panel = open(eurusd_);
    toggleFromHeader(*panel, TimeSalesInfoData::bid);
    toggleFromHeader(*panel, TimeSalesInfoData::ask);
    quote(*panel, eurusd_, 1.10, 1.12);
    quote(*panel, eurusd_, 1.11, 1.12);
    print(*panel, eurusd_, 1.12, TradeOperation::buy);
    rows(*panel);
    const auto& all = panel->adapter()->arrayRowItems;
    // Newest first: the print at index 0, the quote whose bid rose from 1.10 to 1.11 at 1, the
    // first quote at 2.
    ASSERT_EQ(all.size(), 3u);
    RowItem& trade = *all[0];
    RowItem& risen = *all[1];
    // The print at 1.12 is at the ask, so this colour applies to it. It is changed after the row
    // was made and must still be found below.
    panel->atAskTextColor.light = QColor(1, 2, 3);
    panel->atAskTextColor.dark = QColor(4, 5, 6);
    const auto colours = [&](RowItem& row, TimeSalesInfoData field) {
        // The pair holds the text colour first and the background second.
        return panel->quickTableCellColors(*panel->quickTable(), *column(*panel, field), row);
    };
    EXPECT_EQ(colours(trade, TimeSalesInfoData::price).first, QColor(1, 2, 3));
    EXPECT_EQ(colours(trade, TimeSalesInfoData::price).second, QColor(Qt::white));
    // Only the bid moved: its cell has the up tick colours, the others the quotes'.
    EXPECT_EQ(colours(risen, TimeSalesInfoData::bid).second, panel->upTickBackgroundColor.currentColor());
    EXPECT_EQ(colours(risen, TimeSalesInfoData::ask).second, panel->quotesBackgroundColor.currentColor());
    EXPECT_EQ(colours(risen, TimeSalesInfoData::time).second, panel->quotesBackgroundColor.currentColor());

    test::applyMarketTheme(true);
    // The same row gives the dark colour without being rebuilt.
    EXPECT_EQ(colours(trade, TimeSalesInfoData::price).first, QColor(4, 5, 6));
    test::applyMarketTheme(false);
}

// Every class of row stays readable after a live switch of the theme, and
// its background is the new theme's: coloured rows reach 3:1 between their
// text and their background, measured on the painted trade rows and on the
// colours of the quote cells; the plain classes sit on a light background in
// the light theme and a dark one in the dark theme.
TEST_F(TimeSalesPanelTest, EveryClassOfRowStaysReadableAfterALiveSwitchOfTheTheme) {
    constexpr double kColouredTextRatio = 3.0;
    for (const bool dark : {false, true}) {
        const std::string theme = dark ? "dark" : "light";
        SCOPED_TRACE(theme);
        // The panel is opened and filled in the opposite theme, so the switch further down meets
        // rows that already exist; the dark pass starts in light.
        test::applyMarketTheme(!dark);
        auto panel = open(eurusd_);
        panel->resize(900, 300);
        panel->show();
        drain();
        toggleFromHeader(*panel, TimeSalesInfoData::bid);
        toggleFromHeader(*panel, TimeSalesInfoData::ask);
        // Oldest first; the table shows the newest on top.
        quote(*panel, eurusd_, 1.10, 1.12);
        print(*panel, eurusd_, 1.09, TradeOperation::sell); // below bid
        print(*panel, eurusd_, 1.10, TradeOperation::sell); // at bid
        print(*panel, eurusd_, 1.11, TradeOperation::buy);  // between spread
        print(*panel, eurusd_, 1.12, TradeOperation::buy);  // at ask
        print(*panel, eurusd_, 1.13, TradeOperation::buy);  // above ask
        // One quote that ticks both ways: the bid goes from 1.10 to 1.11 and the ask from 1.12 to
        // 1.11, so a single row has an up cell and a down cell.
        quote(*panel, eurusd_, 1.11, 1.11);                 // bid up, ask down
        rows(*panel);
        drain();

        test::applyMarketTheme(dark);
        // Sent after the new theme is in force, so views that react to it read the new colours;
        // the drain lets that happen before the picture is taken.
        announceColorThemeChange();
        drain();
        const QImage picture = panel->grab().toImage();
        picture.save(QString::fromStdString(
            (test::artefactFolder("market") / ("timesales-classes-live-" + theme + ".png")).string()));

        QuickTable& table = *panel->quickTable();
        const QPoint origin = table.mapTo(panel.get(), QPoint(0, 0));
        // The picture is of the whole panel, so the table's origin is added to the row's position.
        // The area leaves out 2 pixels on the left, 18 on the right and one at the top and bottom,
        // which keeps neighbouring rows out of the sample.
        const auto rowArea = [&](int index) {
            const int top = origin.y() + static_cast<int>(table.rowsRect().top() + index * table.rowHeight());
            return QRect(origin.x() + 2, top + 1, static_cast<int>(table.rowsRect().width()) - 20,
                         static_cast<int>(table.rowHeight()) - 2);
        };
        const auto& all = panel->adapter()->arrayRowItems;
        // Two quotes and five prints. Newest first, the last quote is index 0, the prints run from
        // above ask at 1 to below bid at 5, and the first quote is 6.
        ASSERT_EQ(all.size(), 7U);
        const auto colours = [&](int index, TimeSalesInfoData field) {
            const auto cell = panel->quickTableCellColors(table, *column(*panel, field), *all[index]);
            // A cell without a colour of its own gives an invalid QColor, which equals no painted
            // background, so the comparison below fails instead of reading an empty optional.
            return std::pair{cell.first.value_or(QColor()), cell.second.value_or(QColor())};
        };
        const auto plainBackground = [&](const QColor& background) {
            const double luminance = test::relativeLuminance(background.rgb());
            return dark ? luminance < 0.2 : luminance > 0.5;
        };
        struct TradeRow {
            const char* what;
            int index;
            // Whether the background must follow the theme's lightness. Above ask is the one class
            // exempt here; the contrast check applies to all five.
            bool plain;
        };
        for (const TradeRow& row : {TradeRow{"above ask", 1, false}, TradeRow{"at ask", 2, true},
                                    TradeRow{"between spread", 3, true}, TradeRow{"at bid", 4, true},
                                    TradeRow{"below bid", 5, true}}) {
            const test::PaintedColours painted = test::paintedColours(picture, rowArea(row.index));
            EXPECT_GE(painted.ratio(), kColouredTextRatio)
                << row.what << ": ink " << QColor(painted.text).name().toStdString() << " on "
                << QColor(painted.background).name().toStdString();
            const auto [text, background] = colours(row.index, TimeSalesInfoData::price);
            // Ties the pixels to the colours the panel reports, so a row still painted in the
            // former theme is caught even if it is readable.
            EXPECT_EQ(QColor(painted.background), background) << row.what;
            if (row.plain) {
                EXPECT_TRUE(plainBackground(background))
                    << row.what << " on " << background.name().toStdString();
            }
        }
        // The newest quote: its bid rose, its ask fell; the other cells are the quotes'.
        for (const auto& [what, field] :
             {std::pair{"up tick", TimeSalesInfoData::bid}, std::pair{"down tick", TimeSalesInfoData::ask},
              std::pair{"quotes", TimeSalesInfoData::time}}) {
            // This row mixes three classes of cell, so a single pair of painted colours could not
            // describe it; each cell is asked for its colours instead.
            const auto [text, background] = colours(0, field);
            EXPECT_GE(test::contrastRatio(text.rgb(), background.rgb()), kColouredTextRatio)
                << what << ": " << text.name().toStdString() << " on " << background.name().toStdString();
        }
        EXPECT_TRUE(plainBackground(colours(0, TimeSalesInfoData::time).second));
    }
    test::applyMarketTheme(false);
}

// Changing the time format or the size unit empties the table, so rows in the old and the new form
// never stand together. The other settings are checked on the newest row or on the panel's own
// state.
TEST_F(TimeSalesPanelTest, SettingsChangeTheTapeFromTheNextRowOn) {
    auto panel = open(eurusd_);
    print(*panel, eurusd_, 1.11);
    const DynPropertyList list = panel->getProperties();

    // Milliseconds: the table empties, new rows show them.
    const auto timeFormat = property<PopUpDynProperty>(list, "panel.time&sales.TimeFormat");
    ASSERT_TRUE(timeFormat);
    EXPECT_EQ(timeFormat->priority, 900);
    EXPECT_EQ(timeFormat->groupID, EPropertyGroupID::view);
    ASSERT_TRUE(timeFormat->setValue(1));
    // The print made before the change was never flushed by the test, so this also covers a row
    // that may still be waiting.
    EXPECT_TRUE(rows(*panel).empty());
    print(*panel, eurusd_, 1.11);
    EXPECT_EQ(rows(*panel).front().time,
              TimeSalesFeed::timeText(dateFromMilliseconds(1'700'000'000'123), "HH:mm:ss:ms"));
    // Guards the check above: if the pattern with milliseconds gave the same text as the plain
    // one, equality would prove nothing.
    EXPECT_NE(rows(*panel).front().time,
              TimeSalesFeed::timeText(dateFromMilliseconds(1'700'000'000'123), "HH:mm:ss"));

    // The size unit, whatever the choice: emptied, new rows in the unit.
    const auto sizeIn = property<PopUpDynProperty>(list, "panel.TimeSales.sizeIn");
    ASSERT_TRUE(sizeIn);
    // Choice 2 gives rows that are not in lots, choice 1 rows in lots. The lots left in force at
    // the end are needed by the size text checked further down.
    ASSERT_TRUE(sizeIn->setValue(2));
    EXPECT_TRUE(rows(*panel).empty());
    print(*panel, eurusd_, 1.11);
    EXPECT_FALSE(rows(*panel).front().showInLots);
    ASSERT_TRUE(sizeIn->setValue(1));
    EXPECT_TRUE(rows(*panel).empty());
    print(*panel, eurusd_, 1.11);
    EXPECT_TRUE(rows(*panel).front().showInLots);

    // Size decimals: off takes the lot step's precision, on with 3 three.
    const auto decimals = property<BoolStripeDynProperty>(list, "property.RoundedLotsPrecision");
    ASSERT_TRUE(decimals);
    ASSERT_TRUE(decimals->setValue(true, 3));
    print(*panel, eurusd_, 1.11);
    EXPECT_EQ(rows(*panel).front().sizePrecision, 3);
    // A size of 250 at 100 per lot is 2.5 lots, written with three decimals.
    EXPECT_EQ(TimeSalesTableAdapter::sizeText(rows(*panel).front()), "2.500");
    ASSERT_TRUE(decimals->setValue(false, 3));
    // With the setting off the 3 passed along is ignored: the feed holds 0, and the row then takes
    // the instrument's lot step precision, 1.
    EXPECT_EQ(panel->feed().sizePrecision, 0);
    print(*panel, eurusd_, 1.11);
    EXPECT_EQ(rows(*panel).front().sizePrecision, 1);

    // The counterparty option only where the route reports counterparties;
    // a value set for one instrument stays in force for the next.
    EXPECT_FALSE(
        property<BoolDynProperty>(list, "panel.TimeSales.ShowOnlyTradesWithDifferentCounterparties"));
    panel->instrumentView->selectSymbol(es_->symbolID());
    // The list is fetched again because its entries depend on the route of the selected
    // instrument.
    const auto counterparties = property<BoolDynProperty>(
        panel->getProperties(), "panel.TimeSales.ShowOnlyTradesWithDifferentCounterparties");
    ASSERT_TRUE(counterparties);
    EXPECT_EQ(counterparties->priority, 800);
    counterparties->setValue(true);
    panel->instrumentView->selectSymbol(eurusd_->symbolID());
    EXPECT_FALSE(property<BoolDynProperty>(panel->getProperties(),
                                           "panel.TimeSales.ShowOnlyTradesWithDifferentCounterparties"));
    EXPECT_TRUE(panel->feed().shouldCheckCounterparties);

    // The aggregate setting ticks the menu item; a cleared colour keeps its field.
    property<BoolDynProperty>(list, "panel.time&sales.Aggregate")->setValue(true);
    EXPECT_TRUE(panel->aggregateItem->isChecked());
    // The list was fetched before the two instrument changes, and its entries still act on the
    // panel.
    const auto atAsk = property<ColorDoubleDynProperty>(list, "panel.TimeSales.AtAsk");
    ASSERT_TRUE(atAsk);
    const QColor before = panel->atAskTextColor.light;
    atAsk->setValue1(std::nullopt);
    EXPECT_EQ(panel->atAskTextColor.light, before);
    // The first value of the property drives the light theme's colour.
    atAsk->setValue1(KXColor(QColor(10, 20, 30)));
    EXPECT_EQ(panel->atAskTextColor.light, QColor(10, 20, 30));
    // The defaults are the panel's current values.
    EXPECT_EQ(property<PopUpDynProperty>(panel->getDefaultProperties(), "panel.TimeSales.sizeIn")->value(),
              1);
}

// Pictures of the tape (trade rows of every class, quote rows ticking) and of
// the settings window, in both themes.
TEST_F(TimeSalesPanelTest, PicturesOfTheTapeAndItsSettings) {
    const std::filesystem::path folder = test::artefactFolder("market");
    // Needed before the settings window opens, as its tabs are filled by the installed maker.
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    for (const bool dark : {false, true}) {
        test::applyMarketTheme(dark);
        auto panel = open(eurusd_);
        // Shown first: the first appearance applies the stored settings.
        panel->resize(900, 300);
        panel->show();
        drain();
        toggleFromHeader(*panel, TimeSalesInfoData::bid);
        toggleFromHeader(*panel, TimeSalesInfoData::ask);
        toggleFromHeader(*panel, TimeSalesInfoData::bidxAsk);
        quote(*panel, eurusd_, 1.10, 1.12);
        print(*panel, eurusd_, 1.12, TradeOperation::buy);
        print(*panel, eurusd_, 1.10, TradeOperation::sell);
        print(*panel, eurusd_, 1.11, TradeOperation::buy);
        quote(*panel, eurusd_, 1.11, 1.13);
        // Measured against the quote of 1.11 / 1.13, this buy lies above the ask and the next sell
        // below the bid. The closing quote then takes index 0, which puts the sell at 1 and the
        // buy at 2.
        print(*panel, eurusd_, 1.14, TradeOperation::buy);
        print(*panel, eurusd_, 1.09, TradeOperation::sell);
        quote(*panel, eurusd_, 1.10, 1.12);
        rows(*panel);
        drain();
        const QImage picture = panel->grab().toImage();
        const std::string theme = dark ? "dark" : "light";
        EXPECT_TRUE(
            picture.save(QString::fromStdString((folder / ("timesales-tape-" + theme + ".png")).string())));
        // Under the newest row (a quote that fell) a sell below the bid and a
        // buy above the ask show their class backgrounds.
        QuickTable& table = *panel->quickTable();
        const QPoint origin = table.mapTo(panel.get(), QPoint(0, 0));
        const auto rowArea = [&](int index) {
            const int top = origin.y() + static_cast<int>(table.rowsRect().top() + index * table.rowHeight());
            return QRect(origin.x() + 2, top + 1, static_cast<int>(table.rowsRect().width()) - 20,
                         static_cast<int>(table.rowHeight()) - 2);
        };
        EXPECT_EQ(QColor(test::paintedColours(picture, rowArea(1)).background),
                  panel->belowBidBackgroundColor.currentColor())
            << theme;
        EXPECT_EQ(QColor(test::paintedColours(picture, rowArea(2)).background),
                  panel->aboveAskBackgroundColor.currentColor())
            << theme;

        PropertiesViewController* window = panel->showSettingsAction(nullptr);
        // Stops the test here, since everything below uses the window.
        ASSERT_NE(window, nullptr);
        window->resize(560, 620);
        for (const auto& [group, name] :
             {std::pair{EPropertyGroupID::view, "view"}, std::pair{EPropertyGroupID::colors, "colours"}}) {
            ASSERT_TRUE(window->selectTab(group)) << name;
            // Lets the selected page be built and laid out before it is grabbed.
            drain();
            EXPECT_TRUE(window->grab().save(QString::fromStdString(
                (folder / ("timesales-settings-" + std::string(name) + "-" + theme + ".png")).string())));
        }
        // Closed and drained while the panel still exists, because the panel is destroyed at the
        // end of each pass.
        window->close();
        drain();
    }
    // Replaces the maker with an empty one, so the one installed above does not outlast this test.
    installPropertyTabPageMaker({});
    test::applyMarketTheme(false);
}

} // namespace
} // namespace quantelo
