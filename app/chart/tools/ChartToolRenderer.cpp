#include "chart/tools/ChartToolRenderer.h"

#include "chart/tools/ToolView.h"

namespace quantelo {

void ChartToolRenderer::addTools(const std::vector<std::shared_ptr<DataCacheTool>>& drawings) {
    for (const auto& drawing : drawings) {
        if (!drawing) {
            continue;
        }
        if (!symbol) {
            pendingTools.push_back(drawing);
            continue;
        }
        auto view = ToolView::makeForTool(drawing);
        tools.push_back(view);
        if (didAdd) {
            didAdd(*view);
        }
    }
}

void ChartToolRenderer::setSymbol(std::shared_ptr<const SymbolInfo> value) {
    symbol = std::move(value);
    hoverTool.reset();
    if (symbol && !pendingTools.empty()) {
        std::vector<std::shared_ptr<DataCacheTool>> waiting;
        waiting.swap(pendingTools);
        addTools(waiting);
    }
}

std::vector<std::shared_ptr<DataCacheTool>> ChartToolRenderer::storedTools() const {
    std::vector<std::shared_ptr<DataCacheTool>> stored;
    for (const auto& view : tools) {
        if (view && view->dataCacheTool) {
            stored.push_back(view->dataCacheTool);
        }
    }
    stored.insert(stored.end(), pendingTools.begin(), pendingTools.end());
    return stored;
}

} // namespace quantelo
