#include "chart/indicators/VWAPIndicator.h"

#include "chart/indicators/IndicatorChart.h"
#include "chart/indicators/IndicatorElementProperties.h"
#include "chart/indicators/IndicatorLine.h"
#include "history/Periods.h"
#include "history/series/CashItem.h"
#include "indicators/IndVWAPDataSource.h"
#include "properties/kinds/TimePickerDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/Colors.h"

#include <optional>

namespace quantelo {

namespace {

std::shared_ptr<VWAPIndicator> vwapOf(const std::weak_ptr<BaseIndicator>& weak) {
    return std::static_pointer_cast<VWAPIndicator>(weak.lock());
}

} // namespace

void VWAPIndicator::createLines() {
    showPeriodProperty = false;
    const Pen pen = Pen::make(Colors::shared().color(ColorEntry::chart_indicator_vwap_line_color_orange), 1.0,
                              DashStyle::solid);
    indicatorLines.push_back(std::make_shared<IndicatorLine>(
        shared_from_this(), static_cast<std::int64_t>(IndVWAPDataSource::vwapLineIndex),
        static_cast<std::int64_t>(IndVWAPDataSource::lineSideIndex),
        localized("property.indicator.Line") + " 1", pen));
}

QString VWAPIndicator::shortName() const { return QStringLiteral("VWAP(%1)").arg(daysNumber); }

void VWAPIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource = nullptr;
    if (const std::shared_ptr<IndicatorChart> shown = chart.lock()) {
        aggregationType = shown->aggregationType();
    }
    // A refused series keeps no calculator: the old one's values belong to
    // other bars.
    const std::int64_t barPeriod = series ? series->period() : 0;
    const bool seconds = barPeriod > 0 && barPeriod % Periods::second == 0;
    if (!series || barPeriod == 0 || seconds || aggregationType == ChartAggregationType::renko ||
        indicatorLines.empty()) {
        return;
    }
    IndicatorLine& line = *indicatorLines.front();
    line.indicator = weak_from_this();
    daysNumber = line.daysNumber;
    startTime = line.lineStartTime;
    endTime = line.lineEndTime;
    dataSource = IndVWAPDataSource::make(series, true, period, daysNumber, startTime, endTime,
                                         static_cast<std::int64_t>(aggregationType));
}

void VWAPIndicator::lineTimeRangeChanged(const IndicatorLine& line) {
    startTime = line.lineStartTime;
    endTime = line.lineEndTime;
    onCalculatorQueue([start = startTime, end = endTime](IndDataSource& calculator) {
        if (auto* own = dynamic_cast<IndVWAPDataSource*>(&calculator)) {
            own->setStartTime(start);
            own->setEndTime(end);
        }
    });
}

DynPropertyList VWAPIndicator::getProperties() {
    if (indicatorLines.empty()) {
        return {};
    }
    DynPropertyList list;
    for (auto& property : BaseIndicator::getProperties()) {
        if (!std::dynamic_pointer_cast<GroupDynProperty>(property)) {
            list.push_back(std::move(property));
        }
    }
    const std::shared_ptr<IndicatorLine> line = indicatorLines.front();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    auto group = elementprops::group("line_property_0", line->name);
    group->properties.push_back(
        elementprops::boolean("property.indicator.visible", line->visible, [weak](bool on) {
            if (const auto self = vwapOf(weak); self && !self->indicatorLines.empty()) {
                self->indicatorLines.front()->visible = on;
                self->refreshChart();
            }
        }));
    auto days = std::make_shared<IntDynProperty>(
        daysNumber,
        elementprops::init("property.indicator.daysNumber", localized("property.indicator.daysNumber"),
                           EPropertyGroupID::properties),
        [weak](std::int64_t value) {
            const auto self = vwapOf(weak);
            if (!self || self->indicatorLines.empty()) {
                return;
            }
            self->daysNumber = value;
            self->indicatorLines.front()->daysNumber = value;
            self->onCalculatorQueue([value](IndDataSource& calculator) {
                if (auto* own = dynamic_cast<IndVWAPDataSource*>(&calculator)) {
                    own->setDaysNumber(value);
                }
            });
        });
    days->minValue = 1;
    days->maxValue = 366;
    group->properties.push_back(days);
    // Each of the four numbers of the window, into the indicator and its
    // line; the line then tells the indicator its new range.
    const auto timeField = [weak](std::int64_t VWAPIndicator::*own, std::int64_t IndicatorLine::*ofLine) {
        return [weak, own, ofLine](std::optional<int> value) {
            const auto self = vwapOf(weak);
            if (!value || !self || self->indicatorLines.empty()) {
                return;
            }
            IndicatorLine& first = *self->indicatorLines.front();
            (*self).*own = *value;
            first.*ofLine = *value;
            first.updateTimeRange();
            self->refreshChart();
        };
    };
    group->properties.push_back(std::make_shared<TimePickerDynProperty>(
        static_cast<int>(hours1), static_cast<int>(minutes1), static_cast<int>(hours2),
        static_cast<int>(minutes2), "property.indicator.startEndDayTime",
        "property.indicator.startEndDayTime", std::nullopt, EPropertyGroupID::properties,
        EPropertySubGroupID::view, timeField(&VWAPIndicator::hours1, &IndicatorLine::hours1),
        timeField(&VWAPIndicator::minutes1, &IndicatorLine::minutes1),
        timeField(&VWAPIndicator::hours2, &IndicatorLine::hours2),
        timeField(&VWAPIndicator::minutes2, &IndicatorLine::minutes2)));
    group->properties.push_back(
        elementprops::lineStyle("property.indicator.lineStyle", line->pen, [weak](const Pen& pen) {
            if (const auto self = vwapOf(weak); self && !self->indicatorLines.empty()) {
                self->indicatorLines.front()->pen = pen;
                self->refreshChart();
            }
        }));
    group->properties.push_back(
        elementprops::boolean("property.indicator.showLineMarker", line->showLineMarker, [weak](bool on) {
            if (const auto self = vwapOf(weak); self && !self->indicatorLines.empty()) {
                self->indicatorLines.front()->showLineMarker = on;
                self->refreshChart();
            }
        }));
    list.push_back(group);
    return list;
}

} // namespace quantelo
