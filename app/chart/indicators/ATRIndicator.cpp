#include "chart/indicators/ATRIndicator.h"

#include "chart/indicators/IndicatorSettingRows.h"

namespace quantelo {

DynPropertyList ATRIndicator::getProperties() {
    DynPropertyList list = PaneIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    list.push_back(settingrows::averageTypeRow(movingAverageType, [weak](EMovingAverageType type) {
        if (const auto self = ownOf<ATRIndicator>(weak)) {
            self->movingAverageType = type;
            self->setOnCalculator<IndATRDataSource>(
                [type](IndATRDataSource& calculator) { calculator.setMovingAverageType(type); });
        }
    }));
    return list;
}

} // namespace quantelo
