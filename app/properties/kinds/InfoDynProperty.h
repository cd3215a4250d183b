#pragma once

#include "properties/model/DynProperty.h"

#include <QColor>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A read-only line of two coloured texts (a caption and a value), used by
// order forms for computed information. It has no edit flow: owners change
// the shown texts through its editor or by copyValue.
class InfoDynProperty : public DynProperty {
public:
    // Always in the general group, view sub-group.
    InfoDynProperty(std::string value1, std::optional<QColor> color1, std::string value2,
                    std::optional<QColor> color2, std::string key, const std::string& descriptionKey,
                    std::optional<std::string> tooltip = std::nullopt,
                    std::optional<QColor> labelColor = std::nullopt);
    QUANTELO_DYN_PROPERTY_CLASS(InfoDynProperty)

    // Copies both texts (not the colours); the shown control keeps its texts.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value1", "value2" (strings) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::string value1;
    std::string value2;
    std::optional<QColor> color1;
    std::optional<QColor> color2;
    // Kept for owners; the property never runs them.
    std::function<void(const std::string&)> closure1;
    std::function<void(const std::string&)> closure2;

private:
    InfoDynProperty() : DynProperty(DynProperty::Init{}) {}
};

} // namespace quantelo
