#pragma once

namespace quantelo {

class PanelRegistry;

// Fills the registry's slots with the panel kinds the application ships, each
// a PanelFactory over the PanelContext the registry hands it. Made once per
// application root.
void registerPanelKinds(PanelRegistry& registry);

} // namespace quantelo
