#include "chart/indicators/SARIndicator.h"

#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorSettingRows.h"
#include "indicators/IndSARDataSource.h"
#include "theme/Colors.h"

namespace quantelo {

void SARIndicator::createLines() {
    showPeriodProperty = false;
    const Pen pen =
        Pen::make(Colors::shared().color(ColorEntry::chart_indicator_line_color_2), 2.0, DashStyle::dot);
    indicatorLines.push_back(std::make_shared<IndicatorLine>(
        shared_from_this(), static_cast<std::int64_t>(IndSARDataSource::sarIndex),
        static_cast<std::int64_t>(IndSARDataSource::trendIndex), localized("property.indicator.line"), pen));
}

QString SARIndicator::shortName() const {
    return QStringLiteral("SAR(%1,%2)")
        .arg(QString::fromStdString(stepPeriod.description()),
             QString::fromStdString(maxStepPeriod.description()));
}

void SARIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource = series
                     ? IndSARDataSource::make(series, stepPeriod.doubleValue(), maxStepPeriod.doubleValue())
                     : nullptr;
}

DynPropertyList SARIndicator::getProperties() {
    DynPropertyList list = BaseIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    using Setter = void (IndSARDataSource::*)(double);
    const auto row = [&](const char* key, Decimal SARIndicator::*field, Setter setter) {
        return settingrows::decimalRow(
            key, this->*field, Decimal(0), Decimal(100), Decimal::fromString("0.01"),
            [weak, field, setter](const Decimal& value) {
                const auto self = std::static_pointer_cast<SARIndicator>(weak.lock());
                if (!self) {
                    return;
                }
                (*self).*field = value;
                self->onCalculatorQueue([setter, number = value.doubleValue()](IndDataSource& calculator) {
                    if (auto* own = dynamic_cast<IndSARDataSource*>(&calculator)) {
                        (own->*setter)(number);
                    }
                });
            });
    };
    list.push_back(
        row("property.indicator.stepPeriod", &SARIndicator::stepPeriod, &IndSARDataSource::setStepPeriod));
    list.push_back(row("property.indicator.maxStepPeriod", &SARIndicator::maxStepPeriod,
                       &IndSARDataSource::setMaxStepPeriod));
    return list;
}

} // namespace quantelo
