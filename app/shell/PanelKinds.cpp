#include "shell/PanelKinds.h"

#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PanelRegistry.h"

namespace quantelo {

void registerPanelKinds(PanelRegistry& registry) {
    // Each panel kind adds its line here:
    //     registry.registerPanel("<RegistryName>", <kind>PanelFactory());
    OrderEntryViewController::registerIn(registry);
}

} // namespace quantelo
