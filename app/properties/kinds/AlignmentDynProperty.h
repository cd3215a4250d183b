#pragma once

#include "properties/model/DynProperty.h"

#include <Qt>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A horizontal text alignment as stored in the settings.
enum class TextAlignment : int { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

// None for a stored integer outside 0 to 4.
std::optional<TextAlignment> textAlignmentFromRaw(int raw);
// The Qt alignment a text is drawn with; natural follows the layout direction.
Qt::Alignment qtAlignment(TextAlignment alignment);
// The stored alignment of a Qt one: left, centre, right or justified.
TextAlignment textAlignment(Qt::Alignment alignment);

// A horizontal alignment of a text (a column's content or its total), edited
// with three segments: left, centre and right. Its changes are not written to
// the settings change log.
class AlignmentDynProperty : public DynProperty {
public:
    // Stores the alignment without applying it; one other than left, centre or
    // right is stored as left.
    AlignmentDynProperty(TextAlignment value, std::string key, std::optional<std::string> tooltip,
                         EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                         std::function<void(TextAlignment)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(AlignmentDynProperty)

    TextAlignment value() const { return value_; }
    // Stores and applies the alignment: the callback is told, the editor follows.
    void setValue(TextAlignment value);
    // The user picked a segment: 2 is right, 1 centre, any other left.
    void segmentClicked(int segment);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (the alignment's integer, 0 to 4, stored as read) and the base
    // keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(TextAlignment)> closure;

private:
    TextAlignment value_ = TextAlignment::right;
};

} // namespace quantelo
