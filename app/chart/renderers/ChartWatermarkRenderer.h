#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "protocol/SymbolID.h"

#include <optional>
#include <string>

namespace quantelo {

// The symbol's name and logo drawn faintly behind a pane. This least form
// draws nothing; the logo it shows is named by `logoURL` and `logoSymbolID`.
class ChartWatermarkRenderer : public ChartBaseRenderer {
public:
    // The address of the logo shown, and the symbol it was made for.
    std::optional<std::string> logoURL;
    std::optional<SymbolID> logoSymbolID;
};

} // namespace quantelo
