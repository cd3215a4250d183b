/*
 * Fills a real data cache with made-up positions and orders, lets the table adapters build their
 * rows from it, and compares columns, cell values, texts, totals and row order with expected ones,
 * without a session or server. The fixture supplies the cache, two accounts, two symbols and the
 * context through which the adapters reach the cache and the cross rate. An adapter has its rows
 * as soon as it is set up, so a test stores first and creates the adapter after, or calls loadRows
 * or updateRow for what it stores later. Totals appear once updateTotals has run; from then on
 * updateRow keeps them current. The last test draws both tables through the Qt widget and saves
 * the pictures.
 */
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "platform/BundleResources.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/branding/RawTextEnum.h"
#include "trading/Position.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/positions/PositionsRowItem.h"
#include "trading/positions/PositionsTableAdapter.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>

namespace quantelo {
namespace {

// One day in milliseconds, 24 * 60 * 60 * 1000, to be added to kTablesNow or taken from it.
constexpr std::int64_t kDay = 86'400'000;
// A fixed moment in milliseconds, so that dates and row order do not depend on when the tests run.
// It is a whole number of seconds, which lets the time in force cell be compared with kTablesNow /
// 1000 exactly.
constexpr std::int64_t kTablesNow = 1'766'000'000'000;

// Handling one event may post another, such as a refresh that asks for a repaint, so a single pass
// is not enough. The fixed count of 20 ends the loop even if events keep coming, and processEvents
// with these flags does not wait for new ones.
void drainTablesQueue() {
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

std::shared_ptr<AssetType> makeAsset(const std::string& name, std::int64_t id) {
    auto asset = std::make_shared<AssetType>(name);
    asset->assetID = id;
    return asset;
}

// The account has one holding, in the given asset, which is also its current one. The server
// currency is USD for the EUR account too, so the server-side gross figures of both accounts can
// be added without a cross rate; the totals test counts on that.
std::shared_ptr<Account> makeTablesAccount(std::int64_t id, const std::shared_ptr<const AssetType>& asset) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "Account " + std::to_string(id);
    account->userLogin = "trader" + std::to_string(id);
    account->rules.serverCurrency = "USD";
    auto holding = std::make_shared<AssetAccount>();
    holding->assetID = asset->assetID;
    holding->assetType = asset;
    // The map key must be the asset's own id, and currentAsset below points to the same holding
    // rather than to a second one.
    account->assetAccounts[holding->assetID] = holding;
    account->currentAsset = holding;
    return account;
}

// Builds a symbol whose names all come from one string, so a test can predict the cell text:
// "ACME" gives the symbol "ACME" and the description "ACME description". The adjust callback may
// be empty; it runs before the symbol is built, while the instrument can still be changed through
// a plain reference.
std::shared_ptr<SymbolInfo> makeSymbol(const std::string& name, KXInstrumentType type, std::int32_t id,
                                       const std::function<void(Instrument&)>& adjust = {}) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = type;
    instrument->tradingEx = "FXCM";
    if (adjust) {
        adjust(*instrument);
    }
    auto symbol =
        test::SymbolBuilder().instrumentID(id).name(name).instrument(instrument).tickSize(0.01, 2).shared();
    symbol->setDefaultFullSymbolName(name);
    symbol->setDefaultSymbol(name);
    symbol->setDefaultOverview(name + " description");
    return symbol;
}

// A data cache with a USD and a EUR account, and what the tables are made with.
class TradingTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        // Localized texts are compared further down, so the resource folder has to be set before
        // an adapter or a test asks for one.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        usd = makeAsset("USD", 1);
        eur = makeAsset("EUR", 2);
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        cache->assetTypeByNameDictionary.setValue(eur, "EUR");
        usdAccount = makeTablesAccount(10, usd);
        eurAccount = makeTablesAccount(20, eur);
        cache->setMainUsersAccount(usdAccount);
        eurusd = makeSymbol("EURUSD", KXInstrumentType::forex, 1);
        gbpusd = makeSymbol("GBPUSD", KXInstrumentType::forex, 2);
        // The lambda holds its own shared pointer to the cache, so adapters made from copies of
        // this context still read the one cache the test writes to.
        context.dataCache = [cache = cache] { return cache; };
        // The rate is read from the fixture at the time of the call, so a test can change eurToUsd
        // after the adapter exists. Any pair other than EUR to USD, the reverse one included,
        // answers with not-a-number, meaning no rate. As the lambda captures this, adapters must
        // not ask for a rate once the fixture is gone.
        context.crossRate = [this](const std::string& from, const std::string& to) {
            ++rateReads;
            if (from == "EUR" && to == "USD") {
                return eurToUsd;
            }
            return std::nan("");
        };
    }

    // A null account means the USD account and a null symbol means EURUSD, so a position without
    // an account has to be made by clearing the field afterwards. The figures set to 0 add nothing
    // to a total unless a test changes them. The gross P/L in server currency is not set here;
    // tests that check a gross total set it themselves.
    std::shared_ptr<Position> position(std::int64_t id, MarketOperationType side, double amount,
                                       std::int64_t created,
                                       const std::shared_ptr<Account>& account = nullptr,
                                       std::shared_ptr<SymbolInfo> symbol = nullptr) {
        auto made = std::make_shared<Position>();
        made->positionID = id;
        made->account = account ? account : usdAccount;
        made->accountID = made->account->accountID;
        made->setSymbol(symbol ? symbol : eurusd);
        made->operationType = side;
        made->setAmount(Decimal::fromDouble(amount));
        made->createdDate = dateFromMilliseconds(created);
        made->openPrice = 1.1;
        made->currentPrice = 1.2;
        made->commission = 0;
        made->swap = 0;
        made->grossPnL = 0;
        made->netPnL = 0;
        made->exposure = 0;
        made->positionValueAccCurr = 0;
        return made;
    }
    // The key is the position's own id, so storing a second position with the same id replaces the
    // first, which is how the random test changes a position.
    void store(const std::shared_ptr<const Position>& made) {
        cache->positionsDictionary.setValue(made, made->positionID);
    }
    // The creation time is kTablesNow plus the id, so a higher id is a newer order and the orders
    // table, oldest first, lists ids in ascending order. The price of 1.25 is set whatever the
    // type, which lets one number show in which column a stop and a limit order put it.
    std::shared_ptr<Order> order(std::int64_t id, MarketOperationType side, double amount, OrderType type,
                                 std::shared_ptr<SymbolInfo> symbol = nullptr) {
        auto made = std::make_shared<Order>();
        made->orderID = id;
        made->account = usdAccount;
        made->accountID = usdAccount->accountID;
        made->setSymbol(symbol ? symbol : eurusd);
        made->operationType = side;
        made->orderType = type;
        made->validity = OrderValidity::gtc;
        made->setAmount(Decimal::fromDouble(amount));
        made->setPrice(Decimal::fromString("1.25"));
        made->createdDate = dateFromMilliseconds(kTablesNow + id);
        return made;
    }
    void store(const std::shared_ptr<const Order>& made) {
        cache->ordersDictionary.setValue(made, made->orderID);
    }

    // setUp loads the rows from the cache, so whatever the test expects to see has to be stored
    // before this call.
    std::shared_ptr<PositionsTableAdapter> positions(const TradingTableContext& with) {
        auto adapter = std::make_shared<PositionsTableAdapter>(with);
        adapter->setUp(true);
        return adapter;
    }
    std::shared_ptr<PositionsTableAdapter> positions() { return positions(context); }
    std::shared_ptr<WorkingOrdersTableAdapter> orders(const TradingTableContext& with) {
        auto adapter = std::make_shared<WorkingOrdersTableAdapter>(with);
        adapter->setUp(true);
        return adapter;
    }
    std::shared_ptr<WorkingOrdersTableAdapter> orders() { return orders(context); }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    TradingTableContext context;
    std::shared_ptr<AssetType> usd, eur;
    std::shared_ptr<Account> usdAccount, eurAccount;
    std::shared_ptr<SymbolInfo> eurusd, gbpusd;
    // Dollars for one euro, so 2 EUR count as 3 USD. Setting it to not-a-number stands for a
    // missing rate.
    double eurToUsd = 1.5;
    // Counts calls of the cross rate, failed ones included. The totals test sets it back to 0
    // before each pass to see how often one pass asks.
    int rateReads = 0;
};

// Lists the columns in display order. Separators share one identifier and are left out, so
// comparing this length with the full column count gives the number of separators.
std::vector<std::string> identifiers(const QuickTableAdapter& adapter) {
    std::vector<std::string> result;
    for (const auto& column : adapter.columnsDictionary.orderedColumns()) {
        if (column->identifier != ColumnItem::separatorIdentifier) {
            result.push_back(column->identifier);
        }
    }
    return result;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The number a cell sorts and totals by, and the text it shows. They are kept apart because they
// can differ on purpose: a limit order's stop price cell has the value 1.25 and an empty text.
struct Cell {
    std::optional<double> value;
    std::string text;
};

// An unknown identifier fails the test but does not stop it, since gtest's fatal ASSERT macros
// cannot be used in a function that returns a value; the caller then gets an empty Cell. A cell
// without a text also reads as "", so an expected "" covers both no text and an empty one.
Cell cell(const QuickTableAdapter& adapter, const RowItemPtr& row, const std::string& identifier) {
    const auto column = adapter.columnsDictionary.column(identifier);
    EXPECT_NE(column, nullptr) << identifier;
    const auto item = column ? row->cellItem(*column) : nullptr;
    if (!item) {
        return {};
    }
    return {item->realValue(), item->stringValue().value_or(std::string())};
}

// The position or order ids of rows, in order.
std::vector<std::int64_t> idsOf(std::span<const RowItemPtr> rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) {
        // The kind of row is found by casting, so one helper serves both tables. A row with no
        // position or order behind it is skipped, which means the result can be shorter than the
        // input.
        if (const auto* shown = dynamic_cast<const PositionsRowItem*>(row.get());
            shown && shown->position()) {
            ids.push_back(shown->position()->positionID);
        } else if (const auto* listed = dynamic_cast<const WorkingOrdersRowItem*>(row.get());
                   listed && listed->order()) {
            ids.push_back(listed->order()->orderID);
        }
    }
    return ids;
}

TEST_F(TradingTablesTest, ColumnsFollowTheBrandingAndTheSettings) {
    // One setting and the columns it must hide and show. An empty adjust leaves the fixture's
    // context as it is.
    struct Case {
        const char* name;
        std::function<void(TradingTableContext&)> adjust;
        std::vector<std::string> absent;
        std::vector<std::string> present;
    };
    const auto forbidden = [](std::initializer_list<const char*> texts) {
        // As the branding reads its list: texts that name no column are dropped.
        std::vector<PositionInfoData> result;
        for (const char* text : texts) {
            // A text that matches no column gives nothing, so the three texts of the second case,
            // NO_SUCH among them, become two forbidden columns and raise no error.
            if (const auto column = fromRawValue<PositionInfoData>(text)) {
                result.push_back(*column);
            }
        }
        return result;
    };
    const std::vector<Case> cases = {
        {"defaults",
         {},
         {"panel.positions.productType"},
         {"panel.positions.Net_PL", "panel.positions.Asset", "panel.positions.SL",
          "panel.positions.SL_Value"}},
        {"net P/L, asset and an unknown text forbidden",
         [&](TradingTableContext& c) {
             c.forbiddenPositionColumns = forbidden({"NET_PL", "ASSET", "NO_SUCH"});
         },
         {"panel.positions.Net_PL", "panel.positions.Asset"},
         {"panel.positions.profit_usd", "panel.positions.Symbol", "panel.positions.leverage"}},
        {"protective orders allowed",
         [](TradingTableContext& c) { c.allowProtectiveOrders = true; },
         {"panel.positions.SL", "panel.positions.SLLimit", "panel.positions.TP", "panel.positions.SL_Value"},
         {"panel.positions.swaps"}},
        {"product type control on",
         [](TradingTableContext& c) { c.allowProductTypeControl = true; },
         {},
         {"panel.positions.productType"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case changes its own copy, so a setting such as allowProtectiveOrders does not
        // carry over into the next case.
        TradingTableContext with = context;
        if (test.adjust) {
            test.adjust(with);
        }
        const auto columns = identifiers(*positions(with));
        for (const auto& name : test.absent) {
            EXPECT_FALSE(has(columns, name)) << name;
        }
        for (const auto& name : test.present) {
            EXPECT_TRUE(has(columns, name)) << name;
        }
        // The full list minus the list without separators leaves the separators. The count has to
        // stay three in every case, so forbidding or hiding columns must not remove a separator or
        // add one.
        EXPECT_EQ(positions(with)->columnsDictionary.orderedColumns().size() - columns.size(), 3u)
            << "three separators";
    }
    // With protective orders allowed swaps, close and leverage follow the
    // position value; without product type control the side is followed by
    // the exchange.
    TradingTableContext protective = context;
    protective.allowProtectiveOrders = true;
    const auto columns = identifiers(*positions(protective));
    const auto at = std::find(columns.begin(), columns.end(), "panel.positions.PositionValue");
    ASSERT_NE(at, columns.end());
    // Comparing the whole tail, not just looking for the three names, also fails if their order
    // changes or another column slips in behind them.
    EXPECT_EQ(std::vector<std::string>(at + 1, columns.end()),
              (std::vector<std::string>{"panel.positions.swaps", "panel.positions.close",
                                        "panel.positions.leverage"}));
    const auto side = std::find(columns.begin(), columns.end(), "panel.positions.Operation");
    ASSERT_NE(side + 1, columns.end());
    EXPECT_EQ(*(side + 1), "common.trading.exchange");
}

TEST_F(TradingTablesTest, OrderColumnsFollowTheBrandingAndTheSettings) {
    const auto plain = identifiers(*orders());
    EXPECT_FALSE(has(plain, "panel.orders.discQuantity"));
    // While the disclosed quantity column is hidden, the filled quantity has to come directly
    // after the quantity.
    const auto quantity = std::find(plain.begin(), plain.end(), "panel.orders.quantity");
    ASSERT_NE(quantity + 1, plain.end());
    EXPECT_EQ(*(quantity + 1), "panel.orders.QuantityFilled");
    // These four columns and the plain SL and TP pair exchange places: the four are present while
    // protective orders are not allowed, and gone once they are.
    for (const char* offset : {"panel.orders.SLLimitPrice", "panel.orders.SLOffset",
                               "panel.orders.SLLimitOffset", "panel.orders.TPOffset"}) {
        EXPECT_TRUE(has(plain, offset)) << offset;
    }

    TradingTableContext with = context;
    with.showDisclosedQty = true;
    with.allowProtectiveOrders = true;
    const auto protective = identifiers(*orders(with));
    EXPECT_TRUE(has(protective, "panel.orders.discQuantity"));
    EXPECT_TRUE(has(protective, "panel.orders.SL"));
    EXPECT_TRUE(has(protective, "panel.orders.TP"));
    for (const char* offset : {"panel.orders.SLLimitPrice", "panel.orders.SLOffset",
                               "panel.orders.SLLimitOffset", "panel.orders.TPOffset"}) {
        EXPECT_FALSE(has(protective, offset)) << offset;
    }

    // Only the external id, external status and leverage can be forbidden.
    TradingTableContext branded = context;
    // The order id is put on the list to show that forbidding it has no effect. The expected list
    // is the plain one minus leverage alone, and comparing whole lists also proves that the
    // remaining columns keep their order.
    branded.forbiddenOrderColumns = {OrderInfoData::orderID, OrderInfoData::leverage};
    auto expected = plain;
    std::erase(expected, std::string("panel.orders.leverage"));
    EXPECT_EQ(identifiers(*orders(branded)), expected);
}

TEST_F(TradingTablesTest, PositionCellsShowTheirValueRules) {
    auto main = position(1, MarketOperationType::buy, 3, kTablesNow);
    main->commission = 2.5;
    // The sub-position is a copy with its own id and a link to its parent. It is not stored in the
    // cache by itself: the table finds it through the parent's subPositions map, where the key has
    // to equal the sub-position's id.
    auto sub = std::make_shared<Position>(Position::initCopy(*main));
    sub->positionID = 2;
    sub->superPositionID = 1;
    main->subPositions[2] = sub;
    store(main);

    auto corporate = makeSymbol("ACME", KXInstrumentType::equities, 3);
    auto action = position(3, MarketOperationType::sell, 1, kTablesNow - kDay, nullptr, corporate);
    action->productType = ProductType::corporateAction;
    action->caType = CorporateActionType::bonusIssue;
    // This position is a sell, and the leverage cell of a sell reads the short side, hence the
    // text "20" expected below.
    action->leverageShort = 20;
    store(action);

    // A maturity of 0 means that there is none. The expiry cell must then stay empty instead of
    // showing the date that 0 milliseconds would stand for.
    auto forward = makeSymbol("FWD", KXInstrumentType::forward, 4,
                              [](Instrument& instrument) { instrument.maturityDateValue = 0; });
    store(position(4, MarketOperationType::buy, 1, kTablesNow - 2 * kDay, nullptr, forward));

    const auto adapter = positions();
    // Positions are listed newest first: they were created now, one day ago and two days ago. The
    // sub-position 2 is missing here because it belongs under row 1.
    ASSERT_EQ(idsOf(adapter->arrayRowItems), (std::vector<std::int64_t>{1, 3, 4}));
    const auto& rows = adapter->arrayRowItems;
    const std::string nothing = localized("nothing");

    Cell fee = cell(*adapter, rows[0], "panel.positions.commissions");
    // Commission is stored as a positive cost and shown as a loss, so 2.5 becomes -2.5 in both
    // value and text.
    EXPECT_EQ(fee.value, -2.5);
    EXPECT_NE(fee.text.find("-2.5"), std::string::npos) << fee.text;
    EXPECT_EQ(cell(*adapter, rows[0], "panel.positions.pos_number").text, "1");
    ASSERT_EQ(rows[0]->subRows.size(), 1u);
    EXPECT_EQ(cell(*adapter, rows[0]->subRows[0], "panel.positions.pos_number").text, "");
    EXPECT_EQ(cell(*adapter, rows[0], "panel.positions.strike").text, "") << "not an option";
    // The side column has a number behind its text, 0 for a buy here and 1 for the sell further
    // down, so sorting by it groups the sides.
    EXPECT_EQ(cell(*adapter, rows[0], "panel.positions.Operation").value, 0);
    // Without a leverage the value is -1, which no real leverage has, and the text is the
    // localized word for nothing.
    EXPECT_EQ(cell(*adapter, rows[0], "panel.positions.leverage").value, -1);
    EXPECT_EQ(cell(*adapter, rows[0], "panel.positions.leverage").text, nothing);
    EXPECT_EQ(cell(*adapter, rows[0], "panel.positions.Symbol").text, "EURUSD");

    const std::string split = localizedName(CorporateActionType::bonusIssue);
    EXPECT_EQ(split, "Bonus issue");
    EXPECT_EQ(cell(*adapter, rows[1], "panel.positions.Symbol").text, "ACME (" + split + ")");
    EXPECT_EQ(cell(*adapter, rows[1], "panel.positions.SymbolDescription").text,
              "ACME description (" + split + ")");
    EXPECT_EQ(cell(*adapter, rows[1], "panel.positions.Operation").value, 1);
    EXPECT_EQ(cell(*adapter, rows[1], "panel.positions.leverage").text, "20");
    EXPECT_EQ(cell(*adapter, rows[2], "panel.positions.ExpirationDate").text, "") << "maturity 0";

    // A position whose account is not cached shows empty cells and no value.
    auto orphan = position(5, MarketOperationType::buy, 1, kTablesNow + kDay);
    // The account is cleared only now because the helper turns a null account into the USD one.
    // The creation time one day ahead puts this position in the first row after the reload.
    orphan->account = nullptr;
    store(orphan);
    adapter->loadRows();
    EXPECT_EQ(cell(*adapter, adapter->arrayRowItems[0], "panel.positions.Account").text, "");
    EXPECT_EQ(cell(*adapter, adapter->arrayRowItems[0], "panel.positions.profit_usd").value, std::nullopt);
}

TEST_F(TradingTablesTest, OrderCellsShowTheirValueRules) {
    Quote quote;
    quote.setRealBid(1.10);
    quote.setRealAsk(1.12);
    // Built directly because makeSymbol takes no quote. The bid of 1.10 and the ask of 1.12 differ
    // so that the current price cell shows which side it read.
    auto quoted =
        test::SymbolBuilder().instrumentID(9).name("EURUSD").tickSize(0.01, 2).quote(quote).shared();
    auto futures = makeSymbol("GOLD", KXInstrumentType::futures, 8,
                              [](Instrument& instrument) { instrument.tradingEx = "MCX"; });
    auto stop = order(1, MarketOperationType::buy, 2, OrderType::stop, quoted);
    store(stop);
    auto limit = order(2, MarketOperationType::sell, 3, OrderType::limit, quoted);
    store(limit);
    auto mcx = order(3, MarketOperationType::buy, 5, OrderType::limit, futures);
    mcx->validity = OrderValidity::day;
    // The order discloses 1 of its 5. Because of the futures type and the exchange set on the
    // symbol above, the cell keeps the value 1 for totals but shows no text.
    mcx->setDisclosedAmount(Decimal::fromDouble(1));
    store(mcx);
    auto gtd = order(4, MarketOperationType::buy, 1, OrderType::limit);
    gtd->validity = OrderValidity::gtd;
    gtd->expireAtDate = dateFromMilliseconds(kTablesNow);
    store(gtd);
    auto undated = order(5, MarketOperationType::buy, 1, OrderType::limit);
    undated->validity = OrderValidity::gtd;
    store(undated);

    TradingTableContext with = context;
    // Without this setting the disclosed quantity column does not exist and the cell lookup for it
    // would fail the test.
    with.showDisclosedQty = true;
    const auto adapter = orders(with);
    const auto& rows = adapter->arrayRowItems;
    ASSERT_EQ(idsOf(rows), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));

    // The stop order was given its price with the same setter as the limit orders. Its 1.25 has to
    // appear under the stop price, and the price column has to stay empty.
    EXPECT_EQ(cell(*adapter, rows[0], "panel.orders.price").text, "");
    EXPECT_EQ(cell(*adapter, rows[0], "panel.orders.StopPrice").text, "1.25");
    EXPECT_EQ(cell(*adapter, rows[1], "panel.orders.StopPrice").text, "");
    EXPECT_EQ(cell(*adapter, rows[1], "panel.orders.StopPrice").value, 1.25) << "sorts by the price";
    EXPECT_EQ(cell(*adapter, rows[0], "panel.orders.CurrentPrice").value, 1.12) << "a buy follows the ask";
    EXPECT_EQ(cell(*adapter, rows[1], "panel.orders.CurrentPrice").value, 1.10) << "a sell follows the bid";
    EXPECT_EQ(cell(*adapter, rows[1], "panel.orders.quantity").text, "3") << "no minus for a sell";
    EXPECT_EQ(cell(*adapter, rows[1], "panel.orders.action").value, 1);
    const Cell disclosed = cell(*adapter, rows[2], "panel.orders.discQuantity");
    EXPECT_EQ(disclosed.value, 1);
    EXPECT_EQ(disclosed.text, "") << "an MCX derivative totals but shows no text";
    const std::string gtdName = localizedName(OrderValidity::gtd);
    EXPECT_EQ(cell(*adapter, rows[3], "panel.orders.TIF").text,
              gtdName + " (" + TradingTableContext::dateText(kTablesNow) + ")");
    // The sort value is the expiry in whole seconds: 1,766,000,000,000 ms gives 1,766,000,000.
    EXPECT_EQ(cell(*adapter, rows[3], "panel.orders.TIF").value, kTablesNow / 1000);
    EXPECT_EQ(cell(*adapter, rows[4], "panel.orders.TIF").text, gtdName) << "no date: the name alone";

    // The spread plan's price comes through the context's rule.
    with.orderCurrentPrice = [](const Order& o) -> std::pair<std::optional<double>, std::optional<int>> {
        // Once this rule is set it takes the place of the symbol's quote: the buy shows 1.13 and
        // not the ask of 1.12, the sell 1.09 and not the bid of 1.10.
        return {o.isBuy() ? 1.13 : 1.09, 1};
    };
    const auto spread = orders(with);
    EXPECT_EQ(cell(*spread, spread->arrayRowItems[0], "panel.orders.CurrentPrice").value, 1.13);
    EXPECT_EQ(cell(*spread, spread->arrayRowItems[1], "panel.orders.CurrentPrice").value, 1.09);
}

TEST_F(TradingTablesTest, PositionTotalsAddUpAcrossCurrencies) {
    // One position to be summed. gross is in the account's own currency and grossServer in the
    // server currency; they differ for the EUR account, so a total that picks the wrong one is
    // noticed.
    struct Row {
        std::shared_ptr<Account> account;
        MarketOperationType side;
        double amount, gross, grossServer, net, swap;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        double gross, net, swap, quantity;
        std::string asset;
    };
    const auto buy = MarketOperationType::buy;
    const auto sell = MarketOperationType::sell;
    const double none = std::nan("");
    // In the mixed case the gross total uses the server figures, 10 - 6 = 4. The net is 8 + (-2 *
    // 1.5) = 5 and the swap 1 + 2 * 1.5 = 4, both converted to USD. Quantity ignores the side, so
    // 3 bought and 2 sold make 5. With one currency the account's own figures are added, 10 - 4 =
    // 6, and nothing is converted, which is why the case with the EUR account alone is labelled
    // EUR.
    const std::vector<Case> cases = {
        {"one currency",
         {{usdAccount, buy, 3, 10, 10, 8, 1}, {usdAccount, sell, 2, -4, -4, -5, 2}},
         6,
         3,
         3,
         5,
         "USD"},
        {"EUR and USD: server figures, converted net and swaps",
         {{usdAccount, buy, 3, 10, 10, 8, 1}, {eurAccount, sell, 2, -4, -6, -2, 2}},
         4,
         5,
         4,
         5,
         "USD"},
        {"absent net P/L adds nothing",
         {{usdAccount, buy, 1, 1, 1, none, 0}, {usdAccount, buy, 1, 1, 1, 2, 0}},
         2,
         2,
         0,
         2,
         "USD"},
        {"no net P/L at all", {{eurAccount, buy, 1, 1, 1, none, 0}}, 1, 0, 0, 1, "EUR"},
        {"a swap that is not a number is left out, in any place",
         {{usdAccount, buy, 1, 1, 1, 1, 2},
          {usdAccount, buy, 1, 1, 1, 1, none},
          {usdAccount, buy, 1, 1, 1, 1, 3}},
         3,
         3,
         5,
         3,
         "USD"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Ids start again from 1 in each case, so positions left over from a longer case would
        // otherwise be counted in a shorter one.
        cache->positionsDictionary.removeAll();
        std::int64_t id = 1;
        for (const auto& row : test.rows) {
            auto made = position(id, row.side, row.amount, kTablesNow + id, row.account);
            made->grossPnL = row.gross;
            made->grossPnLServCurr = row.grossServer;
            made->netPnL = row.net;
            made->swap = row.swap;
            store(made);
            ++id;
        }
        const auto adapter = positions();
        // The second pass must give the same sums as the first, which fails if a pass adds to the
        // old totals instead of starting over.
        for (int pass = 0; pass < 2; ++pass) {
            rateReads = 0;
            adapter->updateTotals();
            ASSERT_NE(adapter->totalRowItem, nullptr);
            const auto* total = dynamic_cast<const PositionsRowItem*>(adapter->totalRowItem.get());
            ASSERT_NE(total, nullptr);
            const Position& sum = *total->totalPosition;
            EXPECT_DOUBLE_EQ(sum.grossPnL, test.gross);
            // A total that is absent turns into not-a-number here, which equals nothing, so the
            // check fails. The case without any net P/L therefore needs a real 0.
            EXPECT_DOUBLE_EQ(sum.netPnL.value_or(none), test.net);
            EXPECT_DOUBLE_EQ(sum.swap, test.swap);
            EXPECT_EQ(sum.amount(), Decimal::fromDouble(test.quantity));
            // Net P/L and swap both need the EUR to USD rate, yet the pass may ask for it once at
            // most. In one-currency cases it may not be asked for at all.
            EXPECT_LE(rateReads, 1) << "one read per asset pair";
            const Cell gross = cell(*adapter, adapter->totalRowItem, "panel.positions.profit_usd");
            EXPECT_NE(gross.text.find(test.asset), std::string::npos) << gross.text;
        }
    }

    // A missing cross rate leaves the net P/L out and shows nothing for swaps.
    eurToUsd = none;
    cache->positionsDictionary.removeAll();
    auto dollars = position(1, buy, 1, kTablesNow, usdAccount);
    dollars->netPnL = 3;
    store(dollars);
    auto euros = position(2, buy, 1, kTablesNow + 1, eurAccount);
    euros->netPnL = 7;
    euros->swap = 1;
    store(euros);
    const auto adapter = positions();
    adapter->updateTotals();
    const auto* total = dynamic_cast<const PositionsRowItem*>(adapter->totalRowItem.get());
    ASSERT_NE(total, nullptr);
    // The two figures treat the missing rate differently. The net total keeps the 3 dollars and
    // drops the 7 euros, while the swap total as a whole becomes not-a-number. A position's own
    // swap that is not a number, as in the cases above, is simply left out.
    EXPECT_EQ(total->totalPosition->netPnL, 3);
    EXPECT_TRUE(std::isnan(total->totalPosition->swap));

    // Filtering to no rows drops the totals row; widening makes a new one.
    adapter->setFilterString("no such text");
    // The new text is applied first and the totals are updated after it, since they cover the rows
    // left by the filter. The cache still holds both positions; the totals row goes because no row
    // is shown.
    adapter->applyFilter();
    adapter->updateTotals();
    EXPECT_EQ(adapter->totalRowItem, nullptr);
    adapter->setFilterString("");
    adapter->applyFilter();
    adapter->updateTotals();
    EXPECT_NE(adapter->totalRowItem, nullptr);
}

TEST_F(TradingTablesTest, OrderTotalsFollowTheColumnMethods) {
    store(order(1, MarketOperationType::buy, 3, OrderType::limit));
    store(order(2, MarketOperationType::buy, 2, OrderType::limit));
    auto sold = order(3, MarketOperationType::sell, 4, OrderType::limit);
    store(sold);
    const auto adapter = orders();
    adapter->updateTotals();
    // Looks the total order up again on each call, because updating the totals may put another
    // object in its place.
    const auto totalOrder = [&] {
        return dynamic_cast<const WorkingOrdersRowItem&>(*adapter->totalRowItem).totalOrder;
    };
    ASSERT_NE(adapter->totalRowItem, nullptr);
    EXPECT_EQ(totalOrder()->amount(), Decimal::fromDouble(9)) << "absolute sum";
    auto* quantity = dynamic_cast<TotalDecimalColumnItem*>(
        adapter->columnsDictionary.column("panel.orders.quantity").get());
    ASSERT_NE(quantity, nullptr);
    // The method is changed on the adapter's own column, so the next updateTotals uses it without
    // a reload. Absolute amounts give 3 + 2 + 4 = 9; a plain sum counts the sell as negative, 3 +
    // 2 - 4 = 1.
    quantity->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
    adapter->updateTotals();
    EXPECT_EQ(totalOrder()->amount(), Decimal::fromDouble(1)) << "sum";

    cache->ordersDictionary.removeAll();
    auto first = order(1, MarketOperationType::buy, 1, OrderType::limit);
    // Binary doubles would make 0.1 + 0.2 slightly more than 0.3. The exact comparison below holds
    // only if the amounts are added as decimals.
    first->setFilledAmount(Decimal::fromString("0.1"));
    store(first);
    auto second = order(2, MarketOperationType::buy, 1, OrderType::limit);
    second->setFilledAmount(Decimal::fromString("0.2"));
    store(second);
    const auto filled = orders();
    filled->updateTotals();
    ASSERT_NE(filled->totalRowItem, nullptr);
    EXPECT_EQ(dynamic_cast<const WorkingOrdersRowItem&>(*filled->totalRowItem).totalOrder->filledAmount(),
              Decimal::fromString("0.3"));
}

// In place by id or by a whole reload, the rows end up the same: the same
// order, the same rows shown.
TEST_F(TradingTablesTest, UpdatingOneRowGivesWhatAReloadGives) {
    // A fixed seed, so a failing step can be reached again by running the same build once more.
    std::mt19937 random(94);
    const auto inPlace = positions();
    const auto reloaded = positions();
    for (const auto& adapter : {inPlace, reloaded}) {
        // Both adapters get the same filter, in lower case against the symbol EURUSD, so matching
        // must ignore case. GBPUSD positions stay in the full list but not in the filtered one.
        adapter->setFilterString("eurusd");
        adapter->applyFilter();
    }
    for (int step = 0; step < 400; ++step) {
        // Thirty ids over 400 steps make ids come back often, so the steps mix new, changed and
        // removed positions. Of the four changes, 0 removes the position, 3 stores it with a
        // sub-position, and 1 and 2 store it plain.
        const std::int64_t id = 1 + static_cast<std::int64_t>(random() % 30);
        const int change = static_cast<int>(random() % 4);
        if (change == 0) {
            // Assigning no value removes the entry. The id may not be in the cache at that moment,
            // and updateRow must then leave the table as it is.
            cache->positionsDictionary.assign(id, std::nullopt);
        } else {
            // A new time (often the same as another's) and a symbol that
            // may take the position in or out of the filter.
            auto made = position(id, random() % 2 ? MarketOperationType::buy : MarketOperationType::sell,
                                 static_cast<double>(1 + random() % 9) / 10,
                                 kTablesNow + static_cast<std::int64_t>(random() % 5),
                                 random() % 3 ? usdAccount : eurAccount, random() % 2 ? eurusd : gbpusd);
            // Figures in cents and one in ten not a number: the totals kept
            // row by row must equal those summed again.
            made->grossPnL = static_cast<double>(static_cast<int>(random() % 20001) - 10000) / 100;
            made->grossPnLServCurr = made->grossPnL * 1.5;
            // About one position in ten gets a net P/L that is present but not a number. It has to
            // be left out when the row is added and again when it is taken away, or the kept total
            // would be spoiled for good.
            made->netPnL = random() % 10 ? std::optional<double>(made->grossPnL - 0.07) : std::nan("");
            made->swap = random() % 10 ? static_cast<double>(random() % 300) / 100 : std::nan("");
            made->commission = static_cast<double>(random() % 500) / 100;
            if (change == 3) {
                auto sub = std::make_shared<Position>(Position::initCopy(*made));
                // Adding 1000 keeps sub-position ids clear of the main ids 1 to 30: position 7
                // gets sub-position 1007.
                sub->positionID = id + 1000;
                sub->superPositionID = id;
                made->subPositions[sub->positionID] = sub;
            }
            store(made);
        }
        // The same call serves a position that is new, changed, moved, filtered out or gone; the
        // adapter works out which from the cache.
        inPlace->updateRow(id);
        // The in-place table totals once, when it first shows a row; after
        // that its totals follow each row, with a whole pass now and then
        // (which reads again only the rows whose position changed).
        if (!inPlace->totalRowItem || step % 7 == 0) {
            inPlace->updateTotals();
        }
        reloaded->loadRows();
        reloaded->updateTotals();
        // The ids are compared in order, so a row put in the wrong place among positions with
        // equal creation times fails as well as a missing one.
        ASSERT_EQ(idsOf(inPlace->arrayRowItems), idsOf(reloaded->arrayRowItems)) << "step " << step;
        ASSERT_EQ(idsOf(inPlace->filteredArrayRowItems), idsOf(reloaded->filteredArrayRowItems))
            << "step " << step;
        if (reloaded->totalRowItem) {
            ASSERT_NE(inPlace->totalRowItem, nullptr);
            const auto& kept = *dynamic_cast<const PositionsRowItem&>(*inPlace->totalRowItem).totalPosition;
            const auto& summed =
                *dynamic_cast<const PositionsRowItem&>(*reloaded->totalRowItem).totalPosition;
            // The sums are compared exactly, not within a tolerance. Totals kept by adding and
            // subtracting rows must not gather rounding errors over the 400 steps, and none may
            // become not-a-number, which would not equal itself.
            ASSERT_EQ(kept.grossPnL, summed.grossPnL) << "step " << step;
            ASSERT_EQ(kept.netPnL, summed.netPnL) << "step " << step;
            ASSERT_EQ(kept.swap, summed.swap) << "step " << step;
            ASSERT_EQ(kept.commission, summed.commission) << "step " << step;
            ASSERT_EQ(kept.amount(), summed.amount()) << "step " << step;
            ASSERT_EQ(cell(*inPlace, inPlace->totalRowItem, "panel.positions.profit_usd").text,
                      cell(*reloaded, reloaded->totalRowItem, "panel.positions.profit_usd").text)
                << "step " << step;
        }
        for (const auto& row : inPlace->arrayRowItems) {
            // Sub-positions belong in their parent's subRows; one that turned up as a row of its
            // own would be counted twice in the totals.
            ASSERT_TRUE(dynamic_cast<const PositionsRowItem&>(*row).position()->isSuperPosition());
        }
    }

    // A row given another position behind the totals' back is read again by
    // the next whole pass.
    ASSERT_FALSE(inPlace->filteredArrayRowItems.empty());
    const RowItemPtr shown = inPlace->filteredArrayRowItems.front();
    const auto* before = dynamic_cast<const PositionsRowItem&>(*shown).position();
    // The row's position is const, so the change is made on a copy. Both gross figures are raised
    // because the total reads one or the other, depending on whether the rows share a currency.
    auto moved = std::make_shared<Position>(Position::initCopy(*before));
    moved->grossPnL = before->grossPnL + 1000;
    moved->grossPnLServCurr = before->grossPnLServCurr + 1000;
    inPlace->updateTotals();
    const double grossBefore =
        dynamic_cast<const PositionsRowItem&>(*inPlace->totalRowItem).totalPosition->grossPnL;
    // This goes to the row directly and not through updateRow, so the running totals are not told.
    // The next whole pass has to notice that the row now has another position.
    shown->setMarketOperation(moved);
    inPlace->updateTotals();
    EXPECT_NE(dynamic_cast<const PositionsRowItem&>(*inPlace->totalRowItem).totalPosition->grossPnL,
              grossBefore);

    // Orders likewise: a cancelled order leaves, the other rows stay as they were.
    for (std::int64_t id = 1; id <= 3; ++id) {
        store(order(id, MarketOperationType::buy, 1, OrderType::limit));
    }
    const auto listed = orders();
    listed->updateTotals();
    const RowItemPtr kept = listed->rowFor(3);
    cache->ordersDictionary.assign(2, std::nullopt);
    // For a removed order the result has no row, and rowsChanged says that the set of rows is
    // different. The filtered list and the totals are already up to date when the call returns.
    const auto change = listed->updateRow(2);
    EXPECT_EQ(change.row, nullptr);
    EXPECT_TRUE(change.rowsChanged);
    EXPECT_EQ(idsOf(listed->filteredArrayRowItems), (std::vector<std::int64_t>{1, 3}));
    // Compares the row objects and not just ids: the row of order 3 must be the same object as
    // before, not a rebuilt one.
    EXPECT_EQ(listed->rowFor(3), kept);
    // The totals follow without a pass: the cancelled order leaves them, a
    // changed one counts as it is now.
    const auto totalOrder = [&] {
        return dynamic_cast<const WorkingOrdersRowItem&>(*listed->totalRowItem).totalOrder;
    };
    // Three orders of 1 less the cancelled one leave 2. When order 3 then grows from 1 to 4, the
    // total is 1 + 4 = 5. That change reports no change of rows, since the order keeps its id and
    // creation time and so its place.
    EXPECT_EQ(totalOrder()->amount(), Decimal(2));
    store(order(3, MarketOperationType::buy, 4, OrderType::limit));
    EXPECT_FALSE(listed->updateRow(3).rowsChanged);
    EXPECT_EQ(totalOrder()->amount(), Decimal(5));
}

TEST_F(TradingTablesTest, PicturesOfBothTables) {
    // Sets the theme explicitly so that the pictures do not depend on one left by an earlier test.
    ColorManager::applyTheme(ColorTheme::light);
    auto main = position(1, MarketOperationType::buy, 3, kTablesNow);
    main->grossPnL = 12.5;
    main->netPnL = 11;
    for (std::int64_t sub = 2; sub <= 3; ++sub) {
        auto part = std::make_shared<Position>(Position::initCopy(*main));
        part->positionID = sub;
        part->superPositionID = 1;
        // Sub-positions 2 and 3 get amounts 1 and 2, which add up to the 3 of the main position.
        part->setAmount(Decimal::fromDouble(sub - 1));
        part->openPrice = 1.1;
        part->currentPrice = 1.2;
        main->subPositions[sub] = part;
    }
    store(main);
    auto euros = position(4, MarketOperationType::sell, 2, kTablesNow - kDay, eurAccount, gbpusd);
    euros->grossPnL = -4;
    euros->grossPnLServCurr = -6;
    euros->netPnL = -5;
    store(euros);

    TradingTableContext branded = context;
    branded.forbiddenPositionColumns = {PositionInfoData::asset};
    branded.forbiddenOrderColumns = {OrderInfoData::leverage};
    const auto positionsAdapter = positions(branded);
    // The row is opened before its rows are given to the table, so the picture also shows the two
    // sub-positions.
    static_cast<PositionsRowItem&>(*positionsAdapter->rowFor(1)).expanded = true;

    auto stop = order(1, MarketOperationType::buy, 2, OrderType::stop);
    store(stop);
    auto stopLimit = order(2, MarketOperationType::sell, 1, OrderType::stopLimit);
    // A stop-limit order has two prices, and this second one joins the 1.25 that the helper
    // already set.
    stopLimit->setPrice2(Decimal::fromString("1.30"));
    store(stopLimit);
    auto gtd = order(3, MarketOperationType::buy, 4, OrderType::limit);
    gtd->validity = OrderValidity::gtd;
    gtd->expireAtDate = dateFromMilliseconds(kTablesNow + kDay);
    store(gtd);
    const auto ordersAdapter = orders(branded);

    const auto folder = test::artefactFolder("trading");
    const std::pair<std::shared_ptr<QuickTableAdapter>, const char*> tables[] = {
        {positionsAdapter, "positions-table.png"}, {ordersAdapter, "working-orders-table.png"}};
    for (const auto& [adapter, file] : tables) {
        QuickTable table;
        table.setAdapter(adapter);
        table.setShowTotal(true);
        table.displayTrades = true;
        table.setRows(adapter->arrayRowItems.toVector(), false);
        // The table's refreshes are queued events, so they have to run before the picture is
        // taken.
        drainTablesQueue();
        table.resize(1400, 22 * 7);
        // The widget is drawn straight into an image without being shown on screen. Nothing is
        // compared with a reference picture: the test checks that an image came out and could be
        // saved, and what it looks like is left to a person opening the files.
        const QImage picture = table.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QString::fromStdString((folder / file).string())));
    }
}

} // namespace
} // namespace quantelo
