#include "workspace/records/PanelNames.h"

#include <algorithm>

namespace quantelo {

const std::array<std::string_view, kPanelRegistryNameCount>& workspacePanelRegistryNames() {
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
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace quantelo
