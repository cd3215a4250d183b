/*
 * Builds heading rows, either from a text and its place in the settings or from stored base keys.
 */
#include "properties/model/LabelDynProperty.h"

namespace quantelo {

namespace {

DynProperty::Init labelInit(EPropertyGroupID groupID, EPropertySubGroupID subGroupId) {
    DynProperty::Init init;
    init.groupID = groupID;
    init.subGroupId = subGroupId;
    return init;
}

} // namespace

LabelDynProperty::LabelDynProperty(std::string titleText, EPropertyGroupID groupID,
                                   EPropertySubGroupID subGroupId)
    : DynProperty(labelInit(groupID, subGroupId)) {
    // The heading is the editor's own text, not a caption beside it.
    setLabel(std::move(titleText));
}

std::shared_ptr<DynProperty> LabelDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<LabelDynProperty>(Init{});
    // The object test comes first, so decodeBaseKeys is not reached for any other JSON type; a
    // refusal of either gives null.
    return in.is_object() && property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
