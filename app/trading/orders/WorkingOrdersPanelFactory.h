#pragma once

// The working orders panel as a panel kind: what it reads besides its context
// is made from the context the registry hands its factory (the settings'
// cancel confirmation and number formatting, the session's trading lock,
// cross rates, rules and event log).

#include "trading/TradingTableContext.h"
#include "trading/orders/WorkingOrdersTableViewController.h"

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class PanelRegistry;
struct PanelContext;

// Opens the modify dialog of a closing order's position over the panel, on a
// field. The position dialogs sit beside this panel, so the application
// shell hands this in.
using PositionDialogOpener =
    std::function<void(const PanelContext& context, QWidget& presenter,
                       std::shared_ptr<const Position> position, std::optional<PropertyType> focus)>;

// The table's settings and trading data over the context.
TradingTableContext workingOrdersTableContext(const PanelContext& context);
// The panel's services over the context; without an opener a closing order
// opens nothing.
WorkingOrdersPanelServices workingOrdersPanelServices(const PanelContext& context,
                                                      PositionDialogOpener opener = {});
// Fills the registry's "WorkingOrdersTableViewController" slot.
bool registerWorkingOrdersPanel(PanelRegistry& registry, PositionDialogOpener opener = {});

} // namespace quantelo
