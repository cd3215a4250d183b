/*
 * Fills the given panel from its JSON and returns it, or destroys it and returns null on a JSON
 * error or invalid_argument; other exceptions reach the caller.
 */
#include "workspace/panel/PanelDecoding.h"

#include "workspace/panel/BaseViewController.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace quantelo {

std::unique_ptr<BaseViewController> decodedPanel(std::unique_ptr<BaseViewController> panel,
                                                 const nlohmann::json& object) {
    try {
        panel->initFromDecoder(object);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
    return panel;
}

} // namespace quantelo
