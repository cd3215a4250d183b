#pragma once

// The settings rows the elements of an indicator (lines, markers, bands,
// filled areas) build their groups from, and the change step they share.
#include "chart/indicators/BaseIndicator.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/ColorTheme.h"
#include "theme/KXColor.h"

#include <QColor>

#include <functional>
#include <memory>
#include <string>

namespace quantelo::elementprops {

inline DynProperty::Init init(std::string key, std::optional<std::string> label, EPropertyGroupID group) {
    DynProperty::Init made;
    made.key = std::move(key);
    made.label = std::move(label);
    made.groupID = group;
    made.subGroupId = EPropertySubGroupID::view;
    return made;
}

// A group keyed `key`, labelled with the element's name.
inline std::shared_ptr<GroupDynProperty> group(const std::string& key, const std::string& label) {
    return std::make_shared<GroupDynProperty>(init(key, label, EPropertyGroupID::properties));
}

inline std::shared_ptr<DynProperty> boolean(const std::string& key, bool value,
                                            std::function<void(bool)> closure) {
    return std::make_shared<BoolDynProperty>(value, init(key, localized(key), EPropertyGroupID::properties),
                                             std::move(closure));
}

inline std::shared_ptr<DynProperty> lineStyle(const std::string& key, const Pen& pen,
                                              std::function<void(const Pen&)> closure) {
    return std::make_shared<LineStyleDynProperty>(pen, key, std::string{}, std::nullopt,
                                                  EPropertyGroupID::properties, EPropertySubGroupID::view,
                                                  std::move(closure));
}

inline std::shared_ptr<DynProperty> timeShift(std::int64_t value, std::function<void(std::int64_t)> closure) {
    auto row = std::make_shared<IntDynProperty>(value,
                                                init("property.indicator.timeShift",
                                                     localized("property.indicator.timeShift"),
                                                     EPropertyGroupID::parameters),
                                                std::move(closure));
    row->minValue = -1000;
    row->maxValue = 1000;
    return row;
}

inline std::shared_ptr<DynProperty> decimal(const std::string& key, const Decimal& value,
                                            const Decimal& minValue, const Decimal& maxValue,
                                            std::function<void(const Decimal&)> closure) {
    return std::make_shared<DecimalNumberDynProperty>(value,
                                                      init(key, localized(key), EPropertyGroupID::parameters),
                                                      minValue, maxValue, Decimal::one(), std::move(closure));
}

inline std::shared_ptr<DynProperty> color(const std::string& key, const QColor& value,
                                          std::function<void(const KXColor&)> closure) {
    const QColor shown = value.isValid() ? value : QColor(Qt::transparent);
    return std::make_shared<ColorDynProperty>(KXColor(shown), key, std::string{}, std::nullopt,
                                              EPropertyGroupID::appearance, EPropertySubGroupID::view,
                                              std::move(closure));
}

// The member of an edited pair for the theme in force.
inline QColor themedMember(const KXColor& pair) {
    return currentColorTheme() == ColorTheme::dark ? pair.dark : pair.light;
}

// A change of an element: nothing once it is gone; otherwise the value is
// stored and the owning indicator's chart, when both exist, refreshes.
template <class Element, class Store>
void edit(const std::weak_ptr<Element>& weak, Store&& store) {
    const std::shared_ptr<Element> element = weak.lock();
    if (!element) {
        return;
    }
    store(*element);
    if (const std::shared_ptr<BaseIndicator> owner = element->indicator.lock()) {
        owner->refreshChart();
    }
}

// The pen of a line read from a stored form until its settings apply.
inline Pen defaultLinePen() {
    Pen pen;
    pen.color = QColor(Qt::transparent);
    return pen;
}
// The white solid pen markers, bands and areas start with.
inline Pen defaultWhitePen() { return Pen::make(QColor(Qt::white), 1.0, DashStyle::solid); }
// The system blue fills start with.
inline QColor defaultFill() { return QColor(0, 122, 255); }

} // namespace quantelo::elementprops
