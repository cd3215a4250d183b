#include "services/IndustryHeatmapItem.h"

#include "services/HeatmapCreator.h"
#include "services/HeatmapOrdering.h"
#include "services/InstrumentHeatmapItem.h"

#include <algorithm>

namespace quantelo {

void IndustryHeatmapItem::add(std::shared_ptr<InstrumentHeatmapItem> item) {
    if (!item)
        return;
    marketCap_ += item->marketCap();
    instrumentItems_.push_back(std::move(item));
}

void IndustryHeatmapItem::layout(bool framed, const HeatmapRect& rect, const HeatmapRect& parent) {
    calcRect_ = rect;
    needDrawHeader_ = false;
    needDrawBorder_ = false;
    if (framed) {
        calcRect_ = HeatmapCreator::insetWithinParent(rect, parent, kBorderWidth);
        needDrawBorder_ = true;
        // Always a header; a low industry gets a lower one.
        headerOffset_ = std::min(kOptimalHeaderOffset, kMinHeightForHeaderRatio * rect.height);
        calcRect_.y += headerOffset_;
        // What the border and header leave may be nothing, never less.
        calcRect_.height = std::max(0.0, calcRect_.height - headerOffset_);
        needDrawHeader_ = true;
    }
    std::vector<Heatmapable*> items;
    items.reserve(instrumentItems_.size());
    for (const auto& item : instrumentItems_)
        items.push_back(item.get());
    HeatmapCreator::tessellate(items, calcRect_);
    for (const auto& item : instrumentItems_)
        item->updateCalcRect(calcRect_);
}

void IndustryHeatmapItem::sortItems() { orderByMarketCap(instrumentItems_); }

const std::string& IndustryHeatmapItem::attributedName(double fontSize) {
    if (nameSize_ != fontSize) {
        attributedName_ = industryName_;
        nameSize_ = fontSize;
    }
    return attributedName_;
}

} // namespace quantelo
