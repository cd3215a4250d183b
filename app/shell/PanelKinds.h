#pragma once

#include "properties/model/PropertyType.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quantelo {

class PanelRegistry;
struct PanelContext;
class Position;
class RootWindowController;

// Fills the registry's slots with the panel kinds the application ships, each
// a PanelFactory over the PanelContext the registry hands it. Made once per
// application root. `logoutByUser` is what the password dialog runs after a
// changed password has ended the session (none: nothing).
void registerPanelKinds(PanelRegistry& registry, std::function<void()> logoutByUser = {});

// The root window's symbol information pop-up over the registry: its panel
// from the "SymbolInfoViewController" template, for the account whose id the
// request carries, and the table panels' "Symbol info" item opening it
// through the same road. Null takes both away. Main thread.
void installSymbolInfoPopup(const PanelRegistry* registry);

// Instrument selectors without a host of their own report their immediate
// choices to the instrument row of the first detached order entry window of
// the root window's open panels (to nothing once the root window is gone).
void installOrderEntryLookupFallback(RootWindowController& root);

// The working orders panel's dialog for a closing order: the position's
// modify dialog on the field, window-modal over the panel, with the
// positions panel's dialog services over the same context.
void openModifyPositionDialog(const PanelContext& context, QWidget& presenter,
                              std::shared_ptr<const Position> position, std::optional<PropertyType> focus);

} // namespace quantelo
