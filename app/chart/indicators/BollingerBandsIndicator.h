#pragma once

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/EInterLineType.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorSettingRows.h"
#include "foundation/numbers/Decimal.h"
#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "theme/Colors.h"

#include <memory>
#include <string>

namespace quantelo {

// Bollinger bands, over the price or flattened around zero: one line, a
// filled band between the two edges and, for the flat form, a zero marker.
// The members differ by their code, pane, outputs, colours and calculator
// (whose class has the setters of `Calculator`).
template <class Calculator>
class BollingerBandsIndicator : public BaseIndicator {
public:
    // How many standard deviations the edges lie from the average.
    Decimal deviation = Decimal(2);
    EMovingAverageType movingAverageType = EMovingAverageType::simple;
    EPriceType priceType = EPriceType::close;

    EIndicatorType group() const override { return EIndicatorType::channels; }
    std::string nameKey() const override { return std::string("indicators.name.") + member().code; }
    std::string descriptionKey() const override {
        return std::string("indicators.description.") + member().code;
    }
    std::string typeName() const override { return std::string(member().code) + "Indicator"; }

    void createLines() override {
        const Member own = member();
        onTop = true;
        separatedWindow = own.separatedWindow;
        period = 20;
        if (dataSource) {
            dataSource->setPeriod(period);
        }
        periodMinValue = 1;
        indicatorLines.push_back(std::make_shared<IndicatorLine>(
            shared_from_this(), own.lineOutput, std::nullopt, localized("property.indicator.averageLine"),
            pen(own.lineColour)));
        restoreMarkers();
        const QColor background = Colors::shared().color(ColorEntry::chart_indicator_background_1);
        addInterLine(EInterLineType::simple, localized("property.indicator.bollingerBands"), 0,
                     own.lowerOutput, pen(own.edgeColour), pen(own.edgeColour), background, background);
    }

    void restoreMarkers() override {
        if (member().zeroMarker && indicatorMarkers.empty()) {
            addMarker(Decimal(0), "Marker", pen(ColorEntry::chart_indicator_line_color_1));
        }
    }

    // "BB(20, 2)": the period and the deviation's decimal text.
    QString shortName() const override {
        const QString code = QString::fromLatin1(member().code);
        if (!dataSource) {
            return code;
        }
        return QStringLiteral("%1(%2, %3)")
            .arg(code)
            .arg(period)
            .arg(QString::fromStdString(deviation.description()));
    }

    void createDataSource(const std::shared_ptr<CashItem>& series) override {
        const std::shared_ptr<IndDataSource> previous = dataSource;
        BaseIndicator::createDataSource(series);
        if (previous) {
            previous->detachFromCashItem();
        }
        dataSource =
            series ? Calculator::make(series, period, priceType, movingAverageType, deviation.doubleValue())
                   : nullptr;
    }

    // The base's list, then the price type, the average type and the
    // deviation (0 to 100 by 1).
    DynPropertyList getProperties() override {
        DynPropertyList list = BaseIndicator::getProperties();
        const std::weak_ptr<BaseIndicator> weak = weak_from_this();
        list.push_back(settingrows::priceTypeRow(priceType, [weak](EPriceType type) {
            if (const auto self = ownOf(weak)) {
                self->priceType = type;
                self->onCalculatorQueue([type](IndDataSource& calculator) {
                    if (auto* own = dynamic_cast<Calculator*>(&calculator)) {
                        own->setPriceType(type);
                    }
                });
            }
        }));
        list.push_back(settingrows::averageTypeRow(movingAverageType, [weak](EMovingAverageType type) {
            if (const auto self = ownOf(weak)) {
                self->movingAverageType = type;
                self->onCalculatorQueue([type](IndDataSource& calculator) {
                    if (auto* own = dynamic_cast<Calculator*>(&calculator)) {
                        own->setMovingAverageType(type);
                    }
                });
            }
        }));
        list.push_back(settingrows::decimalRow(
            "property.indicator.deviation", deviation, Decimal(0), Decimal(100), Decimal(1),
            [weak](const Decimal& value) {
                if (const auto self = ownOf(weak)) {
                    self->deviation = value;
                    self->onCalculatorQueue([number = value.doubleValue()](IndDataSource& calculator) {
                        if (auto* own = dynamic_cast<Calculator*>(&calculator)) {
                            own->setDeviation(number);
                        }
                    });
                }
            }));
        return list;
    }

protected:
    struct Member {
        const char* code;
        bool separatedWindow;
        std::int64_t lineOutput;
        ColorEntry lineColour;
        std::int64_t lowerOutput;
        ColorEntry edgeColour;
        bool zeroMarker;
    };
    virtual Member member() const = 0;

private:
    static Pen pen(ColorEntry entry) {
        return Pen::make(Colors::shared().color(entry), 1.0, DashStyle::solid);
    }
    static std::shared_ptr<BollingerBandsIndicator> ownOf(const std::weak_ptr<BaseIndicator>& weak) {
        return std::static_pointer_cast<BollingerBandsIndicator>(weak.lock());
    }
};

} // namespace quantelo
