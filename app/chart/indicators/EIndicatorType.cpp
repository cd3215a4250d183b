#include "chart/indicators/EIndicatorType.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

QString localizedName(EIndicatorType type) {
    const char* key = "indicators.type.channels";
    switch (type) {
    case EIndicatorType::channels: key = "indicators.type.channels"; break;
    case EIndicatorType::movingAvarages: key = "indicators.type.moving averages"; break;
    case EIndicatorType::oscilators: key = "indicators.type.oscillators"; break;
    case EIndicatorType::trend: key = "indicators.type.trend"; break;
    case EIndicatorType::volatility: key = "indicators.type.volatility"; break;
    case EIndicatorType::volume: key = "indicators.type.volume"; break;
    }
    return QString::fromStdString(localized(key));
}

} // namespace quantelo
