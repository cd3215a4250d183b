#include "chart/tools/ToolView.h"

namespace quantelo {

std::shared_ptr<ToolView> ToolView::make(const std::shared_ptr<DataCacheTool>& tool) {
    return std::make_shared<ToolView>(tool);
}

} // namespace quantelo
