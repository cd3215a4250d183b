#pragma once

#include "properties/model/DynProperty.h"
#include "theme/Pen.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// The pen a chart line, an indicator line, a drawing tool or a grid is drawn
// with: colour, width and dash style, edited in one row (a colour well, a
// dash-style pop-up and a width field). Stored as "pen" beside the base keys.
class LineStyleDynProperty : public DynProperty {
public:
    // Stores the pen without announcing it.
    LineStyleDynProperty(Pen pen, std::string key, const std::string& descriptionKey,
                         std::optional<std::string> tooltip, EPropertyGroupID groupID,
                         EPropertySubGroupID subGroupId, std::function<void(const Pen&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(LineStyleDynProperty)

    const Pen& pen() const { return pen_; }
    // Stores the pen as given (its lengths included) and applies it: the
    // editor shows it, then the callback is told.
    void setPen(Pen pen);

    // A row made visible builds its editor; hiding keeps it.
    void setHidden(bool hidden) override;
    // Takes the whole pen of another line-style property and applies it.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    void writeEncodedText(JsonTextWriter& out) const override;

    // "pen" (all four of its keys) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const Pen&)> closure;
    // The editor, when it is built, shows the dash style alone (no colour
    // well, no width field).
    bool dashStyleOnly = false;

private:
    Pen pen_;
};

} // namespace quantelo
