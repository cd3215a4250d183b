#include "services/HeatmapHolder.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "services/HeatmapCreator.h"
#include "services/HeatmapOrdering.h"
#include "services/InstrumentHeatmapItem.h"
#include "services/SectorHeatmapItem.h"

namespace quantelo {

void HeatmapHolder::add(std::shared_ptr<InstrumentHeatmapItem> item) {
    if (!item || !item->symbol())
        return;
    const auto& instrument = item->symbol()->instrument();
    if (!instrument || !instrument->sectorID || !instrument->industryID || *instrument->sectorID < 0 ||
        *instrument->industryID < 0)
        return;
    auto& sector = sectorMap_[*instrument->sectorID];
    if (!sector) {
        sector = std::make_shared<SectorHeatmapItem>(instrument->sector().value_or(std::string()));
        sectorItems_.push_back(sector);
    }
    marketCap_ += item->marketCap();
    sector->add(*instrument->industryID, instrument->industry().value_or(std::string()), std::move(item));
}

void HeatmapHolder::layout(const HeatmapRect& rect) { layout(true, rect, rect); }

void HeatmapHolder::layout(bool, const HeatmapRect& rect, const HeatmapRect&) {
    std::vector<Heatmapable*> items;
    items.reserve(sectorItems_.size());
    for (const auto& sector : sectorItems_)
        items.push_back(sector.get());
    HeatmapCreator::tessellate(items, rect);
    for (const auto& sector : sectorItems_)
        sector->layout(true, sector->rect(), rect);
}

void HeatmapHolder::sortItems() {
    orderByMarketCap(sectorItems_);
    for (const auto& sector : sectorItems_)
        sector->sortItems();
}

std::string HeatmapHolder::title() const { return localized("heatmap.title"); }

} // namespace quantelo
