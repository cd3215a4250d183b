#pragma once

#include <QString>

#include <array>

namespace quantelo {

// The catalogue groups of the indicators, in the catalogue's order (the
// names are spelled as the stored keys expect).
enum class EIndicatorType { channels, movingAvarages, oscilators, trend, volatility, volume };

constexpr std::array<EIndicatorType, 6> allIndicatorTypes{
    EIndicatorType::channels, EIndicatorType::movingAvarages, EIndicatorType::oscilators,
    EIndicatorType::trend,    EIndicatorType::volatility,     EIndicatorType::volume};

// "indicators.type.<…>", localized.
QString localizedName(EIndicatorType type);

} // namespace quantelo
