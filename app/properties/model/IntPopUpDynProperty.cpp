/*
 * Holds the value of the selected pop-up item, not its position. A user's choice arrives as a
 * position, is turned into that item's value and takes the same path as a value set by code, with
 * a log record added at the end. Stored data carries the value without the items, so a decoded
 * property serves as a source for copyValue, where the receiving property's items decide whether
 * the value is accepted.
 */
#include "properties/model/IntPopUpDynProperty.h"

#include "properties/model/LoggingManager.h"

#include <algorithm>
#include <iostream>
#include <limits>

namespace quantelo {

IntPopUpDynProperty::IntPopUpDynProperty(std::vector<Item> items, int value, DynProperty::Init init,
                                         std::function<void(int)> closure)
    : DynProperty(std::move(init)), items(std::move(items)), closure(std::move(closure)), value_(value) {}

bool IntPopUpDynProperty::setValue(int value) {
    // With no items every value is refused, which includes values set on a freshly decoded
    // property.
    if (std::none_of(items.begin(), items.end(), [value](const Item& item) { return item.first == value; })) {
        return false;
    }
    value_ = value;
    // The callback runs before the editor is updated, and valueApplied comes last, so an override
    // finds both already done.
    if (closure) {
        closure(value_);
    }
    announceValue();
    valueApplied(value_);
    return true;
}

void IntPopUpDynProperty::userChose(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= items.size()) {
        return;
    }
    // Cannot be refused, since the value comes from the list itself. Picking the item already
    // selected still runs the callback and logs again.
    setValue(items[static_cast<std::size_t>(position)].first);
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

// Scans to the end so that a later duplicate wins: for the item values 1, 2, 1 and the value 1 the
// position is 2.
int IntPopUpDynProperty::shownPosition() const {
    int shown = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].first == value_) {
            shown = static_cast<int>(i);
        }
    }
    return shown;
}

void IntPopUpDynProperty::valueApplied(int) {}

void IntPopUpDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const IntPopUpDynProperty*>(&other);
        source && !setValue(source->value_)) {
        std::cout << "Stored value " << source->value_ << " of " << key.value_or("") << " names no item"
                  << std::endl;
    }
}

void IntPopUpDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> IntPopUpDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // The range asked for is that of int, which the narrowing cast below relies on.
    const std::optional<std::int64_t> index =
        value == in.end()
            ? std::nullopt
            : storedInteger(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!index) {
        return nullptr;
    }
    auto property = std::make_shared<IntPopUpDynProperty>(std::vector<Item>{}, static_cast<int>(*index),
                                                          DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

ChangeRecord IntPopUpDynProperty::changeRecord() const {
    // A value of no item has no title to name: the value text stays empty.
    std::string text;
    for (const Item& item : items) {
        if (item.first == value_) {
            text = LoggingManager::englishText(item.second).value_or("");
            break;
        }
    }
    return LoggingManager::shared().makeRecord(*this, text);
}

} // namespace quantelo
