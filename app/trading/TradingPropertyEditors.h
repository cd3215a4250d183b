#pragma once

namespace quantelo {

// Installs the editors of the trading forms' property rows (quantity, price,
// stop loss, take profit, current price, validity) into the property editors'
// table. Main thread, at launch.
void installTradingPropertyEditors();

} // namespace quantelo
