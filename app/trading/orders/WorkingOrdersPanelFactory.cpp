/*
 * Connects the working orders panel to the session: one function turns a PanelContext into the
 * table's context, another into the panel's services, and the registration stores a factory that
 * runs both for each panel it makes. The services are mostly closures over copies of functions,
 * look-ups and shared pointers, so they do not depend on the caller's context reference staying
 * alive. Settings and caches are read when a closure is called, but the number formatting flag and
 * the protective orders rule are read once, as the panel is made.
 */
#include "trading/orders/WorkingOrdersPanelFactory.h"

#include "cache/DataCache.h"
#include "settings/Settings.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/model/OrderEntryEnvironment.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelRegistry.h"

namespace quantelo {

TradingTableContext workingOrdersTableContext(const PanelContext& context) {
    TradingTableContext tables;
    // A missing function counts as false, which leaves regional formatting on.
    tables.disableRegionalFormattingNumbers = context.trading.disableRegionalFormattingNumbers &&
                                              context.trading.disableRegionalFormattingNumbers();
    // Without a rules function a default-made SettingsRules decides. The environment of the order
    // forms below keeps the function itself instead of its result.
    const SettingsRules rules =
        context.trading.settingsRules ? context.trading.settingsRules() : SettingsRules{};
    tables.allowProtectiveOrders = rules.allowProtectiveOrders;
    // Read through the look-ups at each use: a panel kept open across a
    // reconnect shows the fresh cache's rows.
    tables.dataCache = [lookups = context.lookups]() -> std::shared_ptr<const DataCache> {
        return lookups.dataCache();
    };
    tables.wording = context.lookups.localization;
    tables.crossRate = context.trading.crossRate;
    tables.canOperateOrder = [](const Order& order) {
        const auto refusal = Validator::checkCancelOrder(*TradingContext::of(order), order, false);
        // No refusal and a refusal with empty text both mean the order can be operated; only a
        // written reason blocks it.
        return !refusal || refusal->empty();
    };
    return tables;
}

WorkingOrdersPanelServices workingOrdersPanelServices(const PanelContext& context,
                                                      PositionDialogOpener opener) {
    WorkingOrdersPanelServices services;
    // Without an opener the service stays unassigned. Otherwise the closure takes its own copy of
    // the whole context, since it runs after this function has returned.
    if (opener) {
        services.openModifyPosition = [opener = std::move(opener),
                                       context](QWidget& presenter, std::shared_ptr<const Position> position,
                                                std::optional<PropertyType> focus) {
            opener(context, presenter, std::move(position), focus);
        };
    }
    const std::shared_ptr<Settings> settings = context.settings;
    // The setting is read at each call, so a change applies to the next order; with no settings
    // object the answer is false.
    services.confirmOrderCancelation = [settings] { return settings && settings->confirmOrderCancelation; };
    services.confirmOrderModifications = [settings] { return settings && settings->confirmModifications; };
    services.writeSetting = [settings](const std::string& key, bool value) {
        // Only this key is written, and it is saved at once; any other key leaves the settings as
        // they were.
        if (settings && key == "general.settings.confirm.OrderCancelation") {
            settings->confirmOrderCancelation = value;
            settings->save();
        }
    };
    const auto unlocked = context.connection.isTradingUnlocked;
    // A connection that supplies no lock check counts as unlocked.
    services.isTradingUnlocked = [unlocked] { return !unlocked || unlocked(); };
    services.addErrorEvent = context.trading.addErrorEvent;
    // The closures below copy this environment when they are made, so its fields must be filled
    // before them; one set later would not reach them.
    OrderEntryEnvironment environment;
    const SessionLookups lookups = context.lookups;
    environment.cache = [lookups]() -> std::shared_ptr<const DataCache> { return lookups.dataCache(); };
    environment.wording = lookups.localization;
    environment.settings = settings;
    environment.settingsRules = context.trading.settingsRules;
    services.slTpInOffset = [environment](const Order& order) {
        return MarketOperationsBuilder::isSlTpInOffset(environment, &order, order.orderType);
    };
    // The order forms' words for one order's cancel.
    services.orderTexts = [environment, lookups](const Order& order) {
        // Stays empty when the account or the symbol is not found, or when the order has no symbol
        // identifier, so the caller must handle a result without texts.
        std::optional<WorkingOrdersPanelServices::Texts> texts;
        const auto account = lookups.account(order.accountID);
        const auto symbol = order.symbolID ? lookups.symbol(*order.symbolID) : nullptr;
        if (account && symbol) {
            MarketOperationsBuilder builder =
                MarketOperationsBuilder::initWithOrder(environment, std::make_shared<const Order>(order));
            const auto made = MarketOperationUtils::orderConfirmationText(builder, *symbol, *account,
                                                                          OrderAction::cancel, false);
            texts = WorkingOrdersPanelServices::Texts{made.title, made.message};
        }
        return texts;
    };
    return services;
}

// Passes on the registry's own answer. The opener is copied into the factory and again for each
// panel, so that every panel made from one registration gets a working one.
bool registerWorkingOrdersPanel(PanelRegistry& registry, PositionDialogOpener opener) {
    return registry.registerPanel(
        WorkingOrdersTableViewController::kRegistryName,
        KeyedRowsTableViewController::panelFactory([opener](const PanelContext& context) {
            return std::make_unique<WorkingOrdersTableViewController>(
                context, workingOrdersTableContext(context), workingOrdersPanelServices(context, opener));
        }));
}

} // namespace quantelo
