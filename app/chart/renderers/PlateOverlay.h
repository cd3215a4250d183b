#pragma once

#include "chart/renderers/PlateBase.h"

namespace quantelo {

// The plate of an overlay shown in a pane; the base plate as it stands.
class PlateOverlay : public PlateBase {};

} // namespace quantelo
