#include "indicators/MovingAverageSelection.h"

#include "indicators/IndEMADataSource.h"
#include "indicators/IndLWMADataSource.h"
#include "indicators/IndMMADataSource.h"
#include "indicators/IndSMADataSource.h"

namespace quantelo {

std::shared_ptr<IndMADataSource> makeMovingAverage(EMovingAverageType type,
                                                   const std::shared_ptr<CashItem>& series,
                                                   std::int64_t period, EPriceType priceType) {
    switch (type) {
    case EMovingAverageType::exponential: return IndEMADataSource::make(series, false, period, priceType, -1);
    case EMovingAverageType::modified: return IndMMADataSource::make(series, false, period, priceType, -1);
    case EMovingAverageType::linearWeighted:
        return IndLWMADataSource::make(series, false, period, priceType, -1);
    case EMovingAverageType::simple: break;
    }
    return IndSMADataSource::make(series, false, period, priceType, -1);
}

std::shared_ptr<IndMADataSource> makeMovingAverage(EMovingAverageType type,
                                                   const std::shared_ptr<CashItem>& series,
                                                   std::int64_t period, EPriceType priceType,
                                                   std::span<const double> prices) {
    switch (type) {
    case EMovingAverageType::exponential:
        return IndEMADataSource::makeOver(series, period, priceType, -1, prices);
    case EMovingAverageType::modified:
        return IndMMADataSource::makeOver(series, period, priceType, -1, prices);
    case EMovingAverageType::linearWeighted:
        return IndLWMADataSource::makeOver(series, period, priceType, -1, prices);
    case EMovingAverageType::simple: break;
    }
    return IndSMADataSource::makeOver(series, period, priceType, -1, prices);
}

std::shared_ptr<IndMADataSource> makeMovingAverage(EMovingAverageType type, std::shared_ptr<IArrayMath> input,
                                                   std::int64_t period) {
    switch (type) {
    case EMovingAverageType::exponential: return IndEMADataSource::make(std::move(input), period);
    case EMovingAverageType::modified: return IndMMADataSource::make(std::move(input), period);
    case EMovingAverageType::linearWeighted: return IndLWMADataSource::make(std::move(input), period);
    case EMovingAverageType::simple: break;
    }
    return IndSMADataSource::make(std::move(input), period);
}

} // namespace quantelo
