#include "trading/positions/PositionsPanelFactory.h"

#include "cache/DataCache.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelRegistry.h"

namespace quantelo {

namespace {

// The confirmation a key names, of the settings the user keeps.
bool* confirmationField(Settings& settings, const std::string& key) {
    if (key == "general.settings.confirm.PositionClosing") {
        return &settings.confirmPositionClosing;
    }
    if (key == "general.settings.confirm.PositionReversing") {
        return &settings.confirmPositionReversing;
    }
    if (key == "general.settings.confirm.OrderModifications") {
        return &settings.confirmModifications;
    }
    return nullptr;
}

} // namespace

TradingTableContext positionsTableContext(const PanelContext& context) {
    TradingTableContext tables;
    tables.disableRegionalFormattingNumbers = context.trading.disableRegionalFormattingNumbers &&
                                              context.trading.disableRegionalFormattingNumbers();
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
    tables.canOperatePosition = [](const Position& position) {
        return Validator::canClosePosition(*TradingContext::of(position), position);
    };
    return tables;
}

PositionsPanelServices positionsPanelServices(const PanelContext& context) {
    PositionsPanelServices services;
    const std::shared_ptr<Settings> settings = context.settings;
    services.confirmPositionClosing = [settings] { return settings && settings->confirmPositionClosing; };
    services.confirmPositionReversing = [settings] { return settings && settings->confirmPositionReversing; };
    services.warnIfQtyToCloseMoreMaxLot = [settings] {
        return settings && settings->warnIfQtyToCloseMoreMaxLot;
    };
    services.writeSetting = [settings](const std::string& key, bool value) {
        if (!settings) {
            return;
        }
        if (bool* field = confirmationField(*settings, key)) {
            *field = value;
            settings->save();
        }
    };
    const auto unlocked = context.connection.isTradingUnlocked;
    services.isTradingUnlocked = [unlocked] { return !unlocked || unlocked(); };
    services.addErrorEvent = context.trading.addErrorEvent;
    const SessionLookups lookups = context.lookups;
    const auto rules = context.trading.settingsRules;
    services.orderEntryEnvironment = [lookups, settings, rules] {
        OrderEntryEnvironment environment;
        environment.cache = [lookups]() -> std::shared_ptr<const DataCache> { return lookups.dataCache(); };
        environment.wording = lookups.localization;
        environment.settings = settings;
        environment.settingsRules = rules;
        return std::optional<OrderEntryEnvironment>(environment);
    };
    PositionDialogServices& dialogs = services.dialogs;
    dialogs.confirmModifications = [settings] { return settings && settings->confirmModifications; };
    dialogs.writeSetting = services.writeSetting;
    dialogs.logModification = context.trading.addPositionModifyEvent;
    dialogs.playModifySound = [] { SoundManager::shared().playSound(SoundManager::ESoundType::modify); };
    dialogs.disableRegionalFormattingNumbers = context.trading.disableRegionalFormattingNumbers &&
                                               context.trading.disableRegionalFormattingNumbers();
    return services;
}

bool registerPositionsPanel(PanelRegistry& registry) {
    return registry.registerPanel(PositionsTableViewController::kRegistryName,
                                  KeyedRowsTableViewController::panelFactory([](const PanelContext& context) {
                                      return std::make_unique<PositionsTableViewController>(
                                          context, positionsTableContext(context),
                                          positionsPanelServices(context));
                                  }));
}

} // namespace quantelo
