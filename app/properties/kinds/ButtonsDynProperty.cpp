/*
 * Builds an entry that carries two callbacks and no value, and runs one of them per click. The
 * constructor hands the base an Init made from the key, while the tooltip and button names stay in
 * members of this class.
 */
#include "properties/kinds/ButtonsDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

DynProperty::Init buttonsInit(std::string key, bool showsLabel, const std::string& descriptionKey,
                              EPropertyGroupID groupID, EPropertySubGroupID subGroupId) {
    DynProperty::Init init;
    // The label is looked up from the key before the next line moves the key away; the order of
    // the two must stay.
    init.label = showsLabel ? localized(key) : std::string{};
    init.key = std::move(key);
    init.descrip = localized(descriptionKey);
    init.descrip2 = std::string{};
    init.groupID = groupID;
    init.subGroupId = subGroupId;
    return init;
}

} // namespace

ButtonsDynProperty::ButtonsDynProperty(std::string key, bool showsLabel, const std::string& descriptionKey,
                                       std::optional<std::string> leftTooltip,
                                       std::optional<std::string> leftButtonName,
                                       std::optional<std::string> rightButtonName, EPropertyGroupID groupID,
                                       EPropertySubGroupID subGroupId, std::function<void()> leftClosure,
                                       std::function<void()> rightClosure)
    : DynProperty(buttonsInit(std::move(key), showsLabel, descriptionKey, groupID, subGroupId)),
      leftTooltip(std::move(leftTooltip)), leftButtonName(std::move(leftButtonName)),
      rightButtonName(std::move(rightButtonName)), leftClosure(std::move(leftClosure)),
      rightClosure(std::move(rightClosure)) {
    title = label();
}

void ButtonsDynProperty::leftClicked() {
    // An empty std::function throws std::bad_function_call when called, so a click without a
    // callback has to stop here.
    if (leftClosure) {
        leftClosure();
    }
}

void ButtonsDynProperty::rightClicked() {
    if (rightClosure) {
        rightClosure();
    }
}

} // namespace quantelo
