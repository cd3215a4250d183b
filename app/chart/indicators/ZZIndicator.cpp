#include "chart/indicators/ZZIndicator.h"

#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorSettingRows.h"
#include "indicators/IndZZDataSource.h"
#include "theme/Colors.h"

#include <cmath>
#include <limits>

namespace quantelo {

void ZZIndicator::createLines() {
    showPeriodProperty = false;
    periodMinValue = 2;
    separatedWindow = false;
    const Pen pen =
        Pen::make(Colors::shared().color(ColorEntry::chart_indicator_line_color_6), 1.0, DashStyle::solid);
    const std::string name = localized("property.indicator.line");
    indicatorLines.push_back(std::make_shared<IndicatorLine>(
        shared_from_this(), static_cast<std::int64_t>(IndZZDataSource::downLegIndex), std::nullopt,
        name + " 1", pen));
    indicatorLines.push_back(std::make_shared<IndicatorLine>(
        shared_from_this(), static_cast<std::int64_t>(IndZZDataSource::upLegIndex), std::nullopt, name + " 2",
        pen));
}

QString ZZIndicator::shortName() const {
    const auto own = std::dynamic_pointer_cast<const IndZZDataSource>(dataSource);
    if (!own) {
        return QStringLiteral("ZZ");
    }
    return QStringLiteral("ZZ(%1, %2)")
        .arg(static_cast<qlonglong>(std::llround(own->deviation())))
        .arg(own->depth());
}

void ZZIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource = series ? IndZZDataSource::make(series, depth, static_cast<double>(deviation)) : nullptr;
}

DynPropertyList ZZIndicator::getProperties() {
    DynPropertyList list = BaseIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    list.push_back(settingrows::intRow(
        "property.indicators.deviation", deviation, 1, largest, [weak](std::int64_t value) {
            if (const auto self = std::static_pointer_cast<ZZIndicator>(weak.lock())) {
                self->deviation = value;
                self->onCalculatorQueue([value](IndDataSource& calculator) {
                    if (auto* own = dynamic_cast<IndZZDataSource*>(&calculator)) {
                        own->setDeviation(static_cast<double>(value));
                    }
                });
            }
        }));
    list.push_back(
        settingrows::intRow("property.indicators.depth", depth, 1, largest, [weak](std::int64_t value) {
            if (const auto self = std::static_pointer_cast<ZZIndicator>(weak.lock())) {
                self->depth = value;
                self->onCalculatorQueue([value](IndDataSource& calculator) {
                    if (auto* own = dynamic_cast<IndZZDataSource*>(&calculator)) {
                        own->setDepth(value);
                    }
                });
            }
        }));
    return list;
}

} // namespace quantelo
