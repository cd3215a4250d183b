#include "chart/indicators/PVIIndicator.h"

#include "chart/indicators/IndicatorSettingRows.h"

#include <algorithm>
#include <limits>

namespace quantelo {

DynPropertyList PVIIndicator::getProperties() {
    DynPropertyList list = PaneIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    list.push_back(settingrows::priceTypeRow(priceType, [weak](EPriceType type) {
        if (const auto self = ownOf<PVIIndicator>(weak)) {
            self->priceType = type;
            self->setOnCalculator<IndPVIDataSource>(
                [type](IndPVIDataSource& calculator) { calculator.setPriceType(type); });
        }
    }));
    auto start = settingrows::intRow(
        "indicators.startIndex", startIndex, 1, std::numeric_limits<std::int64_t>::max(),
        [weak](std::int64_t value) {
            if (const auto self = ownOf<PVIIndicator>(weak)) {
                // A stored value below the row's least counts as it.
                self->startIndex = std::max<std::int64_t>(value, 1);
                self->setOnCalculator<IndPVIDataSource>(
                    [number = static_cast<double>(self->startIndex)](IndPVIDataSource& calculator) {
                        calculator.setStartIndex(number);
                    });
            }
        });
    start->needRoundResult = false;
    list.push_back(std::move(start));
    return list;
}

} // namespace quantelo
