#include "chart/indicators/ICHIndicator.h"

#include "chart/indicators/EInterLineType.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorSettingRows.h"
#include "indicators/IndICHDataSource.h"
#include "theme/Colors.h"

namespace quantelo {

namespace {

Pen ichimokuPen(ColorEntry entry) { return Pen::make(Colors::shared().color(entry), 1.0, DashStyle::solid); }

} // namespace

void ICHIndicator::createLines() {
    showPeriodProperty = false;
    onTop = true;
    tenkanPeriod = 9;
    kijunPeriod = 26;
    senkouSpanBPeriod = 52;
    if (const auto own = std::dynamic_pointer_cast<IndICHDataSource>(dataSource)) {
        own->setTenkanPeriod(tenkanPeriod);
        own->setKijunPeriod(kijunPeriod);
        own->setSenkouSpanBPeriod(senkouSpanBPeriod);
    }
    periodMinValue = 1;
    const auto self = shared_from_this();
    const auto line = [&](std::size_t output, const char* key, ColorEntry colour) {
        indicatorLines.push_back(std::make_shared<IndicatorLine>(
            self, static_cast<std::int64_t>(output), std::nullopt, localized(key), ichimokuPen(colour)));
    };
    line(IndICHDataSource::tenkanIndex, "property.indicator.conversionLine",
         ColorEntry::chart_indicator_line_color_5);
    line(IndICHDataSource::kijunIndex, "property.indicator.baseLine",
         ColorEntry::chart_indicator_line_color_6);
    line(IndICHDataSource::chikouIndex, "property.indicator.laggingSpan",
         ColorEntry::chart_indicator_line_color_7);
    indicatorLines.back()->timeShift = -kijunPeriod;
    addInterLine(EInterLineType::cloud, localized("property.indicator.cloud"),
                 static_cast<std::int64_t>(IndICHDataSource::senkouSpanAIndex),
                 static_cast<std::int64_t>(IndICHDataSource::senkouSpanBIndex),
                 ichimokuPen(ColorEntry::chart_indicator_line_color_1),
                 ichimokuPen(ColorEntry::chart_indicator_line_color_2),
                 Colors::shared().color(ColorEntry::chart_indicator_background_2),
                 Colors::shared().color(ColorEntry::chart_indicator_background_1));
    indicatorInterLines.back()->timeShift = kijunPeriod;
}

QString ICHIndicator::shortName() const {
    if (!dataSource) {
        return QStringLiteral("ICH");
    }
    return QStringLiteral("ICH(%1,%2,%3)").arg(tenkanPeriod).arg(kijunPeriod).arg(senkouSpanBPeriod);
}

void ICHIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource =
        series ? IndICHDataSource::make(series, tenkanPeriod, kijunPeriod, senkouSpanBPeriod) : nullptr;
}

DynPropertyList ICHIndicator::getProperties() {
    DynPropertyList list = BaseIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    using Setter = void (IndICHDataSource::*)(std::int64_t);
    const auto row = [&](const char* key, std::int64_t ICHIndicator::*field, Setter setter) {
        return settingrows::intRow(key, this->*field, periodMinValue, periodMaxValue,
                                   [weak, field, setter](std::int64_t value) {
                                       const auto self = std::static_pointer_cast<ICHIndicator>(weak.lock());
                                       if (!self) {
                                           return;
                                       }
                                       (*self).*field = value;
                                       self->onCalculatorQueue([setter, value](IndDataSource& calculator) {
                                           if (auto* own = dynamic_cast<IndICHDataSource*>(&calculator)) {
                                               (own->*setter)(value);
                                           }
                                       });
                                   });
    };
    list.push_back(row("property.indicator.tenkan_period", &ICHIndicator::tenkanPeriod,
                       &IndICHDataSource::setTenkanPeriod));
    list.push_back(row("property.indicator.kijun_period", &ICHIndicator::kijunPeriod,
                       &IndICHDataSource::setKijunPeriod));
    list.push_back(row("property.indicator.senkouSpanB_period", &ICHIndicator::senkouSpanBPeriod,
                       &IndICHDataSource::setSenkouSpanBPeriod));
    return list;
}

} // namespace quantelo
