#include "chart/indicators/ChannelIndicator.h"

#include "chart/indicators/EInterLineType.h"
#include "chart/indicators/IndicatorElementProperties.h"
#include "indicators/IndPriceChannelDataSource.h"
#include "theme/Colors.h"

namespace quantelo {

void ChannelIndicator::createLines() {
    onTop = true;
    period = 10;
    if (dataSource) {
        dataSource->setPeriod(period);
    }
    periodMinValue = 1;
    const Pen edge =
        Pen::make(Colors::shared().color(ColorEntry::chart_indicator_line_color_1), 1.0, DashStyle::solid);
    const QColor background = Colors::shared().color(ColorEntry::chart_indicator_background_1);
    addInterLine(EInterLineType::simple, localized("property.indicator.priceChannel"),
                 static_cast<std::int64_t>(IndPriceChannelDataSource::highestHighIndex),
                 static_cast<std::int64_t>(IndPriceChannelDataSource::lowestLowIndex), edge, edge, background,
                 background);
}

QString ChannelIndicator::shortName() const {
    if (!dataSource) {
        return QStringLiteral("Channel");
    }
    return QStringLiteral("Channel(%1)").arg(period);
}

void ChannelIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource = series ? IndPriceChannelDataSource::make(series, period) : nullptr;
}

} // namespace quantelo
