#include "tables/engine/model/TotalDecimalColumnItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NotANumber.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

#include <QWidget>

#include <cmath>

namespace quantelo {

std::optional<TotalDecimalColumnItem::CalculationMethod>
TotalDecimalColumnItem::calculationMethodFromRaw(int raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<CalculationMethod>(raw);
}

std::optional<double> TotalDecimalColumnItem::totalValue(std::optional<double> value, bool skipNegative) {
    if (!value || (skipNegative && *value < 0)) {
        return std::nullopt;
    }
    count += 1;
    switch (calculationMethod) {
    case CalculationMethod::sum:
    case CalculationMethod::average: return *value;
    case CalculationMethod::count: return 1.0;
    case CalculationMethod::absoluteSum: return std::fabs(*value);
    }
    return std::nullopt;
}

void TotalDecimalColumnItem::addValue(double& total, std::optional<double> contribution) {
    if (contribution) {
        total += *contribution;
    }
}

void TotalDecimalColumnItem::addValueOrStart(std::optional<double>& total,
                                             std::optional<double> contribution) {
    if (contribution) {
        total = total ? *total + *contribution : *contribution;
    }
}

void TotalDecimalColumnItem::finishOptionalTotal(std::optional<double>& total) {
    if (calculationMethod != CalculationMethod::average || !total) {
        return;
    }
    // Nothing counted: no total rather than a quotient of nothing.
    total = count > 0 ? std::optional<double>(*total / count) : std::nullopt;
    count = 0;
}

void TotalDecimalColumnItem::finishTotal(double& total) {
    if (calculationMethod != CalculationMethod::average) {
        return;
    }
    // NaN shows as the empty text, as an absent total would.
    total = count > 0 ? total / count : kNaN;
    count = 0;
}

DynPropertyList TotalDecimalColumnItem::getProperties() {
    auto properties = DecimalColumnItem::getProperties();
    auto group =
        properties.empty() ? nullptr : std::dynamic_pointer_cast<CheckListDynProperty>(properties.front());
    if (!group) {
        return {};
    }
    const std::weak_ptr<TotalDecimalColumnItem> weak =
        std::static_pointer_cast<TotalDecimalColumnItem>(shared_from_this());
    const auto settingsInit = [](const char* key) {
        DynProperty::Init init;
        init.key = key;
        init.groupID = EPropertyGroupID::column;
        init.subGroupId = EPropertySubGroupID::tables;
        return init;
    };

    auto label = std::make_shared<LabelDynProperty>(localized("property.Total"), EPropertyGroupID::column,
                                                    EPropertySubGroupID::tables);
    auto type = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{qtyNetTotal ? "property.NetQty" : "property.Sum", "property.Average",
                                 "property.Count", "property.AbsoluteSum"},
        static_cast<int>(calculationMethod), settingsInit("property.TotalType"), [weak](int index) {
            const auto column = weak.lock();
            const auto method = calculationMethodFromRaw(index);
            if (column && method) {
                column->calculationMethod = *method;
                column->count = 0;
            }
        });
    auto text = std::make_shared<StringDynProperty>(prefixText, settingsInit("property.TotalText"),
                                                    [weak](const std::string& value) {
                                                        if (const auto column = weak.lock()) {
                                                            column->prefixText = value;
                                                        }
                                                    });
    auto alignment = std::make_shared<AlignmentDynProperty>(
        textAlignment(totalAlignment), "property.TotalAlignment", std::nullopt, EPropertyGroupID::column,
        EPropertySubGroupID::tables, [weak](TextAlignment value) {
            if (const auto column = weak.lock()) {
                column->totalAlignment = qtAlignment(value);
            }
        });
    const std::weak_ptr<DynProperty> weakType = type;
    const std::weak_ptr<DynProperty> weakText = text;
    const std::weak_ptr<DynProperty> weakAlignment = alignment;
    auto show = std::make_shared<BoolDynProperty>(
        showTotal, settingsInit("property.ShowTotals"),
        [weak, weakType, weakText, weakAlignment](bool value) {
            const auto column = weak.lock();
            if (!column) {
                return;
            }
            column->showTotal = value;
            for (const auto& item : {weakType.lock(), weakText.lock(), weakAlignment.lock()}) {
                if (item) {
                    item->setHidden(!value);
                    if (auto* view = item->innerView()) {
                        view->setHidden(!value);
                    }
                }
            }
        });
    type->setHidden(!showTotal);
    text->setHidden(!showTotal);
    alignment->setHidden(!showTotal);
    group->properties.push_back(label);
    group->properties.push_back(show);
    group->properties.push_back(type);
    group->properties.push_back(text);
    group->properties.push_back(alignment);
    return {group};
}

} // namespace quantelo
