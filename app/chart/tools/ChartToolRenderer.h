#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <functional>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;
class DataCacheTool;
class SymbolInfo;
class ToolView;

// Draws and edits the drawings of one pane. Null behaviour of this form: it
// draws nothing and answers no mouse event. Drawings handed to it before it
// knows its symbol wait, in order, and join when the symbol is set.
class ChartToolRenderer : public ChartBaseRenderer {
public:
    std::vector<std::shared_ptr<ToolView>> tools;
    std::vector<std::shared_ptr<ToolView>> movingTools;
    // Waiting for the first symbol.
    std::vector<std::shared_ptr<DataCacheTool>> pendingTools;
    // Stored records of classes this program does not know, written back
    // unchanged after the others.
    std::vector<nlohmann::ordered_json> unknownRecords;
    std::shared_ptr<const SymbolInfo> symbol;
    std::weak_ptr<ChartWindow> instanceWindow;
    std::shared_ptr<ToolView> hoverTool;
    bool useAntialiasingForDrawing = true;
    bool supportDataConverter = true;
    // What a joining view is told it joined (the chart's container and main
    // series); empty until the chart sets it.
    std::function<void(ToolView&)> didAdd;

    // Adds each drawing's view in order, or keeps the drawings waiting while
    // there is no symbol.
    void addTools(const std::vector<std::shared_ptr<DataCacheTool>>& drawings);
    // Takes the symbol, clears the hover, and lets waiting drawings join.
    void setSymbol(std::shared_ptr<const SymbolInfo> value);
    // The drawings of the pane's record: the views' drawings, then the
    // waiting ones.
    std::vector<std::shared_ptr<DataCacheTool>> storedTools() const;
};

} // namespace quantelo
