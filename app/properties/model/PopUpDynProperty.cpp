/*
 * Holds a selected index and keeps it in step with the item list, the change callback and the
 * stored JSON. Programmed changes, user picks and copied values all pass through setValue, which
 * checks the range; only a user pick also logs a record. Decoding bypasses that check, since a
 * decoded property has no items and serves as the source of a later copyValue.
 */
#include "properties/model/PopUpDynProperty.h"

#include "platform/JsonTextWriter.h"
#include "properties/model/LoggingManager.h"

#include <iostream>
#include <limits>

namespace quantelo {

// The index is taken unchecked and the callback is not told.
PopUpDynProperty::PopUpDynProperty(std::vector<std::string> items, int value, DynProperty::Init init,
                                   std::function<void(int)> closure)
    : DynProperty(std::move(init)), items(std::move(items)), closure(std::move(closure)), value_(value) {}

bool PopUpDynProperty::setValue(int value) {
    if (value < 0 || static_cast<std::size_t>(value) >= items.size()) {
        return false;
    }
    value_ = value;
    if (closure) {
        closure(value_);
    }
    announceValue();
    return true;
}

void PopUpDynProperty::userChose(int index) {
    if (!setValue(index)) {
        return;
    }
    // Runs after setValue so that the record names the new choice.
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

// The range is that of this property's items: a stored 5 against three items is reported and the
// present index stays. A source of another class is ignored silently.
void PopUpDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const PopUpDynProperty*>(&other);
        source && !setValue(source->value_)) {
        std::cout << "Stored index " << source->value_ << " of " << key.value_or("") << " is out of range"
                  << std::endl;
    }
}

void PopUpDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

void PopUpDynProperty::writeEncodedText(JsonTextWriter& out) const {
    out.beginObject();
    writeBaseKeys(out);
    out.key("value");
    out.value(value_);
    out.endObject();
}

std::shared_ptr<DynProperty> PopUpDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // The int limits keep the cast below lossless; a negative index can still pass here.
    const std::optional<std::int64_t> index =
        value == in.end()
            ? std::nullopt
            : storedInteger(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!index) {
        return nullptr;
    }
    auto property = std::make_shared<PopUpDynProperty>(std::vector<std::string>{}, static_cast<int>(*index),
                                                       DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

ChangeRecord PopUpDynProperty::changeRecord() const {
    // An index outside the items has no title to name: the value text stays
    // empty.
    std::string text;
    const auto index = static_cast<std::size_t>(value_);
    // Item texts serve only when itemKeys is empty: with two keys and three items, index 2 gives
    // an empty text.
    if (value_ >= 0 && index < itemKeys.size()) {
        text = LoggingManager::englishText(itemKeys[index]).value_or("");
    } else if (value_ >= 0 && itemKeys.empty() && index < items.size()) {
        text = LoggingManager::englishText(items[index]).value_or("");
    }
    return LoggingManager::shared().makeRecord(*this, text);
}

} // namespace quantelo
