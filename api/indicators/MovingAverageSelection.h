#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "indicators/IndMADataSource.h"

#include <cstdint>
#include <memory>
#include <span>

namespace quantelo {

class CashItem;

// The inner average of a calculator that lets the user choose one: over a
// price of its series' bars (not in the series' list; the calculator drives
// it), or over a series of its own. The smoothed average is never chosen
// this way.
std::shared_ptr<IndMADataSource> makeMovingAverage(EMovingAverageType type,
                                                   const std::shared_ptr<CashItem>& series,
                                                   std::int64_t period, EPriceType priceType);
// The same, built over `prices`, which the caller read from the series'
// bars (that price type): the average makes no walk over the bars of its own.
std::shared_ptr<IndMADataSource> makeMovingAverage(EMovingAverageType type,
                                                   const std::shared_ptr<CashItem>& series,
                                                   std::int64_t period, EPriceType priceType,
                                                   std::span<const double> prices);
std::shared_ptr<IndMADataSource> makeMovingAverage(EMovingAverageType type, std::shared_ptr<IArrayMath> input,
                                                   std::int64_t period);

} // namespace quantelo
