// The filled orders table and panel: the columns by the branding and
// settings and their value rules, the totals in one asset with cross
// rates, and the live trades that go on top or leave with their order.

#include "../EventLogTestSupport.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/Trade.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/FilledOrdersTableAdapter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace quantelo {
namespace {

using Method = TotalDecimalColumnItem::CalculationMethod;

// Checks the filled orders table at two levels: the adapter alone, for columns, cell texts and
// totals, and the whole panel, fed by store notifications. The builders make assets, accounts and
// trades linked by shared pointers, so a trade leads through its account to the asset its money is
// in. Rows are made against the columns of an adapter that was set up from a context. Panel tests
// post a notification, let the queues run empty and then read the rows, in that order.
std::shared_ptr<AssetType> filledAsset(std::int64_t id, std::string name, double minChange = 0.01) {
    auto asset = std::make_shared<AssetType>(std::move(name));
    asset->assetID = id;
    asset->minChange = minChange;
    asset->setType(KXAssetType{});
    return asset;
}

// One AssetAccount serves both as the entry in the asset map, under the asset's id, and as the
// current asset. The asset must not be null, as its id is read.
std::shared_ptr<const Account> filledAccount(std::int64_t id, const std::shared_ptr<const AssetType>& asset) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "A-" + std::to_string(id);
    auto current = std::make_shared<AssetAccount>();
    current->assetID = asset->assetID;
    current->assetType = asset;
    account->assetAccounts = {{asset->assetID, current}};
    account->currentAsset = current;
    return account;
}

// A null account is allowed and gives account id 0, which the totals test uses for a row without
// an account. Order id 100 and the present moment are defaults that the panel tests overwrite.
// Rebates, leverage and the profit figures stay unset, so a test sets those it measures.
std::shared_ptr<Trade> filledTrade(const std::shared_ptr<const Account>& account, double commission,
                                   MarketOperationType side = MarketOperationType::buy, double amount = 1) {
    auto trade = std::make_shared<Trade>();
    trade->account = account;
    trade->accountID = account ? account->accountID : 0;
    trade->setSymbol(test::SymbolBuilder().id(SymbolID(3, 10)).name("EUR/USD").tickSize(0.0001, 4).shared());
    trade->commission = commission;
    trade->operationType = side;
    trade->setAmount(Decimal::fromDouble(amount));
    trade->orderID = 100;
    trade->createdDate = dateNow();
    return trade;
}

// Separators are listed too, so their shared identifier appears once for each of them. With
// hiddenOnly the list keeps just the columns marked hidden.
std::vector<std::string> filledColumns(const FilledOrdersTableAdapter& adapter, bool hiddenOnly = false) {
    std::vector<std::string> identifiers;
    for (const auto& column : adapter.columnsDictionary.orderedColumns()) {
        if (!hiddenOnly || column->hidden) {
            identifiers.push_back(column->identifier);
        }
    }
    return identifiers;
}

// The context is taken by value and moved in, so a test keeps its own copy and makes a new adapter
// for each set of rules.
std::shared_ptr<FilledOrdersTableAdapter> filledAdapter(TradingTableContext context) {
    auto adapter = std::make_shared<FilledOrdersTableAdapter>(std::move(context));
    adapter->setUp(false);
    return adapter;
}

class FilledOrdersTableTest : public ::testing::Test {
protected:
    test::EventLogWorld world;
};

TEST_F(FilledOrdersTableTest, TheBrandingAndSettingsChooseTheColumnsAndTheirRules) {
    const auto all = filledColumns(*filledAdapter({}));
    // The separators share one identifier and are counted apart: 23 columns and 3 separators make
    // 26 entries.
    EXPECT_EQ(std::count(all.begin(), all.end(), "SEPARATOR_ITEM_IDENTIFIER"), 3);
    // 24 columns less the product type one, which needs its setting.
    EXPECT_EQ(all.size(), 23u + 3u);
    TradingTableContext forbidding;
    forbidding.forbiddenFilledOrdersColumns = {FilledOrdersInfoData::account, FilledOrdersInfoData::rebates};
    // The expected list is the full one with two identifiers struck out, so the comparison also
    // shows that the other columns keep their order.
    std::vector<std::string> expected;
    for (const auto& identifier : all) {
        if (identifier != "panel.NewTrades.Account" && identifier != "panel.NewTrades.Rebates") {
            expected.push_back(identifier);
        }
    }
    const auto forbidden = filledAdapter(forbidding);
    EXPECT_EQ(filledColumns(*forbidden), expected);
    // The tags close up over the columns left out.
    const auto ordered = forbidden->columnsDictionary.orderedColumns();
    for (std::size_t index = 0; index < ordered.size(); ++index) {
        EXPECT_EQ(ordered[index]->tag, static_cast<int>(index));
    }
    TradingTableContext external;
    // Not every forbidden entry removes a column: with this one the list stays equal to the full
    // one.
    external.forbiddenFilledOrdersColumns = {FilledOrdersInfoData::extOrderID};
    EXPECT_EQ(filledColumns(*filledAdapter(external)), all);
    TradingTableContext products;
    products.allowProductTypeControl = true;
    const auto withProducts = filledAdapter(products);
    // With its setting on, the product type column is there but hidden, so it turns up among the
    // columns hidden by default.
    EXPECT_EQ(filledColumns(*withProducts, true),
              (std::vector<std::string>{"panel.NewTrades.Login", "panel.NewTrades.productType",
                                        "panel.NewTrades.Bought", "panel.NewTrades.Sold",
                                        "panel.NewTrades.PurchasePrice", "panel.NewTrades.Rebates",
                                        "panel.NewTrades.overview"}));
    // Exchange and leverage are the only columns aligned left. A column without an alignment of
    // its own counts as not left, since value_or gives an empty set of flags.
    for (const auto& column : withProducts->columnsDictionary.orderedColumns()) {
        const bool left = column->identifier == "common.trading.exchange" ||
                          column->identifier == "panel.NewTrades.leverage";
        if (column->identifier != "SEPARATOR_ITEM_IDENTIFIER") {
            EXPECT_EQ(column->alignment.value_or(Qt::Alignment()).testFlag(Qt::AlignLeft), left)
                << column->identifier;
        }
    }

    // Leverage, strike and the rounding of the money texts.
    const auto adapter = filledAdapter({});
    // A least change of 0.05 makes the rounding visible: the net 1.23 is shown as 1.25, the
    // nearest step. The gross 1.29 stays 1.29, where the same rounding would give 1.30, so the two
    // columns follow different rules.
    const auto nickel = filledAsset(1, "USD", 0.05);
    auto trade = filledTrade(filledAccount(1001, nickel), 0);
    trade->leverageShort = 10;
    trade->netPnL = 1.23;
    trade->grossPnL = 1.29;
    auto plain = filledTrade(filledAccount(1001, nickel), 0);
    // Makes a fresh row for each lookup and returns both sides of a cell: its text, empty if it
    // has none, and its number. The identifier must be one of the adapter's columns, because the
    // column is dereferenced.
    const auto cell = [&](const std::shared_ptr<const Trade>& shown, const char* identifier) {
        auto row = RowItem::make<FilledOrdersRowItem>(&adapter->columnsDictionary, shown);
        const auto column = adapter->columnsDictionary.column(identifier);
        CellItem* item = row->cellFor(*column);
        return std::make_pair(item->stringValue().value_or(""), item->realValue());
    };
    EXPECT_EQ(cell(trade, "panel.NewTrades.leverage"),
              std::make_pair(std::string("10"), std::optional<double>(10)));
    EXPECT_EQ(cell(plain, "panel.NewTrades.leverage").first, localized("nothing"));
    // A trade without leverage still has a number behind its text: the cell reads as the localized
    // nothing and its value is -1.
    EXPECT_EQ(cell(plain, "panel.NewTrades.leverage").second, -1);
    EXPECT_EQ(cell(trade, "panel.NewTrades.StrikePrice").first, "");
    EXPECT_EQ(cell(trade, "panel.NewTrades.Net_PL").first, "1.25 USD");
    EXPECT_EQ(cell(trade, "panel.NewTrades.RealizedProfitLoss").first, "1.29 USD");
}

TEST_F(FilledOrdersTableTest, TotalsAreInOneAssetWithTheOthersConverted) {
    const auto usd = filledAsset(1, "USD");
    const auto eur = filledAsset(2, "EUR");
    // The account's rules name the server currency as text, so the asset is registered in the
    // cache under that same name.
    world.cache->assetTypeByNameDictionary.setValue(eur, "EUR");
    // The builder returns a pointer to const, so the account is copied before its rules are
    // changed.
    auto main = std::make_shared<Account>(*filledAccount(1001, usd));
    main->rules.serverCurrency = "EUR";
    world.cache->setMainUsersAccount(main);
    TradingTableContext context;
    context.dataCache = [cache = world.cache] { return cache; };
    // USD to EUR is the only pair with a rate; any other gives not a number, even EUR to EUR.
    // Money already in the target asset therefore has to be added without asking for a rate, or
    // the mixed totals below would not be numbers.
    context.crossRate = [](const std::string& from, const std::string& to) {
        return from == "USD" && to == "EUR" ? 0.5 : std::nan("");
    };
    const auto adapter = filledAdapter(context);
    // The cast gives access to calculationMethod. A method set here stays in the adapter until it
    // is set again, which is why the commission column goes back to sum after its loops.
    const auto column = [&](const char* identifier) {
        return dynamic_cast<TotalDecimalColumnItem*>(adapter->columnsDictionary.column(identifier).get());
    };
    // Makes a row for each trade, a total row from the first of them, and returns a copy of the
    // total's trade, as the row itself ends with the call. The list must hold at least one trade,
    // since the first row is read.
    const auto totalsOf = [&](const std::vector<std::shared_ptr<Trade>>& trades) {
        std::vector<RowItemPtr> rows;
        for (const auto& trade : trades) {
            rows.push_back(RowItem::make<FilledOrdersRowItem>(&adapter->columnsDictionary, trade));
        }
        const RowItemPtr total = adapter->makeTotalRow(rows.front());
        adapter->calculateTotals(rows, *total);
        return *dynamic_cast<FilledOrdersRowItem&>(*total).totalTrade;
    };
    const auto usdAccount = filledAccount(1001, usd);
    const std::vector<std::shared_ptr<Trade>> three{filledTrade(usdAccount, 1), filledTrade(usdAccount, 2),
                                                    filledTrade(usdAccount, 3)};
    struct Case {
        Method method;
        double commission;
    };
    // Commissions of 1, 2 and 3 give a different figure for each method: sum 6, average 2, count
    // 3. All three trades are in USD, so nothing is converted although the server currency is EUR;
    // at the rate the sum would be 3.
    for (const Case& c : {Case{Method::sum, 6}, Case{Method::average, 2}, Case{Method::count, 3}}) {
        column("panel.NewTrades.Commission")->calculationMethod = c.method;
        EXPECT_EQ(totalsOf(three).commission, c.commission);
    }
    column("panel.NewTrades.Commission")->calculationMethod = Method::sum;

    // Two assets: the server currency's; the other's money and rebates at the rate.
    auto inUsd = filledTrade(usdAccount, 4);
    inUsd->rebates = 2;
    auto inEur = filledTrade(filledAccount(1002, eur), 1);
    inEur->rebates = 1;
    // 4 USD at 0.5 is 2 EUR, and 1 EUR more makes 3; rebates of 2 USD become 1 and with the other
    // 1 make 2. The first row is in USD and the total in EUR, so the first row does not decide the
    // asset.
    const Trade mixed = totalsOf({inUsd, inEur});
    EXPECT_EQ(mixed.commission, 3);
    EXPECT_EQ(mixed.rebates, 2);
    EXPECT_EQ(mixed.account->currentAsset->assetType, eur);
    EXPECT_EQ(usdAccount->currentAsset->assetType, usd) << "the real account stays as it was";
    // Across assets the average counts every row and the absolute sum takes
    // the converted figures: -4 USD is -2 EUR beside 1 EUR.
    auto lossInUsd = filledTrade(usdAccount, -4);
    // With -2 and 1 the average is -1 / 2 = -0.5 and the absolute sum is 2 + 1 = 3. Taking the
    // absolute value of the total instead would give 1.
    for (const auto& [method, commission] : std::vector<std::pair<Method, double>>{
             {Method::average, -0.5}, {Method::absoluteSum, 3}, {Method::count, 2}}) {
        column("panel.NewTrades.Commission")->calculationMethod = method;
        EXPECT_EQ(totalsOf({lossInUsd, inEur}).commission, commission);
    }
    column("panel.NewTrades.Commission")->calculationMethod = Method::sum;

    // Quantities: signed for a sum, unsigned otherwise.
    const std::vector<std::shared_ptr<Trade>> sides{filledTrade(usdAccount, 0, MarketOperationType::buy, 5),
                                                    filledTrade(usdAccount, 0, MarketOperationType::sell, 2)};
    // Buying 5 and selling 2 sums to 5 - 2 = 3. Without the sign the absolute sum is 5 + 2 = 7 and
    // the average 7 / 2 = 3.5.
    for (const auto& [method, amount] : std::vector<std::pair<Method, double>>{
             {Method::sum, 3}, {Method::absoluteSum, 7}, {Method::average, 3.5}}) {
        column("panel.NewTrades.Amount")->calculationMethod = method;
        EXPECT_EQ(totalsOf(sides).amountDouble(), amount);
    }

    // An absent gross figure is not counted; a row without an account is skipped.
    auto ten = filledTrade(usdAccount, 0);
    ten->grossPnL = 10;
    auto minusFour = filledTrade(usdAccount, 0);
    minusFour->grossPnL = -4;
    auto absent = filledTrade(usdAccount, 0);
    auto orphan = filledTrade(nullptr, 9);
    orphan->grossPnL = 100;
    // The average is (10 - 4) / 2 = 3. Counting the absent figure as zero would give 6 / 3 = 2,
    // and the orphan's 100 would lift it far higher. The commission is still summed, so its 0
    // shows that the orphan's 9 was left out too.
    column("panel.NewTrades.RealizedProfitLoss")->calculationMethod = Method::average;
    const Trade averaged = totalsOf({ten, minusFour, absent, orphan});
    EXPECT_EQ(averaged.grossPnL, 3);
    EXPECT_EQ(averaged.commission, 0);

    // No rate between the assets: not a number.
    auto inGbp = filledTrade(filledAccount(1003, filledAsset(3, "GBP")), 1);
    // The USD part can be converted to EUR but the GBP part cannot. One term that is not a number
    // makes the whole sum so, and no partial total passes for a full one.
    EXPECT_TRUE(std::isnan(totalsOf({inUsd, inGbp}).commission));
}

// The main account is in the cache before a test body runs, so each panel opened here finds it
// while loading. The members are declared last but are built before the constructor's body uses
// them.
class FilledOrdersTableViewControllerTest : public ::testing::Test {
protected:
    FilledOrdersTableViewControllerTest() { world.cache->setMainUsersAccount(account_); }
    // The flag is set before the view loads, and the work queued by loading is run before the
    // panel is handed to the test.
    std::unique_ptr<FilledOrdersTableViewController> openPanel() {
        auto panel = std::make_unique<FilledOrdersTableViewController>(world.context);
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        settle();
        return panel;
    }
    // Work from the main queue can post Qt events and those can queue more work, so one pass might
    // leave some behind. Three passes cover such short chains.
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            world.main.queue().drain();
            QCoreApplication::sendPostedEvents();
        }
    }
    // The trade id tells the rows apart, while the order id ties a trade to the order whose
    // removal takes it away.
    std::shared_ptr<const Trade> trade(std::int64_t orderID, std::int64_t tradeID, Date created) {
        auto made = filledTrade(account_, 1);
        made->orderID = orderID;
        made->tradeID = tradeID;
        made->createdDate = created;
        return made;
    }
    // The object arrives without its type, so the name has to agree with it: addTrade goes with a
    // Trade, any other name with an Order. It is cast back first, so that the notification carries
    // the typed pointer.
    void post(const std::string& name, std::shared_ptr<const void> object) {
        if (const auto shownTrade = std::static_pointer_cast<const Trade>(object);
            name == StoreNotification::addTrade()) {
            world.context.notifications->post(Notification(name, shownTrade));
        } else {
            world.context.notifications->post(
                Notification(name, std::static_pointer_cast<const Order>(object)));
        }
        settle();
    }
    // A row that is not a filled trade, or has none, gives -1 and so shows up in the comparison
    // instead of being passed over.
    static std::vector<std::int64_t> tradeIDs(const FilledOrdersTableViewController& panel) {
        std::vector<std::int64_t> ids;
        for (const auto& row : panel.quickTable()->adapter()->arrayRowItems) {
            const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(row.get());
            ids.push_back(shown != nullptr && shown->trade() != nullptr ? shown->trade()->tradeID : -1);
        }
        return ids;
    }

    test::EventLogWorld world;
    std::shared_ptr<const Account> account_ = filledAccount(1001, filledAsset(1, "USD"));
};

TEST_F(FilledOrdersTableViewControllerTest, NewTradesGoOnTopWithinThePeriodAndLeaveWithTheirOrder) {
    auto panel = openPanel();
    EXPECT_EQ(panel->reportsTableType.id, 117);
    EXPECT_TRUE(panel->quickTable()->showTotal());
    const Date now = dateNow();
    const auto first = trade(100, 1, now);
    post(StoreNotification::addTrade(), first);
    post(StoreNotification::addTrade(), trade(200, 2, now));
    // A trade told again (the report listed it, say) stays one row.
    post(StoreNotification::addTrade(), first);
    // The newest trade comes first, and trade 1 keeps its place: telling it again neither adds a
    // row nor moves it up.
    EXPECT_EQ(tradeIDs(*panel), (std::vector<std::int64_t>{2, 1}));

    // A removed order's trades leave; another status changes nothing.
    auto cancelled = std::make_shared<Order>();
    cancelled->orderID = 100;
    cancelled->status = OrderStatus::cancelled;
    post(StoreNotification::operationChange(), cancelled);
    // Trade 1 belongs to order 100, yet a cancelled order keeps its trades in the table; the same
    // order with the status removed loses them.
    EXPECT_EQ(tradeIDs(*panel).size(), 2u);
    auto removed = std::make_shared<Order>(*cancelled);
    removed->status = OrderStatus::removed;
    post(StoreNotification::operationChange(), removed);
    EXPECT_EQ(tradeIDs(*panel), (std::vector<std::int64_t>{2}));

    // A range takes what was made before its end, whatever its start.
    const QDateTime end = QDateTime::currentDateTime().addDays(-1);
    panel->datePeriodControl->periodType = DatePeriodControl::PeriodType::range;
    panel->datePeriodControl->dateRangeViewController->setDateFrom(end.addDays(-1));
    panel->datePeriodControl->dateRangeViewController->setDateTo(end);
    // The end is read back from the control, so the trades below are measured against the moment
    // the panel itself holds.
    const Date endDate =
        dateFromMilliseconds(panel->datePeriodControl->dateRangeViewController->dateTo().toMSecsSinceEpoch());
    post(StoreNotification::addTrade(), trade(300, 3, endDate));
    post(StoreNotification::addTrade(), trade(300, 4, endDate - std::chrono::hours(24 * 30)));
    // Trade 3 was made exactly at the end and is refused, so the end is exclusive. Trade 4 is 30
    // days older, before the start, and is taken. Trade 2 lies past the new end but stays, as the
    // period is asked when a trade arrives and not for rows already listed.
    EXPECT_EQ(tradeIDs(*panel), (std::vector<std::int64_t>{4, 2}));
}

TEST_F(FilledOrdersTableViewControllerTest, InTestModeBothTablesPublishWhatTheyDraw) {
    // This refers to the shared settings that other tests see as well, hence the saved value that
    // is put back at the end.
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool saved = testMode;
    const auto make = [this](bool history) -> std::unique_ptr<ReportTableViewController> {
        if (history) {
            return std::make_unique<OrdersHistoryTableViewController>(world.context);
        }
        return std::make_unique<FilledOrdersTableViewController>(world.context);
    };
    // The mode the panel finds when its view loads decides, not the one it
    // was made under.
    struct Case {
        bool history;
        bool made;
        bool loaded;
    };
    // The two modes differ in each case, so a panel that kept the mode of its construction would
    // fail all four.
    for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, true},
                          Case{true, true, false}}) {
        SCOPED_TRACE(std::string(c.history ? "history" : "filled") + (c.loaded ? ", on" : ", off"));
        testMode = c.made;
        const auto panel = make(c.history);
        panel->isNewController = true;
        testMode = c.loaded;
        panel->loadViewIfNeeded();
        panel->resize(900, 300);
        settle();
        // Only the filled orders table gets a row here; for the history table the columns alone
        // are checked.
        if (!c.history) {
            post(StoreNotification::addTrade(), trade(100, 1, dateNow()));
        }
        QuickTable& table = *panel->quickTable();
        ASSERT_EQ(table.tableTestObject != nullptr, c.loaded);
        // Grabbing paints the table without a window on the screen, and the description is read
        // after that painting.
        table.grab();
        const std::string published = table.accessibleDescription().toStdString();
        if (!c.loaded) {
            EXPECT_TRUE(published.empty());
            continue;
        }
        const auto snapshot = nlohmann::json::parse(published);
        ASSERT_FALSE(snapshot["columns"].empty());
        // Column identifiers such as panel.NewTrades.Login begin with this prefix, so finding it
        // in a name would mean that a key was published in place of the title.
        for (const auto& column : snapshot["columns"]) {
            EXPECT_EQ(column["name"].get<std::string>().find("panel."), std::string::npos) << column;
        }
        if (!c.history) {
            ASSERT_FALSE(snapshot["visibleRows"].empty());
            // A row has to publish one cell for each published column, or a reader could not pair
            // cells with titles by position.
            EXPECT_EQ(snapshot["visibleRows"][0]["cells"].size(), snapshot["columns"].size());
        }
    }
    testMode = saved;
}

} // namespace
} // namespace quantelo
