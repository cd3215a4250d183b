#include "chart/indicators/MovingAverageIndicator.h"

#include "chart/indicators/IndicatorElementProperties.h"
#include "chart/indicators/IndicatorLine.h"
#include "indicators/IndMADataSource.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "theme/Colors.h"

namespace quantelo {

std::string MovingAverageIndicator::nameKey() const {
    return std::string("indicators.name.") + member().code;
}

std::string MovingAverageIndicator::descriptionKey() const {
    return std::string("indicators.description.") + member().code;
}

std::string MovingAverageIndicator::typeName() const { return std::string(member().code) + "Indicator"; }

void MovingAverageIndicator::createLines() {
    const Member own = member();
    period = own.defaultPeriod;
    if (dataSource) {
        dataSource->setPeriod(period);
    }
    if (own.minimumPeriod == 2) {
        periodMinValue = 2;
    }
    const Pen pen = Pen::make(Colors::shared().color(own.colour), 1.0, DashStyle::solid);
    indicatorLines.push_back(std::make_shared<IndicatorLine>(shared_from_this(), 0, std::nullopt,
                                                             localized("property.indicator.line"), pen));
}

QString MovingAverageIndicator::shortName() const {
    const QString code = QString::fromLatin1(member().code);
    if (!dataSource) {
        return code;
    }
    return QStringLiteral("%1(%2)").arg(code).arg(dataSource->period());
}

void MovingAverageIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        // Also when it was built over another series.
        previous->detachFromCashItem();
    }
    dataSource = series ? makeCalculator(series) : nullptr;
}

DynPropertyList MovingAverageIndicator::getProperties() {
    DynPropertyList list = BaseIndicator::getProperties();
    std::vector<IntPopUpDynProperty::Item> items;
    for (const EPriceType type : allPriceTypes) {
        items.emplace_back(static_cast<int>(type), localizationKey(type));
    }
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(items), static_cast<int>(priceType),
        elementprops::init("property.HistoryType", localized("property.HistoryType"),
                           EPropertyGroupID::parameters),
        [weak](int raw) {
            const std::optional<EPriceType> type = priceTypeFromRaw(raw);
            const auto self = std::static_pointer_cast<MovingAverageIndicator>(weak.lock());
            if (!type || !self) {
                return;
            }
            self->priceType = *type;
            if (self->dataSource && self->isOwnCalculator(*self->dataSource)) {
                std::static_pointer_cast<IndMADataSource>(self->dataSource)->setPriceType(*type);
            }
        }));
    return list;
}

} // namespace quantelo
