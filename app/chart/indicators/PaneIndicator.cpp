#include "chart/indicators/PaneIndicator.h"

#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorRange.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"

namespace quantelo {

namespace {

Pen panePen(ColorEntry entry, double width) {
    return Pen::make(Colors::shared().color(entry), width, DashStyle::solid);
}

} // namespace

std::string PaneIndicator::nameKey() const { return std::string("indicators.name.") + member().key; }

std::string PaneIndicator::descriptionKey() const {
    return std::string("indicators.description.") + member().key;
}

std::string PaneIndicator::typeName() const { return std::string(member().key) + "Indicator"; }

void PaneIndicator::createLines() {
    const Member own = member();
    onTop = true;
    separatedWindow = true;
    showPeriodProperty = own.showPeriod;
    periodMinValue = own.minimumPeriod;
    if (own.period) {
        period = *own.period;
        if (dataSource) {
            dataSource->setPeriod(period);
        }
    }
    precision = own.precision;
    roundToInstrumentTickSize = own.roundToTickSize;
    for (const Line& line : own.lines) {
        indicatorLines.push_back(
            std::make_shared<IndicatorLine>(shared_from_this(), line.output, std::nullopt,
                                            std::string(line.prefix) + localized(line.nameKey) + line.suffix,
                                            panePen(line.colour, line.width), line.histogram));
    }
    if (own.band) {
        indicatorRanges.push_back(std::make_shared<IndicatorRange>(
            shared_from_this(), Decimal::fromDouble(own.band->upper), Decimal::fromDouble(own.band->lower),
            localized("property.indicator.band"), panePen(own.band->pen, 1.0), panePen(own.band->pen, 1.0),
            Colors::shared().color(own.band->background), 0));
    }
}

QString PaneIndicator::shortName() const {
    const QString code = QString::fromLatin1(member().shortCode);
    return dataSource ? QStringLiteral("%1(%2)").arg(code).arg(period) : code;
}

void PaneIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource = series ? makeCalculator(series) : nullptr;
}

} // namespace quantelo
