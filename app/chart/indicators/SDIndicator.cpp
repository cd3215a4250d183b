#include "chart/indicators/SDIndicator.h"

#include "chart/indicators/IndicatorSettingRows.h"

namespace quantelo {

DynPropertyList SDIndicator::getProperties() {
    DynPropertyList list = PaneIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    list.push_back(settingrows::priceTypeRow(priceType, [weak](EPriceType type) {
        if (const auto self = ownOf<SDIndicator>(weak)) {
            self->priceType = type;
            self->setOnCalculator<IndSDDataSource>(
                [type](IndSDDataSource& calculator) { calculator.setPriceType(type); });
        }
    }));
    list.push_back(settingrows::averageTypeRow(movingAverageType, [weak](EMovingAverageType type) {
        if (const auto self = ownOf<SDIndicator>(weak)) {
            self->movingAverageType = type;
            self->setOnCalculator<IndSDDataSource>(
                [type](IndSDDataSource& calculator) { calculator.setMovingAverageType(type); });
        }
    }));
    return list;
}

} // namespace quantelo
