#pragma once

#include "services/Heatmapable.h"
#include "services/Tesselatable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class InstrumentHeatmapItem;
class SectorHeatmapItem;

// A market heatmap: instruments filed by sector and industry, each level
// weighted by market capitalisation, ordered largest first and laid out as
// nested squarified treemaps. Fill it with add(), then sortItems(), then
// layout() whenever the map's rectangle changes.
class HeatmapHolder final : public Tesselatable {
public:
    HeatmapHolder() = default;

    // The sectors in display order, and by sector id.
    const std::vector<std::shared_ptr<SectorHeatmapItem>>& sectorItems() const { return sectorItems_; }
    const std::map<std::int64_t, std::shared_ptr<SectorHeatmapItem>>& sectorMap() const { return sectorMap_; }
    // The sum over every filed instrument.
    double marketCap() const { return marketCap_; }

    // Files the instrument under its sector and industry, each made when new
    // (appended in the order of their first instrument). An instrument
    // without an instrument record, or without (or with a negative) sector or
    // industry id, is left out.
    void add(std::shared_ptr<InstrumentHeatmapItem> item);
    // Lays out the sectors in the map's rectangle, each framed.
    void layout(const HeatmapRect& rect);
    void layout(bool framed, const HeatmapRect& rect, const HeatmapRect& parent) override;
    void sortItems() override;
    std::string title() const override;

private:
    std::vector<std::shared_ptr<SectorHeatmapItem>> sectorItems_;
    std::map<std::int64_t, std::shared_ptr<SectorHeatmapItem>> sectorMap_;
    double marketCap_ = 0;
};

} // namespace quantelo
