// End to end over the demo platform exactly as scripts/run-demo plays it
// (sim/scenarios/demo.json, unedited, its prices walking): the library lets
// the demo account place market, limit and stop orders on the forex pair,
// the future and the stock and refuses the quote-only index; a market buy
// from the order entry panel fills and its position appears in the positions
// panel; a limit order works in the working orders panel, is modified from
// its dialog and cancelled from the bar, a second one from its row's cancel
// button; the position is closed from the bar, and a second one from its
// row's close button.

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/views/ChartMouseEvent.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/panel/TableViewController.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Trade.h"
#include "trading/TradingContext.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/ModifyOrderViewController.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orders/WorkingOrdersPanelFactory.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
#include "trading/positions/PositionsPanelFactory.h"
#include "trading/positions/PositionsRowItem.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/positions/PositionsTableViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace quantelo {
namespace demotrading {
namespace {

constexpr std::int64_t kAccount = 1001;
constexpr std::int32_t kRoute = 1;
constexpr std::int32_t kQuoteRoute = 2;
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kFuture = 2001;
constexpr std::int64_t kStock = 4001;
constexpr std::int64_t kIndex = 4002;
// Positions and orders the platform opens in a run start here.
constexpr std::int64_t kFirstNewPosition = 800001;

class DemoTradingSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
        settings_ = Settings::makeForTesting();
        settings_->confirmOrderPlacement = false;
        settings_->confirmModifications = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIfAggressiveOrder = false;
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        context_.notifications = NotificationCenter::defaultCenter();
        context_.orders = PanelOrderCommands::overExecutor(executor_, context_.lookups);
        context_.settings = settings_;
        context_.trading.settingsRules = [] { return test::session().settingsRules(); };
    }

    void TearDown() override {
        modifyDialog_.reset();
        orders_.reset();
        positions_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    void logOnAndWait() {
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "demo-trading-test"));
        ASSERT_TRUE(waitFor([] {
            const auto cache = test::session().dataCache();
            return cache->accountsDictionary.valueForKey(kAccount).has_value() &&
                   cache->symbolWithID(SymbolID(kRoute, kEurUsd)) &&
                   cache->symbolWithID(SymbolID(kRoute, kStock)) &&
                   cache->symbolWithID(SymbolID(kQuoteRoute, kIndex));
        }));
    }

    std::shared_ptr<const Account> account() const {
        return test::session().dataCache()->accountsDictionary.valueForKey(kAccount).value_or(nullptr);
    }

    void openPanels() {
        TradingTableContext tables;
        tables.dataCache = [] { return test::session().dataCache(); };
        tables.crossRate = [](const std::string& from, const std::string& to) {
            return test::session().quoteBox().crossRate(from, to);
        };
        tables.allowProtectiveOrders = test::session().settingsRules().allowProtectiveOrders;
        WorkingOrdersPanelServices services;
        services.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
        services.confirmOrderCancelation = [] { return true; };
        services.confirmOrderModifications = [] { return false; };
        services.presentConfirmation = [this](Alert& alert) {
            ++cancelsAsked_;
            alert.okAction();
        };
        services.addErrorEvent = [this](const std::string& text) { errorEvents_.push_back(text); };
        // The modify dialog as the panel makes it, answered as a trader would:
        // a new price, then the button.
        services.openModifyOrder = [this](std::shared_ptr<const Order> order,
                                          std::optional<PropertyType> focus) {
            modifyDialog_ = ModifyOrderViewController::makeForOrder(context_, std::move(order), focus);
            ASSERT_NE(modifyDialog_, nullptr);
            modifyDialog_->loadViewIfNeeded();
            modifyDialog_->builder()->price = *modifiedPrice_;
            modifyDialog_->validate(ValidationLevel::level1);
            EXPECT_FALSE(modifyDialog_->error()) << *modifyDialog_->error();
            modifyDialog_->sendOperation(nullptr);
        };
        // The orders table as the panel's factory makes it (its rows' cancel
        // buttons follow the library's cancel check).
        TradingTableContext orderTables = workingOrdersTableContext(context_);
        orderTables.crossRate = tables.crossRate;
        orders_ = std::make_unique<WorkingOrdersTableViewController>(context_, orderTables, services);
        orders_->resize(1400, 400);
        orders_->loadViewIfNeeded();

        PositionsPanelServices positionServices;
        positionServices.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
        positionServices.confirmPositionClosing = [] { return true; };
        positionServices.presentConfirmation = [](Alert& alert) { alert.okAction(); };
        positionServices.addErrorEvent = [this](const std::string& text) { errorEvents_.push_back(text); };
        // The positions table as the panel's factory makes it (its rows' close
        // buttons follow the library's close check).
        TradingTableContext positionTables = positionsTableContext(context_);
        positionTables.crossRate = tables.crossRate;
        positions_ =
            std::make_unique<PositionsTableViewController>(context_, positionTables, positionServices);
        positions_->resize(1400, 400);
        positions_->loadViewIfNeeded();
    }

    std::shared_ptr<const Position> newPosition(std::int64_t other = -1) const {
        for (const auto& shown : positions_->adapter()->filteredArrayRowItems) {
            const auto* item = dynamic_cast<const PositionsRowItem*>(shown.get());
            if (item != nullptr && item->position() != nullptr &&
                item->position()->positionID >= kFirstNewPosition && item->position()->positionID != other) {
                return std::make_shared<Position>(*item->position());
            }
        }
        return nullptr;
    }
    bool positionShown(std::int64_t id) const { return positions_->adapter()->rowFor(id) != nullptr; }

    const Order* workingRow(std::int64_t orderID) const {
        for (const auto& shown : orders_->adapter()->filteredArrayRowItems) {
            const auto* item = dynamic_cast<const WorkingOrdersRowItem*>(shown.get());
            if (item != nullptr && item->order() != nullptr && item->order()->orderID == orderID) {
                return item->order();
            }
        }
        return nullptr;
    }
    // The order of this run that works at the price, if the panel shows it.
    const Order* workingRowAt(const Decimal& price) const {
        for (const auto& shown : orders_->adapter()->filteredArrayRowItems) {
            const auto* item = dynamic_cast<const WorkingOrdersRowItem*>(shown.get());
            if (item != nullptr && item->order() != nullptr && item->order()->orderID >= 900001 &&
                std::abs(item->order()->price().doubleValue() - price.doubleValue()) < 1e-9) {
                return item->order();
            }
        }
        return nullptr;
    }

    // Clicks the button drawn in a row's column; false when no row that the
    // test takes draws one there.
    static bool pressRowImage(TableViewController& panel, const std::string& column,
                              const std::function<bool(const RowItem&)>& takes) {
        QuickTable& table = *panel.quickTable();
        table.grab();
        QuickTableButtonRenderer& buttons = table.buttonRenderer();
        const std::vector<QuickTableCellRect> images = buttons.cellImgRects;
        for (const QuickTableCellRect& image : images) {
            if (image.row && takes(*image.row) && image.column && image.column->identifier == column) {
                ChartMouseEvent click;
                click.location = image.rect.center();
                buttons.processMouseUp(click);
                return true;
            }
        }
        return false;
    }
    bool pressRowClose(std::int64_t positionID) {
        return pressRowImage(*positions_, "panel.positions.close", [positionID](const RowItem& row) {
            return row.position() != nullptr && row.position()->positionID == positionID;
        });
    }
    bool pressRowCancel(std::int64_t orderID) {
        return pressRowImage(*orders_, WorkingOrdersTableViewController::kCancelColumn,
                             [orderID](const RowItem& row) {
                                 return row.order() != nullptr && row.order()->orderID == orderID;
                             });
    }

    // Every shown column's title and texts fit the width the table gave it.
    static void expectColumnsWhole(QuickTable& table) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        table.layoutColumns();
        const auto& columns = table.visibleColumns();
        ASSERT_GE(columns.size(), 5u);
        const QFontMetricsF metrics(table.font());
        for (const auto& shown : columns) {
            SCOPED_TRACE(shown.column->identifier);
            const double room = shown.width - 2 * table.rowTextOffset;
            if (dynamic_cast<const InformativeColumnItem*>(shown.column.get()) == nullptr) {
                // A button column has its button for a title.
                EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(shown.column->title)), room)
                    << shown.column->title << " in " << shown.width;
            }
            for (const auto& row : table.adapter()->arrayRowItems) {
                const auto cell = row->cellItem(*shown.column);
                const QString value = QString::fromStdString(cell ? cell->stringValue().value_or("") : "");
                EXPECT_LE(metrics.horizontalAdvance(value), room)
                    << value.toStdString() << " in " << shown.width;
            }
        }
    }

    template <typename Row, typename Id>
    static void select(TableViewController& panel, Id id, const std::function<Id(const Row&)>& idOf) {
        QuickTable& table = *panel.quickTable();
        table.grab();
        auto& renderer = table.renderer();
        const auto& shown = panel.quickTable()->adapter()->filteredArrayRowItems;
        for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
            const auto* row = dynamic_cast<const Row*>(shown[index].get());
            if (row != nullptr && idOf(*row) == id) {
                renderer.processMouseDown(renderer.rowRects[index].rect.center(), 1, {});
                renderer.processMouseUp(renderer.rowRects[index].rect.center());
            }
        }
    }

    std::shared_ptr<MarketOperationsBuilder> order(std::int64_t tradable, MarketOperationType side,
                                                   OrderType type,
                                                   std::optional<Decimal> price = std::nullopt) {
        auto built =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        built->accountID = kAccount;
        built->symbolID = SymbolID(kRoute, tradable);
        built->side = side;
        built->orderType = type;
        built->validity = type == OrderType::market ? OrderValidity::day : OrderValidity::gtc;
        built->amount = Decimal(1);
        if (price) {
            built->price = *price;
        }
        return built;
    }

    // Sends the order from an order entry panel as its trade button does;
    // the panel's refusal, if it shows one.
    std::optional<std::string> sendFromOrderEntry(std::shared_ptr<MarketOperationsBuilder> built) {
        auto entry = std::make_unique<OrderEntryViewController>(
            context_, std::move(built), OrderEntryViewController::servicesOf(context_));
        entry->resize(460, 420);
        entry->loadViewIfNeeded();
        entry->validate(ValidationLevel::level1);
        if (entry->error()) {
            return entry->error();
        }
        entry->sendOperation(nullptr);
        return entry->error();
    }

    double bid(std::int64_t tradable) const {
        const auto symbol = test::session().dataCache()->symbolWithID(SymbolID(kRoute, tradable));
        const auto quote = symbol ? symbol->quote() : nullptr;
        return quote ? quote->realBid() : std::nan("");
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::shared_ptr<Settings> settings_;
    PanelContext context_;
    std::unique_ptr<WorkingOrdersTableViewController> orders_;
    std::unique_ptr<PositionsTableViewController> positions_;
    std::optional<Decimal> modifiedPrice_;
    // The modify dialog, open until the node answers its replace.
    std::unique_ptr<ModifyOrderViewController> modifyDialog_;
    std::vector<std::string> errorEvents_;
    int cancelsAsked_ = 0;
};

// The order entry checks of the library over the demo's instruments: every
// button of the chart's trade column was refused "by the trading session".
TEST_F(DemoTradingSimulatorTest, TheDemoAccountTradesEveryTradableInstrumentAndNotTheIndex) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    const auto cache = test::session().dataCache();
    const std::shared_ptr<const Account> demo = account();
    ASSERT_TRUE(demo);
    struct Case {
        std::int32_t route;
        std::int64_t tradable;
        bool tradable_;
    };
    for (const Case& c : {Case{kRoute, kEurUsd, true}, Case{kRoute, 1002, true}, Case{kRoute, kFuture, true},
                          Case{kRoute, kStock, true}, Case{kQuoteRoute, kIndex, false}}) {
        SCOPED_TRACE("tradable " + std::to_string(c.tradable));
        const auto symbol = cache->symbolWithID(SymbolID(c.route, c.tradable));
        ASSERT_TRUE(symbol);
        const auto entry =
            Validator::checkOrderEntry(*TradingContext::of(symbol.get()), symbol.get(), demo.get(), true);
        if (!c.tradable_) {
            EXPECT_TRUE(entry.has_value()) << "the quote-only index takes no order";
            EXPECT_NE(symbol->fullSymbolName().find("quotes only"), std::string::npos)
                << symbol->fullSymbolName();
            continue;
        }
        EXPECT_FALSE(entry) << *entry;
        for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stop}) {
            const auto allowed = Validator::checkOrderTypeAllowed(symbol.get(), demo.get(), type);
            EXPECT_FALSE(allowed) << "order type " << static_cast<int>(type) << ": " << *allowed;
            Order order;
            order.setSymbol(symbol);
            order.accountID = kAccount;
            order.operationType = MarketOperationType::buy;
            order.orderType = type;
            order.validity = type == OrderType::market ? OrderValidity::day : OrderValidity::gtc;
            order.setAmount(Decimal(1));
            if (type != OrderType::market) {
                order.setPrice(Decimal::fromString("100"));
            }
            const auto placed =
                Validator::checkPlaceOrder(*TradingContext::of(order), order, demo.get(), true);
            EXPECT_FALSE(placed) << "order type " << static_cast<int>(type) << ": " << *placed;
        }
    }
}

// A trader's round on the demo: market buy, position, limit worked, modified,
// cancelled, position closed.
TEST_F(DemoTradingSimulatorTest, AMarketBuyFillsALimitIsModifiedAndCancelledAndThePositionCloses) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    openPanels();
    ASSERT_TRUE(waitFor([&] { return std::isfinite(bid(kEurUsd)); }));

    // A market buy from the order entry panel fills; the position appears.
    const auto refused = sendFromOrderEntry(order(kEurUsd, MarketOperationType::buy, OrderType::market));
    ASSERT_FALSE(refused) << *refused;
    ASSERT_TRUE(waitFor([&] { return newPosition() != nullptr; }))
        << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    const auto position = newPosition();
    EXPECT_EQ(position->operationType, MarketOperationType::buy);
    std::printf("demo trading: market buy filled at %.5f\n", position->openPrice);

    // A limit buy well below the market works in the working orders panel.
    const Decimal below = Decimal::fromString("1.0000");
    ASSERT_LT(below.doubleValue(), bid(kEurUsd) - 0.01);
    const auto limitRefused =
        sendFromOrderEntry(order(kEurUsd, MarketOperationType::buy, OrderType::limit, below));
    ASSERT_FALSE(limitRefused) << *limitRefused;
    ASSERT_TRUE(waitFor([&] { return workingRowAt(below) != nullptr; }));
    const std::int64_t limitID = workingRowAt(below)->orderID;

    // Modified from its dialog: the row moves to the new price.
    modifiedPrice_ = Decimal::fromString("1.0100");
    orders_->refreshTradingPermission();
    select<WorkingOrdersRowItem, std::int64_t>(*orders_, limitID, [](const WorkingOrdersRowItem& row) {
        return row.order() ? row.order()->orderID : std::int64_t{-1};
    });
    orders_->modifyOrderBtnAction();
    ASSERT_TRUE(waitFor([&] {
        const Order* row = workingRow(limitID);
        return row != nullptr && std::abs(row->price().doubleValue() - 1.01) < 1e-9;
    })) << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    ASSERT_TRUE(modifyDialog_);
    EXPECT_TRUE(waitFor([&] { return modifyDialog_->isDismissed(); })) << "closed once the node took it";

    // Cancelled from the bar: the row leaves.
    select<WorkingOrdersRowItem, std::int64_t>(*orders_, limitID, [](const WorkingOrdersRowItem& row) {
        return row.order() ? row.order()->orderID : std::int64_t{-1};
    });
    orders_->cancelSelectedBtnAction();
    ASSERT_TRUE(waitFor([&] { return workingRow(limitID) == nullptr; }))
        << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());

    // A second limit is cancelled from its row's cancel button, after the
    // confirmation: the button did nothing in the terminal.
    const Decimal lower = Decimal::fromString("0.9900");
    const auto secondRefused =
        sendFromOrderEntry(order(kEurUsd, MarketOperationType::buy, OrderType::limit, lower));
    ASSERT_FALSE(secondRefused) << *secondRefused;
    ASSERT_TRUE(waitFor([&] { return workingRowAt(lower) != nullptr; }));
    const std::int64_t secondID = workingRowAt(lower)->orderID;
    const int askedBefore = cancelsAsked_;
    ASSERT_TRUE(pressRowCancel(secondID)) << "the row draws its cancel button";
    EXPECT_EQ(cancelsAsked_, askedBefore + 1) << "the cancel is confirmed first";
    ASSERT_TRUE(waitFor([&] { return workingRow(secondID) == nullptr; }))
        << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());

    // The position is closed from the bar.
    positions_->refreshTradingPermission();
    select<PositionsRowItem, std::int64_t>(
        *positions_, position->positionID, [](const PositionsRowItem& row) {
            return row.position() ? row.position()->positionID : std::int64_t{-1};
        });
    ASSERT_TRUE(positions_->closeSelectedButton->isEnabled());
    positions_->closeSelectedButton->click();
    ASSERT_TRUE(waitFor([&] { return !positionShown(position->positionID); }))
        << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());

    // A new market buy is closed from its row's close button, which did
    // nothing in the terminal.
    const auto againRefused = sendFromOrderEntry(order(kEurUsd, MarketOperationType::buy, OrderType::market));
    ASSERT_FALSE(againRefused) << *againRefused;
    ASSERT_TRUE(waitFor([&] { return newPosition(position->positionID) != nullptr; }))
        << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    const auto again = newPosition(position->positionID);
    positions_->refreshTradingPermission();
    ASSERT_TRUE(waitFor([&] { return positions_->allowTrading(); }));
    ASSERT_TRUE(pressRowClose(again->positionID)) << "the row draws its close button";
    ASSERT_TRUE(waitFor([&] { return !positionShown(again->positionID); }))
        << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    EXPECT_TRUE(errorEvents_.empty()) << errorEvents_.front();
}

// The demo's pre-loaded working orders are the trade node's own: the
// seeded limit is modified from its dialog and cancelled by its row's
// cancel button (both were refused "Unknown order").
TEST_F(DemoTradingSimulatorTest, TheSeededWorkingOrdersAreModifiedAndCancelled) {
    constexpr std::int64_t kSeededLimit = 5001;
    constexpr std::int64_t kSeededStop = 5002;
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    openPanels();
    ASSERT_TRUE(waitFor([&] { return workingRow(kSeededLimit) && workingRow(kSeededStop); }));

    modifiedPrice_ = Decimal::fromString("1.0500");
    orders_->refreshTradingPermission();
    select<WorkingOrdersRowItem, std::int64_t>(*orders_, kSeededLimit, [](const WorkingOrdersRowItem& row) {
        return row.order() ? row.order()->orderID : std::int64_t{-1};
    });
    orders_->modifyOrderBtnAction();
    ASSERT_TRUE(waitFor([&] {
        const Order* row = workingRow(kSeededLimit);
        return row != nullptr && std::abs(row->price().doubleValue() - 1.05) < 1e-9;
    })) << (modifyDialog_ && modifyDialog_->messageLineText() ? *modifyDialog_->messageLineText()
                                                              : std::string("no refusal"));
    EXPECT_TRUE(waitFor([&] { return modifyDialog_->isDismissed(); }));

    ASSERT_TRUE(waitFor([&] { return orders_->allowTrading(); }));
    for (const std::int64_t seeded : {kSeededLimit, kSeededStop}) {
        SCOPED_TRACE(seeded);
        ASSERT_TRUE(pressRowCancel(seeded)) << "the row draws its cancel button";
        ASSERT_TRUE(waitFor([&] { return workingRow(seeded) == nullptr; }))
            << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    }
    EXPECT_TRUE(errorEvents_.empty()) << errorEvents_.front();
}

// A limit picked from the order entry's order type list: the form is made
// anew around the list that was picked from (the terminal ended there).
TEST_F(DemoTradingSimulatorTest, PickingAnOrderTypeRemakesTheOrderForm) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    auto entry = std::make_unique<OrderEntryViewController>(
        context_, order(kEurUsd, MarketOperationType::buy, OrderType::market),
        OrderEntryViewController::servicesOf(context_));
    entry->resize(460, 420);
    entry->show();
    entry->loadViewIfNeeded();
    QCoreApplication::processEvents();
    QComboBox* types = nullptr;
    for (QComboBox* box : entry->findChildren<QComboBox*>()) {
        if (box->findText(QStringLiteral("Limit")) >= 0 && box->findText(QStringLiteral("Market")) >= 0) {
            types = box;
        }
    }
    ASSERT_NE(types, nullptr) << "the order type list";
    const int limit = types->findText(QStringLiteral("Limit"));
    types->setCurrentIndex(limit);
    Q_EMIT types->activated(limit);
    QCoreApplication::processEvents();
    EXPECT_EQ(entry->builder()->orderType, OrderType::limit);
}

// A positions panel made as the panel menu makes it, in half of a main
// window, read "…" in every column and -1.00 for the current prices (the
// demo's multi-asset account valued none of its positions: its instruments
// named no quote currency): the default columns fit their texts, and each
// position is valued.
TEST_F(DemoTradingSimulatorTest, APositionsPanelFromTheMenuShowsItsColumnsWholeAndCurrentPrices) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    ASSERT_TRUE(registerPositionsPanel(registry));
    std::unique_ptr<BaseViewController> made = makePanelController(registry, "PositionsTableViewController");
    auto* panel = dynamic_cast<TableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(700, 300);
    panel->show();
    panel->loadViewIfNeeded();
    QuickTable& table = *panel->quickTable();
    // The instruments' quotes come to the table's valuation: no -1 (the
    // price before any valuation) is shown.
    const auto current = table.adapter()->columnsDictionary.column("panel.positions.cur_price");
    ASSERT_TRUE(current);
    const auto valued = [&] {
        if (table.adapter()->arrayRowItems.empty()) {
            return false;
        }
        for (const auto& row : table.adapter()->arrayRowItems) {
            if (row->position() == nullptr || row->position()->currentPrice == -1) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(waitFor(valued)) << table.adapter()->arrayRowItems.size() << " rows, not valued";
    for (const auto& row : table.adapter()->arrayRowItems) {
        const auto value = row->cellItem(*current)->realValue();
        EXPECT_TRUE(!value || *value > 0) << *value;
    }
    expectColumnsWhole(table);
}

// The demo's positions as a trader watches them. A row's current price and
// Net P/L follow the quotes (the rows kept the record they were made with:
// the price stayed at its first value, blank after a restart); the profit is
// the price move in the account's money (the platform sent no opening cross
// rate: the GBP/USD row's profit was its whole value, 63,000 and more); and a
// position of the euro account is valued at the platform's cross rate (it
// sent none: "—").
TEST_F(DemoTradingSimulatorTest, PositionRowsFollowTheQuotesAndShowTheirProfitInTheAccountsMoney) {
    constexpr std::int64_t kGbpPosition = 7001;
    constexpr std::int64_t kEuroAccount = 1002;
    constexpr double kEurUsdRate = 1.0843;
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    openPanels();
    const auto shown = [&](std::int64_t id) -> const Position* {
        const auto row = positions_->adapter()->rowFor(id);
        return row ? row->position() : nullptr;
    };
    const auto netText = [&](std::int64_t id) {
        const auto row = positions_->adapter()->rowFor(id);
        const auto net = positions_->adapter()->columnsDictionary.column("panel.positions.Net_PL");
        return row && net && net->stringValue ? net->stringValue(*row).value_or("") : std::string();
    };
    // Long 0.5 lot of 100,000 GBP at 1.265 on the dollar asset of DEMO-1001
    // (a multi-asset account: its amounts are in the quote currency, USD).
    const auto valuedAtItsPrice = [&](double& price) {
        const Position* row = shown(kGbpPosition);
        if (row == nullptr || !(row->currentPrice > 0) || !row->netPnL) {
            return false;
        }
        price = row->currentPrice;
        return std::abs(row->grossPnL - 0.5 * 100000 * (row->currentPrice - 1.265)) < 1e-6 &&
               std::isfinite(*row->netPnL);
    };
    double first = 0;
    ASSERT_TRUE(waitFor([&] { return valuedAtItsPrice(first); }))
        << (shown(kGbpPosition) ? shown(kGbpPosition)->grossPnL : std::nan(""));
    const double firstNet = *shown(kGbpPosition)->netPnL;
    double moved = first;
    ASSERT_TRUE(waitFor([&] { return valuedAtItsPrice(moved) && moved != first; }))
        << "the row stayed at " << first;
    EXPECT_NE(*shown(kGbpPosition)->netPnL, firstNet);

    // A euro position of dollars' worth: its profit in euros.
    auto buy = order(kEurUsd, MarketOperationType::buy, OrderType::market);
    buy->accountID = kEuroAccount;
    const auto refused = sendFromOrderEntry(std::move(buy));
    ASSERT_FALSE(refused) << *refused;
    std::int64_t euroPosition = -1;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& row : positions_->adapter()->arrayRowItems) {
            const Position* position = row->position();
            if (position != nullptr && position->accountID == kEuroAccount &&
                position->positionID >= kFirstNewPosition) {
                euroPosition = position->positionID;
            }
        }
        return euroPosition != -1;
    })) << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    ASSERT_TRUE(waitFor([&] {
        const Position* row = shown(euroPosition);
        return row != nullptr && row->currentPrice > 0 && row->netPnL && std::isfinite(*row->netPnL) &&
               std::abs(row->grossPnL -
                        100000 * (row->currentPrice - row->price().doubleValue()) / kEurUsdRate) < 1e-6;
    })) << netText(euroPosition)
        << " at " << shown(euroPosition)->currentPrice << ", gross " << shown(euroPosition)->grossPnL
        << ", opened at " << shown(euroPosition)->price().doubleValue() << " × "
        << shown(euroPosition)->openCrossPrice;
    EXPECT_NE(netText(euroPosition).find_first_of("0123456789"), std::string::npos) << netText(euroPosition);
}

// A money text of the positions table split into its number and its
// currency ("-10.90 USD" gives -10.9 and "USD"); no number gives NaN.
struct MoneyText {
    double value = std::nan("");
    std::string currency;
};
MoneyText moneyText(const std::string& text) {
    MoneyText money;
    const auto blank = text.rfind(' ');
    if (blank == std::string::npos) {
        return money;
    }
    money.currency = text.substr(blank + 1);
    std::string number;
    const std::string head = text.substr(0, blank);
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head.compare(i, 3, "\u2212") == 0) {
            number += '-';
            i += 2;
        } else if (head[i] != ',' && head[i] != ' ') {
            number += head[i];
        }
    }
    // The text's own decimal point, whatever the C library's locale.
    double value = 0;
    const char* const last = number.data() + number.size();
    if (const auto [end, error] = std::from_chars(number.data(), last, value);
        !number.empty() && error == std::errc() && end == last) {
        money.value = value;
    }
    return money;
}

// A GBP/USD half lot bought on each demo account: its row shows a Net P/L,
// the price move from the fill to the quote's bid in the money of the asset
// the position is valued on, less the position's commission, plus its swap,
// and labels it with that money: the dollar on the multi-asset DEMO-1001 (the
// row said "GBP" of a dollar figure), the euro on the euro account. The
// totals row sums the rows' Net P/L in its own currency at the cross rates,
// never two currencies one for one.
TEST_F(DemoTradingSimulatorTest, ABoughtPositionShowsItsNetProfitFromTheFillAndTheQuote) {
    constexpr std::int64_t kGbpUsd = 1002;
    constexpr double kEurUsdRate = 1.0843;
    struct Case {
        std::int64_t account;
        double usdInAccountsMoney;
        const char* label;
    };
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    openPanels();
    ASSERT_TRUE(waitFor([&] { return std::isfinite(bid(kGbpUsd)); }));
    const auto net = positions_->adapter()->columnsDictionary.column("panel.positions.Net_PL");
    ASSERT_TRUE(net && net->stringValue);
    const auto textOf = [&](const RowItem& row) { return net->stringValue(row).value_or(""); };
    for (const Case& c : {Case{kAccount, 1.0, "USD"}, Case{1002, 1 / kEurUsdRate, "EUR"}}) {
        SCOPED_TRACE("account " + std::to_string(c.account));
        const auto held = [&]() -> std::shared_ptr<const Position> {
            for (const auto& row : positions_->adapter()->arrayRowItems) {
                const Position* position = row->position();
                if (position != nullptr && position->accountID == c.account && position->symbolID &&
                    position->symbolID->tradableID() == kGbpUsd) {
                    return std::make_shared<Position>(*position);
                }
            }
            return nullptr;
        };
        const double before = held() ? held()->amount().doubleValue() : 0;
        auto buy = order(kGbpUsd, MarketOperationType::buy, OrderType::market);
        buy->accountID = c.account;
        buy->amount = Decimal::fromString("0.5");
        const auto refused = sendFromOrderEntry(std::move(buy));
        ASSERT_FALSE(refused) << *refused;
        ASSERT_TRUE(waitFor([&] {
            const auto position = held();
            return position && std::abs(position->amount().doubleValue() - before - 0.5) < 1e-9;
        })) << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
        const auto netText = [&] {
            const auto position = held();
            const auto row = position ? positions_->adapter()->rowFor(position->positionID) : nullptr;
            return row ? textOf(*row) : std::string();
        };
        const auto valued = [&] {
            const auto position = held();
            if (!position || !(position->currentPrice > 0) || !position->netPnL ||
                !std::isfinite(*position->netPnL)) {
                return false;
            }
            const double gross = position->amount().doubleValue() * 100000 *
                                 (position->currentPrice - position->price().doubleValue()) *
                                 c.usdInAccountsMoney;
            const MoneyText shown = moneyText(netText());
            return std::abs(position->grossPnL - gross) < 1e-6 &&
                   std::abs(*position->netPnL - (gross - position->commission + position->swap)) < 1e-6 &&
                   std::abs(shown.value - *position->netPnL) < 0.0051;
        };
        EXPECT_TRUE(waitFor(valued)) << "Net P/L \"" << netText() << "\" at "
                                     << (held() ? held()->currentPrice : std::nan("")) << ", gross "
                                     << (held() ? held()->grossPnL : std::nan(""));
        EXPECT_EQ(moneyText(netText()).currency, c.label) << netText();
    }

    // The totals row against the rows: each row's Net P/L converted from the
    // currency it is labelled in to the totals' currency.
    const std::map<std::pair<std::string, std::string>, double> rates = {{{"USD", "USD"}, 1.0},
                                                                         {{"EUR", "EUR"}, 1.0},
                                                                         {{"EUR", "USD"}, kEurUsdRate},
                                                                         {{"USD", "EUR"}, 1 / kEurUsdRate}};
    std::string found;
    const auto totalled = [&] {
        QuickTableAdapter& adapter = *positions_->adapter();
        adapter.updateTotals();
        if (!adapter.totalRowItem) {
            found = "no totals row";
            return false;
        }
        const MoneyText total = moneyText(textOf(*adapter.totalRowItem));
        double sum = 0;
        std::ostringstream rows;
        for (const auto& row : adapter.filteredArrayRowItems) {
            const Position* position = row->position();
            if (position == nullptr || !position->netPnL || !std::isfinite(*position->netPnL)) {
                continue;
            }
            const MoneyText shown = moneyText(textOf(*row));
            rows << " " << textOf(*row);
            const auto rate = rates.find({shown.currency, total.currency});
            if (rate == rates.end()) {
                found = "no rate from \"" + shown.currency + "\" to \"" + total.currency + "\";" + rows.str();
                return false;
            }
            sum += *position->netPnL * rate->second;
        }
        found = "total " + textOf(*adapter.totalRowItem) + ", rows" + rows.str() + ", expected " +
                std::to_string(sum);
        return std::abs(total.value - sum) < 0.0051;
    };
    EXPECT_TRUE(waitFor(totalled)) << found;
}

// The index future's seeded short on the dollar account, over a run of
// prices: the row is valued at the price it shows as current, a price of the
// instrument's tick grid; its gross P/L is the move from its opening in ticks
// at the instrument's tick cost, its net P/L that less its commission plus
// its swap (it showed 6012.50 against 6012.25 and half a tick's loss: it was
// valued at a print in the middle of a one-tick spread).
TEST_F(DemoTradingSimulatorTest, TheFuturesShortIsValuedInWholeTicksAtThePriceItShowsAsCurrent) {
    constexpr std::int64_t kSeededShort = 7002;
    constexpr int kPrices = 16;
    // What the scenario's record of ESH7 says a tick is and costs.
    constexpr double kTickSize = 0.25;
    constexpr double kTickCost = 12.5;
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    openPanels();
    const auto currentText = [&] {
        const auto row = positions_->adapter()->rowFor(kSeededShort);
        const auto column = positions_->adapter()->columnsDictionary.column("panel.positions.cur_price");
        return row && column && column->stringValue ? column->stringValue(*row).value_or("") : std::string();
    };
    // The prices the row was valued at, and what was wrong with each.
    std::set<double> prices;
    std::map<double, std::string> faults;
    const auto sample = [&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto row = positions_->adapter()->rowFor(kSeededShort);
        const Position* p = row ? row->position() : nullptr;
        if (p != nullptr && p->currentPrice > 0 && p->netPnL && prices.insert(p->currentPrice).second) {
            const double ticks = (p->currentPrice - p->price().doubleValue()) / kTickSize;
            const double gross = -p->amount().doubleValue() * ticks * kTickCost;
            const double net = gross - p->commission + p->swap;
            const std::string shown = currentText();
            // The text's own decimal point, whatever the C library's locale.
            double shownPrice = std::nan("");
            std::from_chars(shown.data(), shown.data() + shown.size(), shownPrice);
            if (std::abs(ticks - std::round(ticks)) > 1e-6 ||
                !(std::abs(shownPrice - p->currentPrice) < 1e-9) || std::abs(p->grossPnL - gross) > 1e-6 ||
                std::abs(*p->netPnL - net) > 1e-6) {
                std::ostringstream fault;
                fault << "shown as " << shown << ", gross " << p->grossPnL << " (" << gross << "), net "
                      << *p->netPnL << " (" << net << ")";
                faults[p->currentPrice] = fault.str();
            }
        }
        return static_cast<int>(prices.size()) >= kPrices;
    };
    EXPECT_TRUE(SimulatorFixture::waitFor(sample, std::chrono::seconds(30))) << prices.size() << " prices";
    ASSERT_TRUE(positions_->adapter()->rowFor(kSeededShort) != nullptr);
    EXPECT_EQ(positions_->adapter()->rowFor(kSeededShort)->position()->operationType,
              MarketOperationType::sell);
    for (const auto& [price, fault] : faults) {
        ADD_FAILURE() << "valued at " << price << ": " << fault;
    }
}

// The balance of the euro account over a round trip of a lot of EUR/USD:
// the buy costs its commission, the plan's dollars in euros at the cross rate
// the terminal uses (it took 2.50 dollars off the euro balance as euros);
// the close books the profit of the close's fill over the position's
// opening in euros, less the close's commission, and its trade carries that
// profit (the balance rose by the traded value after closing a loss, on an
// asset account of dollars the euro account does not hold).
TEST_F(DemoTradingSimulatorTest, TheBalanceBooksACloseAsItsProfitLessTheCommissions) {
    constexpr std::int64_t kEuroAccount = 1002;
    constexpr std::int64_t kEuro = 2;
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    openPanels();
    ASSERT_TRUE(waitFor([&] { return std::isfinite(bid(kEurUsd)); }));
    const auto balance = [&] {
        const auto euro = test::session().dataCache()->accountsDictionary.valueForKey(kEuroAccount);
        return euro && *euro ? (*euro)->assetAccounts.at(kEuro)->balance : std::nan("");
    };
    const auto tradesOf = [&](MarketOperationType side) {
        std::vector<std::shared_ptr<const Trade>> found;
        for (const auto& trade : test::session().dataCache()->tradesDictionary.allValues()) {
            if (trade && trade->accountID == kEuroAccount && trade->operationType == side) {
                found.push_back(trade);
            }
        }
        return found;
    };
    const double start = balance();
    ASSERT_EQ(start, 25000) << "the transfer's balance";

    auto buy = order(kEurUsd, MarketOperationType::buy, OrderType::market);
    buy->accountID = kEuroAccount;
    const auto refused = sendFromOrderEntry(std::move(buy));
    ASSERT_FALSE(refused) << *refused;
    std::shared_ptr<const Position> opened;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& row : positions_->adapter()->arrayRowItems) {
            const Position* position = row->position();
            if (position != nullptr && position->accountID == kEuroAccount &&
                position->positionID >= kFirstNewPosition) {
                opened = std::make_shared<Position>(*position);
            }
        }
        return opened && tradesOf(MarketOperationType::buy).size() == 1;
    })) << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    const auto openTrade = tradesOf(MarketOperationType::buy).front();
    const double dollarsInEuros = test::session().quoteBox().crossRate("USD", "EUR");
    ASSERT_TRUE(std::isfinite(dollarsInEuros) && dollarsInEuros > 0);
    // The platform books each fee and profit in the account's money, to the cent.
    const auto cents = [](double value) { return std::round(value * 100) / 100; };
    // The decoded commission of a trade is what it cost: below 0. A market
    // lot pays the plan's 2.50 and 0.30 for taking liquidity, in dollars.
    EXPECT_NEAR(openTrade->commission, -cents(2.8 * dollarsInEuros), 1e-9);
    EXPECT_NEAR(opened->commission, -openTrade->commission, 1e-9);
    ASSERT_TRUE(waitFor([&] { return std::abs(balance() - (start + openTrade->commission)) < 1e-9; }))
        << balance() << " after the buy, from " << start;

    // Closed from its row's close button: the balance moves by the closing
    // fill's profit, in euros at the platform's rate, and its commission.
    const double beforeClose = balance();
    positions_->refreshTradingPermission();
    ASSERT_TRUE(waitFor([&] { return positions_->allowTrading(); }));
    ASSERT_TRUE(pressRowClose(opened->positionID)) << "the row draws its close button";
    ASSERT_TRUE(waitFor([&] {
        return !positionShown(opened->positionID) && tradesOf(MarketOperationType::sell).size() == 1;
    })) << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    const auto closeTrade = tradesOf(MarketOperationType::sell).front();
    EXPECT_NEAR(closeTrade->commission, -cents(2.8 * dollarsInEuros), 1e-9);
    const double realised = cents(opened->amount().doubleValue() * 100000 *
                                  (closeTrade->price().doubleValue() * dollarsInEuros -
                                   opened->price().doubleValue() * opened->openCrossPrice));
    EXPECT_TRUE(waitFor([&] {
        return std::abs(balance() - (beforeClose + realised + closeTrade->commission)) < 1e-6;
    })) << balance()
        << " after the close, from " << beforeClose << ": profit " << realised << ", commission "
        << closeTrade->commission;
    EXPECT_NEAR(closeTrade->grossPnL.value_or(NAN), realised, 1e-6) << "the close's trade carries its profit";
    const auto euro = test::session().dataCache()->accountsDictionary.valueForKey(kEuroAccount);
    EXPECT_EQ((*euro)->assetAccounts.count(1), 0u) << "no dollar asset account on the euro account";
}

// A working orders panel made as the panel menu makes it read "…" in every
// column in half of the demo's main window (1600 pixels wide), and showed no
// price for the demo's stop loss: its default columns fit their texts and
// hold the stop's price.
TEST_F(DemoTradingSimulatorTest, AWorkingOrdersPanelFromTheMenuShowsItsColumnsWhole) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    ASSERT_TRUE(registerWorkingOrdersPanel(registry));
    std::unique_ptr<BaseViewController> made =
        makePanelController(registry, "WorkingOrdersTableViewController");
    auto* panel = dynamic_cast<TableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(800, 300);
    panel->show();
    panel->loadViewIfNeeded();
    const auto& rows = panel->quickTable()->adapter()->arrayRowItems;
    const auto stopLoss = [&rows]() -> RowItemPtr {
        for (const auto& row : rows) {
            if (row->order() != nullptr && row->order()->orderType == OrderType::stop) {
                return row;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return stopLoss() != nullptr; })) << "the demo's stop loss";
    expectColumnsWhole(*panel->quickTable());
    // The stop's price, 6050, in a column shown at the panel's opening.
    std::vector<std::string> shown;
    for (const auto& visible : panel->quickTable()->visibleColumns()) {
        const auto cell = stopLoss()->cellItem(*visible.column);
        shown.push_back(visible.column->identifier + " " + (cell ? cell->stringValue().value_or("") : ""));
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "panel.orders.StopPrice 6050.00"), shown.end())
        << testing::PrintToString(shown);
}

} // namespace
} // namespace demotrading
} // namespace quantelo
