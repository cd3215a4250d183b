/*
 * Fills a panel registry with the factories of the application's panel kinds and sets the
 * process-wide hooks that connect panels to one another. Most kinds register themselves; the
 * password dialog, chart and notifications are assembled here because they need something from
 * outside their own class. The symbol information hook builds its content from the registry by
 * name, so that kind has to be registered before a pop-up asks for it. The lookup hooks find their
 * target in the root window's open panels at call time, and the modify-position dialog is handed
 * to the working orders panel as a plain function.
 */
#include "shell/PanelKinds.h"

#include "account/AccountDetailsTableViewController.h"
#include "account/AssetsPanelViewController.h"
#include "account/WithdrawalViewController.h"
#include "accounts/Account.h"
#include "chart/ChartPanelAggregationPopUp.h"
#include "chart/DrawingTypeMenuItem.h"
#include "chart/panel/ChartPanelViewController.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "info/branding/BrandingToolController.h"
#include "info/scanners/GainersLosersListViewController.h"
#include "info/scanners/HighLowListViewController.h"
#include "info/scanners/MarketConsensusViewController.h"
#include "info/symbolinfo/SymbolInfoPopup.h"
#include "info/symbolinfo/SymbolInfoViewController.h"
#include "login/ChangePasswordViewController.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "market/timesales/TimeSalesTableViewController.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "messages/news/RssTableViewController.h"
#include "messages/notifications/NotificationsViewController.h"
#include "messages/products/ProductsViewController.h"
#include "reports/EventLogTableViewController.h"
#include "reports/ReportViewController.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orders/WorkingOrdersPanelFactory.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/positions/PositionsPanelFactory.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/main/SymbolInfoPopup.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/SymbolInfoPopupSlot.h"

#include <QPointer>

#include <charconv>
#include <string>

namespace quantelo {

void registerPanelKinds(PanelRegistry& registry, std::function<void()> logoutByUser) {
    // Each panel kind adds its line here:
    //     registry.registerPanel("<RegistryName>", <kind>PanelFactory());
    {
        PanelFactory passwords;
        // One dialog for both passwords: the trading one by its own name.
        passwords.makeModal = [logoutByUser](const PanelContext& context, std::string_view name) {
            // The flag depends only on the requested name: "ChangeTradingPasswordViewController"
            // gives false, any other name gives true.
            auto dialog = std::make_unique<ChangePasswordViewController>(
                context, name != "ChangeTradingPasswordViewController");
            // Set after construction, so the dialog's constructor can't rely on it. Each dialog
            // gets its own copy of the callback.
            dialog->logoutByUser = logoutByUser;
            return dialog;
        };
        registry.registerPanel("ChangePasswordViewController", std::move(passwords));
    }
    registerWatchListPanel(registry);
    MarketDepthTableViewController::registerIn(registry);
    SuperDOMViewController::registerIn(registry);
    registerTimeSalesPanel(registry);
    registerPositionsPanel(registry);
    OrderEntryViewController::registerIn(registry);
    registerWorkingOrdersPanel(registry, &openModifyPositionDialog);
    // Both callbacks must be set before the struct is moved into registerChartPanel; a later
    // assignment would not reach the panels.
    ChartPanelServices chartPanels;
    chartPanels.openAggregationSettings = [](ChartPanelViewController& panel, QWidget& anchor) {
        ChartPanelAggregationPopUp::open(panel, anchor);
    };
    chartPanels.makeDrawingTypeItem = [](ChartDrawingType style, QObject* parent,
                                         std::function<void()> action) {
        // The menu item passes itself to its callback while the chart's action takes no argument,
        // so this wrapper drops the item.
        return DrawingTypeMenuItem::make(style, parent,
                                         [action = std::move(action)](DrawingTypeMenuItem&) { action(); });
    };
    registerChartPanel(registry, std::move(chartPanels));
    {
        // The chosen tab and notification outlive the panel: a reopened one
        // shows them again.
        auto selection = std::make_shared<NotificationsSelection>();
        PanelFactory notifications;
        notifications.makeNew =
            [selection](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<NotificationsViewController>(context, selection);
        };
        // The saved JSON is ignored: a restored panel starts from the same shared selection as a
        // new one. Both closures hold one object, so notification panels open at the same time
        // share it too.
        notifications.decode = [selection](const PanelContext& context,
                                           const nlohmann::json&) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<NotificationsViewController>(context, selection);
        };
        registry.registerPanel(NotificationsViewController::registryName, std::move(notifications));
    }
    RssTableViewController::registerIn(registry);
    ProductsViewController::registerIn(registry);
    EventLogTableViewController::registerIn(registry);
    ReportViewController::registerIn(registry);
    FullLoggingTableViewController::registerIn(registry);
    OrdersHistoryTableViewController::registerIn(registry);
    FilledOrdersTableViewController::registerIn(registry);
    AccountDetailsTableViewController::registerIn(registry);
    AssetsPanelViewController::registerIn(registry);
    WithdrawalViewController::registerIn(registry);
    registerBrandingToolController(registry);
    SymbolInfoViewController::registerIn(registry);
    GainersLosersListViewController::registerIn(registry);
    HighLowListViewController::registerIn(registry);
    MarketConsensusViewController::registerIn(registry);
    AggressorBalanceViewController::registerIn(registry);
}

// Installs both pop-up hooks, or clears both when the registry is null. The factory keeps the raw
// pointer, so the registry must stay alive until the hooks are cleared or replaced.
void installSymbolInfoPopup(const PanelRegistry* registry) {
    if (registry == nullptr) {
        setSymbolInfoPopupFactory(nullptr);
        installShowSymbolInfoPopup(nullptr);
        return;
    }
    setSymbolInfoPopupFactory([registry](const std::shared_ptr<const SymbolInfo>& symbol,
                                         const std::optional<std::string>& detail) -> BaseViewController* {
        // The context is read at each pop-up, not when the hook is installed.
        const PanelContext& context = registry->context();
        std::shared_ptr<const Account> account;
        std::int64_t accountID = -1;
        // The detail is an account number as text. "42" looks up account 42; "abc" or a number too
        // large for 64 bits fails to parse, no look-up is made and the pop-up is shown with a null
        // account. Parsing stops at the first non-digit, so "42x" also gives 42.
        if (detail &&
            std::from_chars(detail->data(), detail->data() + detail->size(), accountID).ec == std::errc()) {
            account = context.lookups.account(accountID);
        }
        // The content controller comes from a callback, so the pop-up itself needs no knowledge of
        // the registry.
        auto* popup = new SymbolInfoPopup(context, [registry] {
            return makePanelController(*registry, SymbolInfoViewController::kRegistryName);
        });
        popup->loadViewIfNeeded();
        popup->show(symbol, account);
        return popup;
    });
    // The table panels' item takes the same road as the instrument selector's.
    installShowSymbolInfoPopup([](const std::shared_ptr<const SymbolInfo>& symbol,
                                  const std::shared_ptr<const Account>& account, QWidget* window) {
        // Both are required here, unlike in the factory above, which accepts a missing account:
        // the next step dereferences the account.
        if (!symbol || !account) {
            return;
        }
        // The account travels as its number in text, for example 42 as "42", and is looked up
        // again from that, so the pop-up shows what the look-up returns rather than this pointer.
        showSymbolInfoPopup(symbol, std::to_string(account->accountID), window);
    });
}

void installOrderEntryLookupFallback(RootWindowController& root) {
    // QPointer turns null when the root window is destroyed, so a late call returns no row instead
    // of touching a dead object. The open panels are searched at each call, so panels opened or
    // closed since installation are taken into account.
    SelectInstrumentView::fallbackDelegate() = [held = QPointer<RootWindowController>(&root)] {
        return held ? OrderEntryViewController::firstDetachedInstrumentRow(held->openPanels) : nullptr;
    };
    // A lookup without a client hands its single pick to the same row.
    InstrumentLookupViewController::delegatelessPick() = [](const std::shared_ptr<const SymbolInfo>& symbol) {
        // The hook is read at pick time, so a later replacement is honoured. With no hook set, or
        // no row found, the pick is dropped.
        const auto& fallback = SelectInstrumentView::fallbackDelegate();
        if (auto* host = fallback ? fallback() : nullptr) {
            host->instrumentSelected(symbol);
        }
    };
}

// Opens the dialog for one position, modal to the presenter. Without a position or an order entry
// environment it returns silently and nothing is shown.
void openModifyPositionDialog(const PanelContext& context, QWidget& presenter,
                              std::shared_ptr<const Position> position, std::optional<PropertyType> focus) {
    if (!position) {
        return;
    }
    const PositionsPanelServices services = positionsPanelServices(context);
    // The provider itself may be unset, and a set one may still return nothing; both cases end in
    // an empty optional and the single check below.
    const auto environment = services.orderEntryEnvironment ? services.orderEntryEnvironment() : std::nullopt;
    if (!environment) {
        return;
    }
    // Built before the position is moved into the dialog; in the reverse order the builder would
    // receive a null pointer.
    auto builder = std::make_shared<MarketOperationsBuilder>(
        MarketOperationsBuilder::initWithPosition(*environment, position, false));
    // Set while this function still holds the builder, which is moved away next. An empty focus
    // leaves no property selected.
    builder->currentSelection = focus;
    auto* dialog =
        new ModifyPositionViewController(context, std::move(position), std::move(builder), services.dialogs);
    dialog->presentAsModalWindow(&presenter);
}

} // namespace quantelo
