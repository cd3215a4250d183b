#pragma once

#include "services/Heatmapable.h"
#include "services/Tesselatable.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class InstrumentHeatmapItem;

// The instruments of one industry inside a sector, weighted by the sum of
// their market capitalisations. Framed, it keeps a border (not along its
// parent's edges) and a header of at most a quarter of its height.
class IndustryHeatmapItem final : public Heatmapable, public Tesselatable {
public:
    explicit IndustryHeatmapItem(std::string industryName) : industryName_(std::move(industryName)) {}

    const std::vector<std::shared_ptr<InstrumentHeatmapItem>>& instrumentItems() const {
        return instrumentItems_;
    }
    const std::string& industryName() const { return industryName_; }
    double marketCap() const { return marketCap_; }
    double weight() const override { return marketCap_; }
    HeatmapRect rect() const override { return rect_; }
    void setRect(const HeatmapRect& rect) override { rect_ = rect; }
    // Where the instruments are laid out: inside the border, below the header.
    const HeatmapRect& calcRect() const { return calcRect_; }
    // The header's height at the last layout.
    double headerOffset() const { return headerOffset_; }
    bool needDrawHeader() const { return needDrawHeader_; }
    bool needDrawBorder() const { return needDrawBorder_; }

    // Appends the instrument and counts its market capitalisation.
    void add(std::shared_ptr<InstrumentHeatmapItem> item);
    void layout(bool framed, const HeatmapRect& rect, const HeatmapRect& parent) override;
    void sortItems() override;
    std::string title() const override { return industryName_; }
    // The title, kept for the font size it was last asked for.
    const std::string& attributedName(double fontSize);

    static constexpr double kOptimalHeaderOffset = 17.0;
    static constexpr double kMinHeightForHeaderRatio = 0.25;
    static constexpr double kBorderWidth = 1.0;

private:
    std::vector<std::shared_ptr<InstrumentHeatmapItem>> instrumentItems_;
    std::string industryName_;
    double marketCap_ = 0;
    HeatmapRect rect_;
    HeatmapRect calcRect_;
    double headerOffset_ = kOptimalHeaderOffset;
    bool needDrawHeader_ = false;
    bool needDrawBorder_ = false;
    std::string attributedName_;
    double nameSize_ = -1.0;
};

} // namespace quantelo
