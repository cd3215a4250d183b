/*
 * Converts a layout to and from JSON, handing toolbar choices and window trees to their own
 * converters.
 */
#include "workspace/records/Workspace.h"

namespace quantelo {

void to_json(nlohmann::json& json, const Workspace& workspace) {
    json = nlohmann::json{{"title", workspace.title},
                          {"toolbarPreferences", workspace.toolbarPreferences},
                          {"opendWindows", workspace.opendWindows}};
    // A null mainWindow leaves the key out, so reading it back gives null again.
    if (workspace.mainWindow) {
        json["mainWindow"] = *workspace.mainWindow;
    }
}

void from_json(const nlohmann::json& json, Workspace& workspace) {
    // Filled first and moved out last: a throw on the way leaves the caller's workspace unchanged.
    Workspace read;
    json.at("title").get_to(read.title);
    read.toolbarPreferences = json.at("toolbarPreferences").get<ToolbarPreferences>();
    const nlohmann::json& windows = json.at("opendWindows");
    // An empty array passes and gives no windows; null or an object throws.
    if (!windows.is_array()) {
        throw nlohmann::json::type_error::create(302, "opendWindows is not an array", &windows);
    }
    windows.get_to(read.opendWindows);
    if (const auto main = json.find("mainWindow"); main != json.end() && !main->is_null()) {
        read.mainWindow = std::make_shared<WindowObject>(main->get<WindowObject>());
    }
    workspace = std::move(read);
}

} // namespace quantelo
