#pragma once

#include "market/depth/DepthBaseRenderer.h"

namespace quantelo {

// The column list a header serves: the bid or ask half of the Level 2
// table, or the ladder's one list.
enum class DepthColumnType { bid, ask, dom };

// The header band of a depth view over its columns. Main thread only.
class DepthHeaderRenderer : public DepthBaseRenderer {
public:
    DepthHeaderRenderer(DepthView* depthView, DepthColumnType columnType);

    const DepthColumnType columnType;
};

} // namespace quantelo
