#pragma once

#include "history/series/CashItem.h"

#include <memory>

namespace quantelo {

// The bar series of a time frame, subscribed to the live data of its symbol:
// a Renko series for a Renko chart, a plain one otherwise. The application
// makes every bar series through it.
std::shared_ptr<CashItem> makeCashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                                       bool showExtendedSession,
                                       std::shared_ptr<const CashItemEnvironment> environment);

} // namespace quantelo
