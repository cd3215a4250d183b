#pragma once

// One saved layout: its title, the toolbar's choices, the panel tree of the
// main window and one record per detached panel window.

#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/WindowObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class Workspace {
public:
    static constexpr std::string_view jsonTypeText = "Workspace";

    std::string title;
    ToolbarPreferences toolbarPreferences;
    WindowObjectPtr mainWindow; // absent: no main window layout
    std::vector<WindowObjectPtr> opendWindows;
};

using WorkspacePtr = std::shared_ptr<Workspace>;

// "title", "toolbarPreferences" and "opendWindows" are always written and
// required; "mainWindow" only when present, and optional (absent or null).
void to_json(nlohmann::json& json, const Workspace& workspace);
void from_json(const nlohmann::json& json, Workspace& workspace);

} // namespace quantelo
