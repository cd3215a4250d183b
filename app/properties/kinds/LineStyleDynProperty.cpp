#include "properties/kinds/LineStyleDynProperty.h"

#include "platform/JsonTextWriter.h"

namespace quantelo {

LineStyleDynProperty::LineStyleDynProperty(Pen pen, std::string key, const std::string& descriptionKey,
                                           std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                           EPropertySubGroupID subGroupId,
                                           std::function<void(const Pen&)> closure)
    : DynProperty(localizedInit(std::move(key), descriptionKey, std::move(tooltip), groupID, subGroupId)),
      closure(std::move(closure)), pen_(std::move(pen)) {
    title = label();
    allowResizeContentWidth = true;
}

void LineStyleDynProperty::setPen(Pen pen) {
    pen_ = std::move(pen);
    announceValue();
    if (closure) {
        closure(pen_);
    }
}

void LineStyleDynProperty::setHidden(bool hidden) {
    DynProperty::setHidden(hidden);
    if (!hidden) {
        presentationView();
    }
}

void LineStyleDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const LineStyleDynProperty*>(&other)) {
        setPen(source->pen_);
    }
}

void LineStyleDynProperty::encode(nlohmann::json& out) const {
    out["pen"] = pen_.toJson();
    DynProperty::encode(out);
}

void LineStyleDynProperty::writeEncodedText(JsonTextWriter& out) const {
    out.beginObject();
    writeBaseKeys(out);
    out.key("pen");
    pen_.writeText(out);
    out.endObject();
}

std::shared_ptr<DynProperty> LineStyleDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("pen")) {
        return nullptr;
    }
    std::optional<Pen> pen = Pen::fromJson(in["pen"]);
    if (!pen) {
        return nullptr;
    }
    auto property =
        std::make_shared<LineStyleDynProperty>(std::move(*pen), std::string(), std::string(), std::nullopt,
                                               EPropertyGroupID::general, EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
