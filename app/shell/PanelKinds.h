#pragma once

#include "properties/model/PropertyType.h"

#include <memory>
#include <optional>

class QWidget;

namespace quantelo {

class PanelRegistry;
struct PanelContext;
class Position;

// Fills the registry's slots with the panel kinds the application ships, each
// a PanelFactory over the PanelContext the registry hands it. Made once per
// application root.
void registerPanelKinds(PanelRegistry& registry);

// The working orders panel's dialog for a closing order: the position's
// modify dialog on the field, window-modal over the panel, with the
// positions panel's dialog services over the same context.
void openModifyPositionDialog(const PanelContext& context, QWidget& presenter,
                              std::shared_ptr<const Position> position, std::optional<PropertyType> focus);

} // namespace quantelo
