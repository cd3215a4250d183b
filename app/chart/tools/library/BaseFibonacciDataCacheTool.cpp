#include "chart/tools/library/BaseFibonacciDataCacheTool.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <iostream>
#include <string>

namespace quantelo {

namespace {

// The widest decimal of each sign: 38 nines at the largest exponent.
Decimal widestFibonacciDecimal(bool negative) {
    return Decimal::fromString(std::string(negative ? "-" : "") + std::string(Decimal::kMaxDigits, '9') +
                               "e" + std::to_string(Decimal::kMaxExponent));
}

} // namespace

void BaseFibonacciDataCacheTool::resetFibonacciFields() {
    levelsOptions.clear();
    fibLevelText.reset();
    dataFormat = FibonacciDataFormat::pricePercent;
    percentPriceProperty.reset();
}

void BaseFibonacciDataCacheTool::initFromDecoder(const nlohmann::ordered_json& in,
                                                 const Environment& environment) {
    resetFibonacciFields();
    DataCacheTool::initFromDecoder(in, environment);
    adjustProperties();
}

void BaseFibonacciDataCacheTool::initFromDecoder(const nlohmann::json& in, const Environment& environment) {
    resetFibonacciFields();
    DataCacheTool::initFromDecoder(in, environment);
    adjustProperties();
}

void BaseFibonacciDataCacheTool::updatePens() {
    DataCacheTool::updatePens();
    setLevels(defaultLevels());
}

void BaseFibonacciDataCacheTool::setLevels(const std::vector<double>& levels) {
    Levels made;
    made.reserve(levels.size());
    for (const double value : levels) {
        made.push_back(std::make_shared<FibonacciLevelOptions>(value));
    }
    levelsOptions = std::move(made);
}

FibonacciLevelStyle BaseFibonacciDataCacheTool::levelStyle(bool highlighted,
                                                           const FibonacciLevelOptions& level) const {
    if (!level.useCustom) {
        return {fontPlate, highlighted ? penHighlight : pen, textColorPlate.currentColor()};
    }
    QColor line = level.lineColor;
    if (highlighted) {
        line.setAlphaF(0.3F);
    }
    return {level.font, Pen::make(line, level.lineWidth, DashStyle::solid), level.color};
}

std::shared_ptr<DecimalNumberDynProperty> BaseFibonacciDataCacheTool::levelProperty(int index, bool useLast,
                                                                                    int number) {
    Q_ASSERT(!levelsOptions.empty());
    Q_ASSERT(useLast || (index >= 0 && static_cast<std::size_t>(index) < levelsOptions.size()));
    if (levelsOptions.empty()) {
        return nullptr;
    }
    const std::size_t at =
        useLast
            ? levelsOptions.size() - 1
            : static_cast<std::size_t>(std::clamp<int>(index, 0, static_cast<int>(levelsOptions.size()) - 1));
    const std::weak_ptr<FibonacciLevelOptions> level = levelsOptions[at];
    const std::string title = QString::fromStdString(localized("property.Fibonacci.level"))
                                  .replace(QStringLiteral("%@"), QString::number(number + 1))
                                  .toStdString();
    DynProperty::Init init;
    init.key = title;
    init.label = title;
    init.descrip = title;
    init.groupID = EPropertyGroupID::fibonacci;
    init.subGroupId = EPropertySubGroupID::view;
    auto row = std::make_shared<DecimalNumberDynProperty>(
        Decimal::fromDouble(levelsOptions[at]->level), init, widestFibonacciDecimal(true),
        widestFibonacciDecimal(false), Decimal::fromString("0.01"), [level](const Decimal& value) {
            if (const auto alive = level.lock()) {
                alive->level = value.doubleValue();
            }
        });
    row->title = title;
    return row;
}

void BaseFibonacciDataCacheTool::createProperties() {
    DataCacheTool::createProperties();
    const std::weak_ptr<DataCacheTool> weak = weak_from_this();
    const std::vector<std::string> keys{"property.fibFormat.none", "property.fibFormat.price",
                                        "property.fibFormat.percent", "property.fibFormat.pricePercent"};
    std::vector<std::string> titles;
    titles.reserve(keys.size());
    for (const std::string& key : keys) {
        titles.push_back(localized(key));
    }
    DynProperty::Init init =
        DynProperty::localizedInit("property.fibFormat", "property.fibFormat", std::nullopt,
                                   EPropertyGroupID::appearance, EPropertySubGroupID::view);
    percentPriceProperty = std::make_shared<PopUpDynProperty>(
        titles, static_cast<int>(dataFormat), std::move(init), [weak](int value) {
            const auto tool = std::dynamic_pointer_cast<BaseFibonacciDataCacheTool>(weak.lock());
            if (tool && value < 4) {
                if (const auto format = fibonacciDataFormatFromRaw(value)) {
                    tool->dataFormat = *format;
                }
            }
        });
    percentPriceProperty->itemKeys = keys;
    percentPriceProperty->title = localized("property.fibFormat");
}

std::optional<GroupPriorities> BaseFibonacciDataCacheTool::groupPriorities() const {
    return GroupPriorities{{EPropertyGroupID::points, 999}};
}

BaseFibonacciDataCacheTool::Levels
BaseFibonacciDataCacheTool::levelsOfRecords(const PropertyTableRecords& records) {
    Levels levels;
    levels.reserve(records.size());
    for (const auto& record : records) {
        if (auto level = std::dynamic_pointer_cast<FibonacciLevelOptions>(record)) {
            levels.push_back(std::move(level));
            continue;
        }
        if (record == nullptr || record->recordKind() != "level") {
            continue;
        }
        try {
            const auto* stored = dynamic_cast<const StoredTableRecord*>(record.get());
            levels.push_back(
                FibonacciLevelOptions::fromJson(stored != nullptr ? stored->stored() : record->toJson()));
        } catch (const nlohmann::json::exception& error) {
            std::cout << "A stored Fibonacci level is left out: " << error.what() << std::endl;
        }
    }
    return levels;
}

DynPropertyList BaseFibonacciDataCacheTool::properties() {
    DynPropertyList list = DataCacheTool::properties();
    const auto prioritise = [](DynProperty* property, int priority) {
        if (property != nullptr) {
            property->priority = priority;
        }
    };
    prioritise(leftRayProperty.get(), 1007);
    prioritise(rightRayProperty.get(), 1006);
    prioritise(percentPriceProperty.get(), 1005);
    prioritise(rayStyleProperty.get(), 1004);
    prioritise(lineProperty.get(), 1003);
    prioritise(textBackColorProperty.get(), 1001);
    Q_ASSERT(percentPriceProperty);
    if (leftRayProperty) {
        list.push_back(leftRayProperty);
    }
    if (rightRayProperty) {
        list.push_back(rightRayProperty);
    }
    if (percentPriceProperty) {
        list.push_back(percentPriceProperty);
    }
    if (textBackColorProperty) {
        list.push_back(textBackColorProperty);
    }

    const std::weak_ptr<DataCacheTool> weak = weak_from_this();
    const auto fibonacciOf = [](const std::weak_ptr<DataCacheTool>& held) {
        return std::dynamic_pointer_cast<BaseFibonacciDataCacheTool>(held.lock());
    };
    PropertyTableRecords rows(levelsOptions.begin(), levelsOptions.end());
    auto table = std::make_shared<LevelsTableDynProperty>(
        std::move(rows), "fib table", EPropertyGroupID::fibonacci, EPropertySubGroupID::view,
        [weak,
         fibonacciOf](const std::shared_ptr<PropertyTableRecord>& record) -> std::shared_ptr<DynProperty> {
            const auto tool = fibonacciOf(weak);
            if (!tool) {
                return nullptr;
            }
            const auto& levels = tool->levelsOptions;
            const auto found = std::find_if(levels.begin(), levels.end(),
                                            [&record](const auto& level) { return level == record; });
            if (found == levels.end()) {
                return nullptr;
            }
            const int index = static_cast<int>(found - levels.begin());
            return tool->levelProperty(index, false, index);
        },
        [weak, fibonacciOf]() -> std::shared_ptr<PropertyTableRecord> {
            auto level = std::make_shared<FibonacciLevelOptions>(0);
            if (const auto tool = fibonacciOf(weak)) {
                tool->levelsOptions.push_back(level);
            }
            return level;
        },
        [weak, fibonacciOf](const PropertyTableRecords& records) {
            if (const auto tool = fibonacciOf(weak)) {
                tool->levelsOptions = levelsOfRecords(records);
            }
        });
    table->priority = 1001;
    list.push_back(table);
    return list;
}

void BaseFibonacciDataCacheTool::hideProperty(DynProperty* property) {
    if (property != nullptr) {
        property->setHidden(true);
    }
}

} // namespace quantelo
