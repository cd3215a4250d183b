/*
 * Decides from static tables of panel kinds and the account's rules whether a new panel may open
 * and whether a saved one may come back. For a new panel, canOpenPanel() takes its registry name,
 * lets checkPanelLimit() weigh the open count against the account's limit, and shows a refusal
 * that carries a name. For a saved one, mayRestorePanel() searches the longer table itself and
 * shows nothing. The two paths read the same limit lists differently, so a change to one does not
 * carry over to the other. The counts are not kept here: OpenPanels supplies them at the moment of
 * the check.
 */
#include "workspace/containers/PanelPermission.h"

#include "accounts/Account.h"
#include "controls/buttons/Alert.h"
#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "theme/ColorTheme.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <algorithm>
#include <array>

namespace quantelo {

namespace {

using Rules = AccountRules;

// The rules table; the six limited kinds are also listed, in their own
// order, below.
const std::array<PanelRuleKind, 16> kPanelRuleKinds = {{
    {"WatchListTableViewController", &Rules::allowWatchlist, &Rules::watchlistPanelCount, "panel.watchlist"},
    {"MarketDepthTableViewController", &Rules::allowMarketDepth, &Rules::marketDepthPanelCount,
     "panel.level2"},
    {"TimeSalesTableViewController", &Rules::allowTimeSales, &Rules::timeSalesPanelCount, "panel.timesales"},
    {"ChartPanelViewController", &Rules::allowChart, &Rules::chartPanelCount, "panel.chart"},
    {"WorkingOrdersTableViewController", &Rules::allowWorkingOrders, nullptr, "panel.orders"},
    {"OrdersHistoryTableViewController", &Rules::allowOrdersHistory, nullptr, "panel.orderHistory"},
    {"FilledOrdersTableViewController", &Rules::allowFilledOrders, nullptr, "panel.trades"},
    {"PositionsTableViewController", &Rules::allowPositions, nullptr, "panel.positions"},
    {"EventLogTableViewController", &Rules::allowEventLog, nullptr, "panel.EventLog.NamePanel"},
    {"ReportViewController", &Rules::allowReports, nullptr, "panel.reports"},
    {"AggressorBalanceViewController", &Rules::allowAggressorBalance, &Rules::aggressorBalancePanelCount,
     "panel.aggressorBalance.name"},
    {"AssetsPanelViewController", &Rules::allowAssets, nullptr, "panel.assets"},
    {"SuperDOMViewController", &Rules::allowSuperDOM, &Rules::superDOMPanelCount, "panel.superDOM"},
    {"HighLowListViewController", &Rules::allowHighLowList, nullptr, "panel.highLowList"},
    {"GainersLosersListViewController", &Rules::allowGainersLosersList, nullptr, "panel.gainersLosersList"},
    // Opened from the menus and the toolbar only when allowed: a stored
    // window comes back on the same terms.
    {"NotificationsViewController", &Rules::allowNotifications, nullptr, "panel.notifications"},
}};

// Rows are copied by their index in the table above, so inserting or moving a row there changes
// which kinds are limited here. A row picked here needs a limit list, because checkPanelLimit()
// applies row->limits without testing it for null.
const std::array<PanelRuleKind, 6> kLimitedPanelKinds = {{
    kPanelRuleKinds[0],
    kPanelRuleKinds[3],
    kPanelRuleKinds[1],
    kPanelRuleKinds[2],
    kPanelRuleKinds[10],
    kPanelRuleKinds[12],
}};

} // namespace

std::span<const PanelRuleKind> panelRuleKinds() { return kPanelRuleKinds; }
std::span<const PanelRuleKind> limitedPanelKinds() { return kLimitedPanelKinds; }

PanelLimitAnswer checkPanelLimit(std::string_view kind, const OpenPanels* openPanels,
                                 const Account* mainAccount) {
    // The kind must equal the table's name; a longer class name that merely contains it finds no
    // row, unlike in mayRestorePanel().
    const auto row = std::find_if(kLimitedPanelKinds.begin(), kLimitedPanelKinds.end(),
                                  [kind](const PanelRuleKind& entry) { return entry.kind == kind; });
    // This comes before the null check below, so a kind outside the six is allowed even with no
    // lists to count. The kind's flag is not consulted on this path.
    if (row == kLimitedPanelKinds.end()) {
        return {true, {}};
    }
    if (openPanels == nullptr) {
        return {false, {}};
    }
    const int count = openPanels->countOpen(kind);
    if (mainAccount != nullptr) {
        const std::vector<std::int64_t>& limits = mainAccount->rules.*(row->limits);
        if (!limits.empty()) {
            const std::int64_t limit = limits.front();
            // With a limit of 3, two open panels let a third in and three refuse a fourth; 0
            // refuses the first. A panel already in the lists when it is checked counts against
            // itself.
            if (limit == -1 || (limit >= 0 && count < limit)) {
                return {true, {}};
            }
        }
    }
    // The key is a view of a string literal in the table, so it stays valid after the return.
    return {false, row->nameKey};
}

bool canOpenPanel(const BaseViewController& panel, const OpenPanels* openPanels, const Account* mainAccount) {
    const std::optional<std::string> kind = registryName(&panel);
    if (!kind) {
        return false;
    }
    const PanelLimitAnswer answer = checkPanelLimit(*kind, openPanels, mainAccount);
    // A name in the answer means openPanels is not null, because checkPanelLimit() leaves the name
    // empty when there are no lists. The uses of openPanels below rely on that.
    if (!answer.allowed && !answer.limitNameKey.empty()) {
        const QString displayName = QString::fromStdString(localized(answer.limitNameKey));
        if (openPanels->limitAlert) {
            openPanels->limitAlert(displayName);
        } else {
            showPanelLimitAlert(displayName, openPanels->alertEnvironment());
        }
    }
    return answer.allowed;
}

void showPanelLimitAlert(const QString& displayName, const std::shared_ptr<AlertEnvironment>& environment) {
    // Asked for from menus and notifications alike: the box does not wait.
    auto* alert = new Alert(AlertStyle::alertStyle, environment);
    alert->setObjectName(QStringLiteral("PanelLimitAlert"));
    alert->setMessage(QString::fromStdString(
        localizedFormat("workspace.LimitOfAvailablePanelsHasBeenReached", {displayName.toStdString()})));
    alert->imageName = currentColorTheme() == ColorTheme::dark ? QStringLiteral("infoIconSmallDark")
                                                               : QStringLiteral("infoIconSmallLight");
    alert->present(QApplication::activeWindow());
}

bool mayRestorePanel(std::string_view contentClassName, const OpenPanels& openPanels,
                     const Account& mainAccount) {
    const auto row =
        std::find_if(kPanelRuleKinds.begin(), kPanelRuleKinds.end(), [contentClassName](const auto& e) {
            // A substring match: a stored name with something before or after the kind still finds
            // its row.
            return contentClassName.find(e.kind) != std::string_view::npos;
        });
    // A class that matches no row is restored without a look at the rules.
    if (row == kPanelRuleKinds.end()) {
        return true;
    }
    const AccountRules& rules = mainAccount.rules;
    if (!(rules.*(row->flag))) {
        return false;
    }
    // A null pointer to member must not be applied to the rules, so kinds without a limit list
    // leave here, decided by their flag alone.
    if (row->limits == nullptr) {
        return true;
    }
    const std::vector<std::int64_t>& limits = rules.*(row->limits);
    // An empty list becomes -1 and so means no limit, where checkPanelLimit() refuses.
    const std::int64_t limit = limits.empty() ? -1 : limits.front();
    // Any negative number lifts the limit here, while a new panel needs exactly -1. With a limit
    // of 2, a saved panel comes back while none or one of its kind is open and is refused at two.
    return limit < 0 || openPanels.countOpen(row->kind) < limit;
}

} // namespace quantelo
