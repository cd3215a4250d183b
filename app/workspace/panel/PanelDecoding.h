#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace quantelo {

class BaseViewController;

// The panel read from its encoding by its initFromDecoder; nothing when the
// encoding does not decode (a JSON error or a refused value). A kind's
// `PanelFactory::decode` answers with it.
std::unique_ptr<BaseViewController> decodedPanel(std::unique_ptr<BaseViewController> panel,
                                                 const nlohmann::json& object);

} // namespace quantelo
