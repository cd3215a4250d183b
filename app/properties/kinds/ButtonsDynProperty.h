#pragma once

#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A row of actions instead of a value: an information icon (with a help
// text) on the left and a push button on the right, each running a callback
// of the holder. Writes only the base keys; its class is in no class table.
class ButtonsDynProperty : public DynProperty {
public:
    // With `showsLabel` clear the row has an empty label and title.
    ButtonsDynProperty(std::string key, bool showsLabel, const std::string& descriptionKey,
                       std::optional<std::string> leftTooltip, std::optional<std::string> leftButtonName,
                       std::optional<std::string> rightButtonName, EPropertyGroupID groupID,
                       EPropertySubGroupID subGroupId, std::function<void()> leftClosure = {},
                       std::function<void()> rightClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(ButtonsDynProperty)

    // The editor's icon or button was clicked: the matching callback runs
    // when there is one.
    void leftClicked();
    void rightClicked();

    std::optional<std::string> leftTooltip;
    // Kept and handed to the editor, which does not show it.
    std::optional<std::string> leftButtonName;
    // Localisation key of the button's title.
    std::optional<std::string> rightButtonName;
    std::function<void()> leftClosure;
    std::function<void()> rightClosure;
};

} // namespace quantelo
