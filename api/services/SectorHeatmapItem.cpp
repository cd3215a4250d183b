#include "services/SectorHeatmapItem.h"

#include "services/HeatmapCreator.h"
#include "services/HeatmapOrdering.h"
#include "services/IndustryHeatmapItem.h"
#include "services/InstrumentHeatmapItem.h"

namespace quantelo {

void SectorHeatmapItem::add(std::int64_t industryID, const std::string& industryName,
                            std::shared_ptr<InstrumentHeatmapItem> item) {
    if (!item)
        return;
    auto& industry = industryMap_[industryID];
    if (!industry) {
        industry = std::make_shared<IndustryHeatmapItem>(industryName);
        industryItems_.push_back(industry);
    }
    const double cap = item->marketCap();
    industry->add(std::move(item));
    marketCap_ += cap;
}

void SectorHeatmapItem::layout(bool framed, const HeatmapRect& rect, const HeatmapRect& parent) {
    calcRect_ = rect;
    needDrawHeader_ = false;
    needDrawBorder_ = false;
    if (framed) {
        needDrawBorder_ = true;
        calcRect_ = HeatmapCreator::insetWithinParent(rect, parent, kBorderWidth);
        if (calcRect_.height >= kMinHeightForHeader) {
            calcRect_.y += kHeaderOffset;
            calcRect_.height -= kHeaderOffset;
            needDrawHeader_ = true;
        }
    }
    std::vector<Heatmapable*> items;
    items.reserve(industryItems_.size());
    for (const auto& industry : industryItems_)
        items.push_back(industry.get());
    HeatmapCreator::tessellate(items, calcRect_);
    for (const auto& industry : industryItems_)
        industry->layout(true, industry->rect(), calcRect_);
}

void SectorHeatmapItem::sortItems() {
    orderByMarketCap(industryItems_);
    for (const auto& industry : industryItems_)
        industry->sortItems();
}

} // namespace quantelo
