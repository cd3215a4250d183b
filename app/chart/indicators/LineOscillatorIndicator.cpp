#include "chart/indicators/LineOscillatorIndicator.h"

#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/IndicatorSettingRows.h"
#include "indicators/IndDataSource.h"

namespace quantelo {

namespace {

Pen oscillatorPen(ColorEntry entry) {
    return Pen::make(Colors::shared().color(entry), 1.0, DashStyle::solid);
}

} // namespace

std::string LineOscillatorIndicator::nameKey() const {
    return std::string("indicators.name.") + member().key;
}

std::string LineOscillatorIndicator::descriptionKey() const {
    return std::string("indicators.description.") + member().key;
}

std::string LineOscillatorIndicator::typeName() const { return std::string(member().key) + "Indicator"; }

void LineOscillatorIndicator::createLines() {
    const Member own = member();
    onTop = true;
    showPeriodProperty = true;
    separatedWindow = true;
    periodMinValue = own.minimumPeriod;
    period = own.period;
    if (dataSource) {
        dataSource->setPeriod(period);
    }
    roundToInstrumentTickSize = false;
    restoreMarkers();
    const auto line = [&] {
        indicatorLines.push_back(std::make_shared<IndicatorLine>(
            shared_from_this(), own.outputIndex, std::nullopt, localized("property.indicator.line"),
            oscillatorPen(own.lineColour)));
    };
    const auto band = [&] {
        if (own.band) {
            indicatorRanges.push_back(std::make_shared<IndicatorRange>(
                shared_from_this(), Decimal::fromDouble(own.band->upper),
                Decimal::fromDouble(own.band->lower), localized("property.indicator.band"),
                oscillatorPen(own.band->pen), oscillatorPen(own.band->pen),
                Colors::shared().color(own.band->background), 0));
        }
    };
    // The RSI lists its band first; the others their line.
    if (std::string(own.key) == "RSI") {
        band();
        line();
    } else {
        line();
        band();
    }
}

void LineOscillatorIndicator::restoreMarkers() {
    if (member().zeroMarker && indicatorMarkers.empty()) {
        addMarker(Decimal(0), localized("property.indicator.zeroLine"),
                  oscillatorPen(ColorEntry::chart_indicator_line_color_8));
    }
}

QString LineOscillatorIndicator::shortName() const {
    const QString code = QString::fromLatin1(member().shortCode);
    return dataSource ? QStringLiteral("%1(%2)").arg(code).arg(period) : code;
}

void LineOscillatorIndicator::createDataSource(const std::shared_ptr<CashItem>& series) {
    const std::shared_ptr<IndDataSource> previous = dataSource;
    BaseIndicator::createDataSource(series);
    if (previous) {
        previous->detachFromCashItem();
    }
    dataSource = series ? makeCalculator(series) : nullptr;
}

DynPropertyList LineOscillatorIndicator::getProperties() {
    DynPropertyList list = BaseIndicator::getProperties();
    const std::weak_ptr<BaseIndicator> weak = weak_from_this();
    const auto apply = [weak] {
        if (const auto self = std::static_pointer_cast<LineOscillatorIndicator>(weak.lock())) {
            const std::weak_ptr<BaseIndicator> held = self;
            self->onCalculatorQueue([held, average = self->movingAverageType,
                                     price = self->priceType](IndDataSource& calculator) {
                if (const auto owner = std::static_pointer_cast<LineOscillatorIndicator>(held.lock())) {
                    owner->applyOption(calculator, average, price);
                }
            });
        }
    };
    switch (member().option) {
    case Option::none: break;
    case Option::averageType:
        list.push_back(settingrows::averageTypeRow(movingAverageType, [weak, apply](EMovingAverageType type) {
            if (const auto self = std::static_pointer_cast<LineOscillatorIndicator>(weak.lock())) {
                self->movingAverageType = type;
                apply();
            }
        }));
        break;
    case Option::priceType:
        list.push_back(settingrows::priceTypeRow(priceType, [weak, apply](EPriceType type) {
            if (const auto self = std::static_pointer_cast<LineOscillatorIndicator>(weak.lock())) {
                self->priceType = type;
                apply();
            }
        }));
        break;
    }
    return list;
}

} // namespace quantelo
