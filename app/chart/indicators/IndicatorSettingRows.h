#pragma once

#include "chart/indicators/IndicatorElementProperties.h"
#include "foundation/numbers/Decimal.h"
#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The parameter rows several indicators share: the price and average
// pop-ups and a bounded decimal number. Each handler gets the value only
// when it names a case of its list.
namespace quantelo::settingrows {

inline DynProperty::Init parameter(const std::string& key) {
    return elementprops::init(key, localized(key), EPropertyGroupID::parameters);
}

// "property.HistoryType": the seven prices in declared order.
inline std::shared_ptr<IntPopUpDynProperty> priceTypeRow(EPriceType value,
                                                         std::function<void(EPriceType)> changed) {
    std::vector<IntPopUpDynProperty::Item> items;
    for (const EPriceType type : allPriceTypes) {
        items.emplace_back(static_cast<int>(type), localizationKey(type));
    }
    return std::make_shared<IntPopUpDynProperty>(std::move(items), static_cast<int>(value),
                                                 parameter("property.HistoryType"),
                                                 [changed = std::move(changed)](int raw) {
                                                     if (const auto type = priceTypeFromRaw(raw)) {
                                                         changed(*type);
                                                     }
                                                 });
}

// "property.indicator.movingAverageType": simple, exponential, modified,
// linear weighted.
inline std::shared_ptr<IntPopUpDynProperty> averageTypeRow(EMovingAverageType value,
                                                           std::function<void(EMovingAverageType)> changed) {
    std::vector<IntPopUpDynProperty::Item> items;
    for (const EMovingAverageType type : allMovingAverageTypes) {
        items.emplace_back(static_cast<int>(type), localizationKey(type));
    }
    return std::make_shared<IntPopUpDynProperty>(std::move(items), static_cast<int>(value),
                                                 parameter("property.indicator.movingAverageType"),
                                                 [changed = std::move(changed)](int raw) {
                                                     if (const auto type = movingAverageTypeFromRaw(raw)) {
                                                         changed(*type);
                                                     }
                                                 });
}

// A decimal number between `minimum` and `maximum` by `step` (the editor
// keeps the bounds).
inline std::shared_ptr<DecimalNumberDynProperty> decimalRow(const std::string& key, const Decimal& value,
                                                            const Decimal& minimum, const Decimal& maximum,
                                                            const Decimal& step,
                                                            std::function<void(const Decimal&)> changed) {
    return std::make_shared<DecimalNumberDynProperty>(value, parameter(key), minimum, maximum, step,
                                                      std::move(changed));
}

// A whole number between `minimum` and `maximum` (the editor keeps the
// bounds).
inline std::shared_ptr<IntDynProperty> intRow(const std::string& key, std::int64_t value,
                                              std::int64_t minimum, std::int64_t maximum,
                                              std::function<void(std::int64_t)> changed) {
    auto row = std::make_shared<IntDynProperty>(value, parameter(key), std::move(changed));
    row->minValue = minimum;
    row->maxValue = maximum;
    return row;
}

} // namespace quantelo::settingrows
