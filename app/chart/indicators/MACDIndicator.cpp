#include "chart/indicators/MACDIndicator.h"

#include "chart/indicators/IndicatorSettingRows.h"

namespace quantelo {

QString MACDIndicator::shortName() const {
    if (!dataSource) {
        return QStringLiteral("MACD");
    }
    return QStringLiteral("MACD(%1,%2,%3)")
        .arg(QString::fromStdString(fastPeriod.description()),
             QString::fromStdString(slowPeriod.description()),
             QString::fromStdString(signalPeriod.description()));
}

DynPropertyList MACDIndicator::getProperties() {
    DynPropertyList list = PaneIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    list.push_back(settingrows::priceTypeRow(priceType, [weak](EPriceType type) {
        if (const auto self = ownOf<MACDIndicator>(weak)) {
            self->priceType = type;
            self->setOnCalculator<IndMACDDataSource>(
                [type](IndMACDDataSource& calculator) { calculator.setPriceType(type); });
        }
    }));
    using Setter = void (IndMACDDataSource::*)(std::int64_t);
    const auto periodRow = [&](const char* key, Decimal MACDIndicator::*field, Setter setter) {
        list.push_back(settingrows::decimalRow(key, this->*field, Decimal(0), Decimal(100), Decimal(1),
                                               [weak, field, setter](const Decimal& value) {
                                                   if (const auto self = ownOf<MACDIndicator>(weak)) {
                                                       (*self).*field = value;
                                                       self->setOnCalculator<IndMACDDataSource>(
                                                           [setter, whole = value.int64Value()](
                                                               IndMACDDataSource& calculator) {
                                                               (calculator.*setter)(whole);
                                                           });
                                                   }
                                               }));
    };
    periodRow("property.indicator.macd.fastEMAPeriod", &MACDIndicator::fastPeriod,
              &IndMACDDataSource::setFastPeriod);
    periodRow("property.indicator.macd.slowEMAPeriod", &MACDIndicator::slowPeriod,
              &IndMACDDataSource::setSlowPeriod);
    periodRow("property.indicator.macd.signalEMAPeriod", &MACDIndicator::signalPeriod,
              &IndMACDDataSource::setSignalPeriod);
    return list;
}

} // namespace quantelo
