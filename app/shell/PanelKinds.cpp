#include "shell/PanelKinds.h"

#include "market/watchlist/WatchListTableViewController.h"
#include "workspace/panel/PanelRegistry.h"

namespace quantelo {

void registerPanelKinds(PanelRegistry& registry) {
    // Each panel kind adds its line here:
    //     registry.registerPanel("<RegistryName>", <kind>PanelFactory());
    registerWatchListPanel(registry);
}

} // namespace quantelo
