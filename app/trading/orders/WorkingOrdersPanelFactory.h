#pragma once

// The working orders panel as a panel kind: what it reads besides its context
// is made from the context the registry hands its factory (the settings'
// cancel confirmation and number formatting, the session's trading lock,
// cross rates, rules and event log).

#include "trading/TradingTableContext.h"
#include "trading/orders/WorkingOrdersTableViewController.h"

namespace quantelo {

class PanelRegistry;
struct PanelContext;

// The table's settings and trading data over the context.
TradingTableContext workingOrdersTableContext(const PanelContext& context);
// The panel's services over the context.
WorkingOrdersPanelServices workingOrdersPanelServices(const PanelContext& context);
// Fills the registry's "WorkingOrdersTableViewController" slot.
bool registerWorkingOrdersPanel(PanelRegistry& registry);

} // namespace quantelo
