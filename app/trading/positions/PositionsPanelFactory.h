#pragma once

// The positions panel as a panel kind: what it reads besides its context is
// made from the context the registry hands its factory (the settings'
// confirmations and number formatting, the session's trading lock, cross
// rates, rules and event log, the order forms' environment of its dialogs).

#include "trading/TradingTableContext.h"
#include "trading/positions/PositionsTableViewController.h"

namespace quantelo {

class PanelRegistry;
struct PanelContext;

// The table's settings and trading data over the context.
TradingTableContext positionsTableContext(const PanelContext& context);
// The panel's and its dialogs' services over the context.
PositionsPanelServices positionsPanelServices(const PanelContext& context);
// Fills the registry's "PositionsTableViewController" slot.
bool registerPositionsPanel(PanelRegistry& registry);

} // namespace quantelo
