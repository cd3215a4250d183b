/*
 * Moves a text alignment between its stored integer, the enum and Qt's flags, and wraps one in an
 * editable property. Segment clicks and copies from another property both end in setValue, which
 * stores, runs the callback and then announces. Construction and decoding write the value
 * directly, so no callback hears of them. The enum has five values and the editor three segments,
 * which is why justified and natural become left on some paths and are kept on others.
 */
#include "properties/kinds/AlignmentDynProperty.h"

#include "foundation/numbers/StoredInteger.h"

namespace quantelo {

std::optional<TextAlignment> textAlignmentFromRaw(int raw) {
    // The bound relies on the enumerators running without gaps from left (0) to natural (4); 5 or
    // -1 gives nothing.
    if (raw < 0 || raw > static_cast<int>(TextAlignment::natural)) {
        return std::nullopt;
    }
    return static_cast<TextAlignment>(raw);
}

Qt::Alignment qtAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::center: return Qt::AlignHCenter;
    case TextAlignment::right: return Qt::AlignRight;
    case TextAlignment::justified: return Qt::AlignJustify;
    case TextAlignment::natural: return Qt::AlignLeading;
    case TextAlignment::left: break;
    }
    return Qt::AlignLeft;
}

// Flags are tested in order, so centre wins if several are set. Natural does not survive a round
// trip: it is drawn with Qt::AlignLeading, which has the same value as Qt::AlignLeft, and comes
// back as left.
TextAlignment textAlignment(Qt::Alignment alignment) {
    if (alignment.testFlag(Qt::AlignHCenter)) {
        return TextAlignment::center;
    }
    if (alignment.testFlag(Qt::AlignRight)) {
        return TextAlignment::right;
    }
    if (alignment.testFlag(Qt::AlignJustify)) {
        return TextAlignment::justified;
    }
    return TextAlignment::left;
}

AlignmentDynProperty::AlignmentDynProperty(TextAlignment value, std::string key,
                                           std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                           EPropertySubGroupID subGroupId,
                                           std::function<void(TextAlignment)> closure)
    : DynProperty([&] {
          // The key also serves as the description key, so it is copied before the call below
          // moves it away.
          const std::string description = key;
          return localizedInit(std::move(key), description, std::move(tooltip), groupID, subGroupId);
      }()),
      closure(std::move(closure)) {
    allowResizeContentWidth = true;
    height = 24;
    title = label();
    const bool segmented =
        value == TextAlignment::left || value == TextAlignment::center || value == TextAlignment::right;
    value_ = segmented ? value : TextAlignment::left;
}

void AlignmentDynProperty::setValue(TextAlignment value) {
    value_ = value;
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void AlignmentDynProperty::segmentClicked(int segment) {
    setValue(segment == 2   ? TextAlignment::right
             : segment == 1 ? TextAlignment::center
                            : TextAlignment::left);
}

void AlignmentDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const AlignmentDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void AlignmentDynProperty::encode(nlohmann::json& out) const {
    out["value"] = static_cast<int>(value_);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> AlignmentDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    if (value == in.end() || !value->is_number_integer()) {
        return nullptr;
    }
    const std::optional<int> raw = storedIntegerIfFits<int>(*value);
    const auto alignment = raw ? textAlignmentFromRaw(*raw) : std::nullopt;
    if (!alignment) {
        return nullptr;
    }
    // The right alignment is a placeholder; a stored 3 passed through the constructor would be
    // turned into left.
    auto property =
        std::make_shared<AlignmentDynProperty>(TextAlignment::right, std::string(), std::nullopt,
                                               EPropertyGroupID::general, EPropertySubGroupID::general);
    // Stored as read: a justified alignment stays justified.
    property->value_ = *alignment;
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
