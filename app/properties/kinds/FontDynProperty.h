#pragma once

#include "properties/model/DynProperty.h"

#include <QFont>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A text font (family, face and size) of a table or a drawing tool's label,
// edited with a family pop-up, a size field and a bold toggle. Stored as
// "value": {"name", "size"} beside the base keys. Its changes are not written
// to the settings change log.
class FontDynProperty : public DynProperty {
public:
    // Stores the font without applying it.
    FontDynProperty(QFont font, std::string key, std::optional<std::string> tooltip, EPropertyGroupID groupID,
                    EPropertySubGroupID subGroupId, std::function<void(const QFont&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(FontDynProperty)

    // The font every new or decoded property holds until it is given one: the
    // terminal's design face ("Trebuchet MS", bundled) at 13 points.
    static const QFont& defaultFont();

    const QFont& value() const { return value_; }
    // Stores and applies the font: the callback is told, the editor follows.
    void setValue(QFont font);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a font record) and the base keys, all required. A stored face
    // the system does not have keeps the default font.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const QFont&)> closure;

private:
    QFont value_;
};

} // namespace quantelo
