/*
 * Answers lookups over a fixed set of panel names. The longer list copies the registry list and
 * adds three names, while the display keys sit in a table of their own that must be kept in step
 * by hand. The tables do not change once made, and the views handed out point to string literals,
 * so they stay valid for the whole run.
 */
#include "workspace/records/PanelNames.h"

#include <algorithm>
#include <utility>

namespace quantelo {

const std::array<std::string_view, kPanelRegistryNameCount>& workspacePanelRegistryNames() {
    // The size comes from kPanelRegistryNameCount, not from the list: one name too many does not
    // compile, but one too few does and leaves an empty view in the last slot. Change the count
    // together with the list.
    static const std::array<std::string_view, kPanelRegistryNameCount> names = {
        "WatchListTableViewController",
        "PositionsTableViewController",
        "FilledOrdersTableViewController",
        "MarketDepthTableViewController",
        "OrdersHistoryTableViewController",
        "WorkingOrdersTableViewController",
        "TimeSalesTableViewController",
        "AccountDetailsTableViewController",
        "OrderEntryViewController",
        "ChartPanelViewController",
        "ReportViewController",
        "SymbolInfoViewController",
        "EventLogTableViewController",
        "HighLowListViewController",
        "GainersLosersListViewController",
        "FullLoggingTableViewController",
        "AggressorBalanceViewController",
        "AssetsPanelViewController",
        "SuperDOMViewController",
        "BrandingToolController",
        "RssTableViewController",
        "ProductsViewController",
        "MarketConsensusViewController",
    };
    return names;
}

const std::array<std::string_view, kPanelNameCount>& workspacePanelNames() {
    static const std::array<std::string_view, kPanelNameCount> names = [] {
        std::array<std::string_view, kPanelNameCount> all{};
        // The registry names fill slots 0 to 22 in their own order, which leaves 23, 24 and 25 for
        // the names below. Another name needs kPanelNameCount raised first, or its write lands
        // past the end.
        std::copy(workspacePanelRegistryNames().begin(), workspacePanelRegistryNames().end(), all.begin());
        all[kPanelRegistryNameCount] = "NotificationsViewController";
        all[kPanelRegistryNameCount + 1] = "WithdrawalViewController";
        all[kPanelRegistryNameCount + 2] = "ChangePasswordViewController";
        return all;
    }();
    return names;
}

bool isWorkspacePanelName(std::string_view name) {
    const auto& names = workspacePanelNames();
    // The empty name is not found, because all 26 slots hold a text; an unfilled slot would make
    // it match.
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string_view workspacePanelDisplayNameKey(std::string_view name) {
    // Each name in workspacePanelNames() needs its row here: without one it still passes
    // isWorkspacePanelName() but gets an empty key. The order of the rows does not matter to the
    // result.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, kPanelNameCount> keys = {{
        {"WatchListTableViewController", "panel.watchlist"},
        {"PositionsTableViewController", "panel.positions"},
        {"FilledOrdersTableViewController", "panel.trades"},
        {"MarketDepthTableViewController", "panel.level2"},
        {"OrdersHistoryTableViewController", "panel.orderHistory"},
        {"WorkingOrdersTableViewController", "panel.orders"},
        {"TimeSalesTableViewController", "panel.timesales"},
        {"AccountDetailsTableViewController", "panel.accountDetails"},
        {"OrderEntryViewController", "panel.menu.OrderEntry"},
        {"ChartPanelViewController", "panel.menu.Chart"},
        {"ReportViewController", "panel.reports"},
        {"SymbolInfoViewController", "panel.symbolInfo"},
        {"EventLogTableViewController", "panel.EventLog.NamePanel"},
        {"HighLowListViewController", "panel.highLowList.name"},
        {"GainersLosersListViewController", "panel.gainersLosers.name"},
        {"FullLoggingTableViewController", "panel.fullLogging"},
        {"AggressorBalanceViewController", "panel.aggressorBalance.name"},
        {"AssetsPanelViewController", "panel.assets"},
        {"SuperDOMViewController", "panel.superDOM"},
        {"BrandingToolController", "panel.brandingTool"},
        {"RssTableViewController", "panel.rss"},
        {"ProductsViewController", "panel.products"},
        {"MarketConsensusViewController", "panel.marketConsensus.name"},
        {"NotificationsViewController", "panel.notifications"},
        {"WithdrawalViewController", "panel.withdrawal"},
        {"ChangePasswordViewController", "panel.changePassword"},
    }};
    const auto found =
        std::find_if(keys.begin(), keys.end(), [name](const auto& row) { return row.first == name; });
    return found == keys.end() ? std::string_view{} : found->second;
}

} // namespace quantelo
