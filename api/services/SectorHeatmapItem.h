#pragma once

#include "services/Heatmapable.h"
#include "services/Tesselatable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class IndustryHeatmapItem;
class InstrumentHeatmapItem;

// The industries of one sector, weighted by the sum of their instruments'
// market capitalisations. Framed, it keeps a border (not along its parent's
// edges) and, when at least 50 high inside it, a header of 17.
class SectorHeatmapItem final : public Heatmapable, public Tesselatable {
public:
    explicit SectorHeatmapItem(std::string sectorName) : sectorName_(std::move(sectorName)) {}

    const std::vector<std::shared_ptr<IndustryHeatmapItem>>& industryItems() const { return industryItems_; }
    const std::map<std::int64_t, std::shared_ptr<IndustryHeatmapItem>>& industryMap() const {
        return industryMap_;
    }
    const std::string& sectorName() const { return sectorName_; }
    double marketCap() const { return marketCap_; }
    double weight() const override { return marketCap_; }
    HeatmapRect rect() const override { return rect_; }
    void setRect(const HeatmapRect& rect) override { rect_ = rect; }
    // Where the industries are laid out: inside the border, below the header.
    const HeatmapRect& calcRect() const { return calcRect_; }
    bool needDrawHeader() const { return needDrawHeader_; }
    bool needDrawBorder() const { return needDrawBorder_; }

    // Files the instrument under its industry (made, named after the
    // instrument's industry, when new) and counts its market capitalisation.
    void add(std::int64_t industryID, const std::string& industryName,
             std::shared_ptr<InstrumentHeatmapItem> item);
    void layout(bool framed, const HeatmapRect& rect, const HeatmapRect& parent) override;
    void sortItems() override;
    std::string title() const override { return sectorName_; }
    // The title, made once.
    const std::string& attributedName() const { return sectorName_; }

    static constexpr double kHeaderOffset = 17.0;
    static constexpr double kBorderWidth = 1.25;
    static constexpr double kMinHeightForHeader = 50.0;

private:
    std::vector<std::shared_ptr<IndustryHeatmapItem>> industryItems_;
    std::map<std::int64_t, std::shared_ptr<IndustryHeatmapItem>> industryMap_;
    std::string sectorName_;
    double marketCap_ = 0;
    HeatmapRect rect_;
    HeatmapRect calcRect_;
    bool needDrawHeader_ = false;
    bool needDrawBorder_ = false;
};

} // namespace quantelo
