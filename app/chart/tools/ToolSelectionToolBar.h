#pragma once

#include "chart/tools/ChartToolBarBaseRenderer.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/DataCacheToolToolType.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace quantelo {

// The drawing-tools toolbar on the chart: the move handle, the snap and
// stay-in-drawing switches, a separator and six groups of drawing tools,
// each showing its last chosen tool. Hidden until its owner shows it.
class ToolSelectionToolBar : public ChartToolBarBaseRenderer {
public:
    // A stored toolbar: its side and each group's current tool, by item index.
    struct Stored {
        ToolBarDirection direction = ToolBarDirection::left;
        std::map<int, DataCacheToolToolType> groupTools;
        std::optional<bool> snapChecked;
    };

    // The text before a group item's index in its key, and the key itself
    // ("ChartToolBarItem Optional(4)").
    static constexpr const char* groupKeyFormat = "ChartToolBarItem Optional(%1)";
    static std::string groupKey(int index);

    ToolSelectionToolBar() { setVisible(false); }

    // Builds the ten items for the chart and hides the toolbar.
    void attach(ChartToolBarItem::ChartLink itemLink);
    void createItems() override;

    nlohmann::ordered_json encode() const;
    // A stored form; a form that fails ("toolBarDirection" missing or out of
    // range, not an object) reads as the defaults, with the reason in `error`.
    static Stored decode(const nlohmann::ordered_json& json, std::string* error = nullptr);
    // Takes a stored side and each group's tool (a tool its group does not
    // list is skipped).
    void applyStored(const Stored& stored);

private:
    ChartToolBarItem::ChartLink itemLink_;
    bool attached_ = false;
};

} // namespace quantelo
