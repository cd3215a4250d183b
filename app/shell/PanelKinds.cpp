#include "shell/PanelKinds.h"

#include "trading/positions/PositionsPanelFactory.h"
#include "workspace/panel/PanelRegistry.h"

namespace quantelo {

void registerPanelKinds(PanelRegistry& registry) {
    // Each panel kind adds its line here:
    //     registry.registerPanel("<RegistryName>", <kind>PanelFactory());
    (void)registry;
    registerPositionsPanel(registry);
}

} // namespace quantelo
