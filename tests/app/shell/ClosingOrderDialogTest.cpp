// A closing order of the working orders panel opens its position's modify
// dialog through the shell's registration: the positions' dialogs sit beside
// the orders panel, so the shell joins them.

#include "app/trading/OrderEntryTestSupport.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/model/PropertyType.h"
#include "shell/PanelKinds.h"
#include "support/TestApplication.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelRegistry.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

// Ten bounded passes rather than one, because handling an event may post another; a widget that
// keeps reposting cannot hang the test. Each pass delivers the posted events, then handles what is
// pending without waiting for more.
void drainQueue() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A connected session with trading unlocked and protective orders off.
class ConnectedTrading : public TradingContext {
public:
    bool isReady() const override { return true; }
    bool isNetworkReachable() const override { return true; }
    bool isTradingUnlocked() const override { return true; }
    bool allowProtectiveOrders() const override { return false; }
    std::optional<std::int64_t> userID() const override { return std::nullopt; }
    // One to one for every pair of currencies, so no conversion changes an amount.
    double crossRate(const std::string&, const std::string&) const override { return 1.0; }
    std::shared_ptr<const AssetAccount> resolveAssetAccount(std::int64_t, const SymbolID&,
                                                            MarketOperationType) const override {
        return nullptr;
    }
    std::shared_ptr<const AssetType> baseAsset(const Instrument&) const override { return nullptr; }
    std::shared_ptr<const AssetType> quoteAsset(const Instrument&) const override { return nullptr; }
};

// SetUp builds a world in which the account, instrument and route all permit trading, then puts
// one open position into the cache that the panel's context looks things up in. The test body adds
// only the closing order.
class ClosingOrderDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        installTradingPropertyEditors();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        world.account->rules.allowSLTP = true;
        world.account->rules.allowTrading = true;
        // No trading session in this world: the account may trade out of one.
        world.account->rules.allowTradingOutOfSession = true;
        world.account->tradingStatus = AccountTradingStatus::active;
        // The all-id entry goes into both visibility sets, so neither the test's instrument group
        // nor its route has to be listed by its own id.
        world.account->rules.visibilityInstrumentGroup.insert(AccountRules::kAllID);
        world.account->rules.visibilityRoutes.insert(static_cast<std::int32_t>(AccountRules::kAllID));
        auto instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::equities;
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {world.route->routeID};
        // Or-ed in, so the flags the route already carries stay set.
        world.route->tradeMode |= Route::kTradingFlag;
        world.symbolBuilder().instrument(instrument);
        world.symbolEnvironment->setTrading(std::make_shared<ConnectedTrading>());
        cache = world.makeCache();
        context.lookups = SessionLookups::over(cache);
        context.settings = world.settings;
        context.trading.settingsRules = [] { return SettingsRules{}; };
        // Errors are collected instead of shown, which lets the test check that opening the dialog
        // reported none.
        context.trading.addErrorEvent = [this](const std::string& text) { errors.push_back(text); };
        position = std::make_shared<Position>();
        position->positionID = 5;
        position->account = world.account;
        position->accountID = world.account->accountID;
        position->setSymbol(world.symbol);
        position->operationType = MarketOperationType::buy;
        position->setAmount(Decimal(std::int64_t{2}));
        position->setPrice(Decimal(std::int64_t{50}));
        // The key is the position's id, 5; the closing order carries the same number in its
        // positionID, and that is the link between the two.
        cache->positionsDictionary.setValue(position, position->positionID);
    }
    // Removes dialogs that outlived the test body, so none stays among the application's top-level
    // widgets for a later test to find. The list is returned by value, so deleting a widget does
    // not change what the loop walks over.
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<ModifyPositionViewController*>(widget) != nullptr) {
                delete widget;
            }
        }
    }
    // Hidden dialogs do not count; the answer is null when no dialog is visible.
    ModifyPositionViewController* openDialog() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<ModifyPositionViewController*>(widget);
                dialog != nullptr && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Declared first and so destroyed last, after the world, cache and context below it.
    ScopedQtMainQueue mainQueue;
    test::OrderEntryWorld world;
    std::shared_ptr<DataCache> cache;
    PanelContext context;
    std::shared_ptr<Position> position;
    std::vector<std::string> errors;
};

TEST_F(ClosingOrderDialogTest, TheRegisteredPanelOpensThePositionsDialogOnTheField) {
    PanelRegistry registry;
    // The factory comes from the shell's own registration rather than being put together here, so
    // the join between the orders panel and the positions' dialog is part of what is tested.
    registerPanelKinds(registry);
    const PanelFactory* factory = registry.factory(WorkingOrdersTableViewController::kRegistryName);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<BaseViewController> made = factory->makeNew(context);
    // Only a typed view of the panel; `made` keeps the ownership until the test ends.
    auto* panel = dynamic_cast<WorkingOrdersTableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 300);
    panel->show();

    Order closing;
    closing.orderID = 41;
    closing.account = world.account;
    closing.accountID = world.account->accountID;
    closing.setSymbol(world.symbol);
    // The opposite side of the position and its full size: a buy of 2 at 50 is closed by a sell of
    // 2 with a limit of 52, a price in profit, which matches the tpPrice field asked for below.
    closing.operationType = MarketOperationType::sell;
    closing.orderType = OrderType::limit;
    closing.validity = OrderValidity::gtc;
    closing.setPrice(Decimal(std::int64_t{52}));
    closing.setAmount(Decimal(std::int64_t{2}));
    // Marks the order as closing, and the next line names the position it closes.
    closing.isOpen = false;
    closing.positionID = 5;
    panel->modifyOrder(closing, PropertyType::tpPrice);
    // The queue is drained before looking, so that work posted by the call has run.
    drainQueue();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ModifyPositionViewController* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), panel->window());
    EXPECT_EQ(dialog->position()->positionID, 5);
    EXPECT_EQ(dialog->position()->clientPanelID, KXPanelId::desktop_Orders_DC);
    // The form is the position's (the focus field is then the dialog's to keep).
    ASSERT_NE(dialog->builder(), nullptr);
    // Deleted now, because openDialog() would otherwise find this first dialog again and the last
    // check could not tell whether a second one had opened.
    delete dialog;

    // A closing order whose position has left the cache opens nothing.
    cache->positionsDictionary.removeValue(5);
    panel->modifyOrder(closing, PropertyType::tpPrice);
    drainQueue();
    EXPECT_EQ(openDialog(), nullptr);
}

} // namespace
} // namespace quantelo
