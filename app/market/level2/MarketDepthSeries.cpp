#include "market/level2/MarketDepthSeries.h"

#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthView.h"

namespace quantelo {

MarketDepthSeries::MarketDepthSeries(MarketDepthView* mdView) : mdView_(mdView) {}

MarketDepthSeries::~MarketDepthSeries() = default;

bool MarketDepthSeries::buildRows() { return false; }

} // namespace quantelo
