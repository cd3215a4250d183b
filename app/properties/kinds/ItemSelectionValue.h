#pragma once

#include "protocol/ServerSetting.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quantelo {

// One entry of the connection list of the connection editor: the connection,
// its menu title, whether it is the chosen one and whether it shows a remove
// button. Stored as {"setting", "title", "selected", "canRemove"}; the
// setting in the form the branding's "serverSettings" list holds, with its
// branding key written empty (a secret stays out of settings files).
struct ItemSelectionValue {
    std::optional<ServerSetting> setting;
    std::string title;
    bool selected = false;
    bool canRemove = false;

    nlohmann::json toJson() const;
    // Needs "title", "selected" and "canRemove" with their types; "setting"
    // is optional but must read as a connection when present. None otherwise.
    static std::optional<ItemSelectionValue> fromJson(const nlohmann::json& in);

    bool operator==(const ItemSelectionValue& other) const {
        return setting == other.setting && title == other.title && selected == other.selected &&
               canRemove == other.canRemove;
    }
};

} // namespace quantelo
