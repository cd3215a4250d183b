#include "chart/indicators/SlowStochasticIndicator.h"

#include "chart/indicators/IndicatorSettingRows.h"
#include "properties/model/IntDynProperty.h"

namespace quantelo {

QString SlowStochasticIndicator::shortName() const {
    return dataSource ? QStringLiteral("SSO(%1,%2,%3)").arg(period).arg(kPeriod).arg(dPeriod)
                      : QStringLiteral("SSO");
}

DynPropertyList SlowStochasticIndicator::getProperties() {
    DynPropertyList list = PaneIndicator::getProperties();
    if (const auto periodRow = periodDynProperty.lock()) {
        const std::string key = "property.indicator.periodOfIndicator";
        periodRow->key = key;
        periodRow->title = localized(key);
        periodRow->setLabel(localized(key));
    }
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    using Setter = void (IndStochasticDataSource::*)(std::int64_t);
    const auto averageRow = [&](const char* key, std::int64_t SlowStochasticIndicator::*field,
                                Setter setter) {
        auto row = settingrows::intRow(key, this->*field, periodMinValue, periodMaxValue,
                                       [weak, field, setter](std::int64_t value) {
                                           if (const auto self = ownOf<SlowStochasticIndicator>(weak)) {
                                               (*self).*field = value;
                                               self->setOnCalculator<IndStochasticDataSource>(
                                                   [setter, value](IndStochasticDataSource& calculator) {
                                                       (calculator.*setter)(value);
                                                   });
                                           }
                                       });
        row->needRoundResult = false;
        list.push_back(std::move(row));
    };
    averageRow("property.indicator.kPeriod", &SlowStochasticIndicator::kPeriod,
               &IndStochasticDataSource::setKPeriod);
    averageRow("property.indicator.dPeriod", &SlowStochasticIndicator::dPeriod,
               &IndStochasticDataSource::setDPeriod);
    return list;
}

} // namespace quantelo
