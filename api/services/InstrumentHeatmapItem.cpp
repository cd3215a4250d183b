#include "services/InstrumentHeatmapItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/svg/SVGImageHolder.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "services/HeatmapCreator.h"

#include <cmath>

namespace quantelo {

InstrumentHeatmapItem::InstrumentHeatmapItem(std::shared_ptr<const SymbolInfo> symbol,
                                             std::optional<HeatmapEntry> heatmapEntry)
    : symbol_(std::move(symbol)), heatmapEntry_(std::move(heatmapEntry)),
      svgLogoHolder_(SVGImageHolder::create()) {}

double InstrumentHeatmapItem::marketCap() const {
    const auto& instrument = symbol_ ? symbol_->instrument() : nullptr;
    if (!instrument || !instrument->marketCap || !std::isfinite(*instrument->marketCap))
        return 0;
    return *instrument->marketCap;
}

void InstrumentHeatmapItem::updateCalcRect(const HeatmapRect& parent) {
    calcRect_ = HeatmapCreator::insetWithinParent(rect_, parent, kBorderWidth);
}

const std::string& InstrumentHeatmapItem::name(TextCache& cache, double fontSize) const {
    if (cache.fontSize != fontSize) {
        cache.text = symbol_ ? symbol_->name() : std::string();
        cache.fontSize = fontSize;
    }
    return cache.text;
}

const std::string& InstrumentHeatmapItem::change(TextCache& cache, double fontSize) const {
    const bool reusable =
        cache.fontSize == fontSize && heatmapEntry_ && heatmapEntry_->interestChange == cache.change;
    if (reusable)
        return cache.text;
    std::string text;
    if (heatmapEntry_)
        text = NumberFormatting::formatAmount(heatmapEntry_->interestChange + 1e-12, 2, 2, "%", true);
    cache.text = text.empty() ? localized("nothing") : std::move(text);
    cache.fontSize = fontSize;
    cache.change = heatmapEntry_ ? heatmapEntry_->interestChange : std::nan("");
    return cache.text;
}

const std::string& InstrumentHeatmapItem::attributedName(double fontSize) { return name(name_, fontSize); }

const std::string& InstrumentHeatmapItem::adjustedAttributedName(double fontSize) {
    return name(adjustedName_, fontSize);
}

const std::string& InstrumentHeatmapItem::attributedChange(double fontSize) {
    return change(change_, fontSize);
}

const std::string& InstrumentHeatmapItem::adjustedAttributedChange(double fontSize) {
    return change(adjustedChange_, fontSize);
}

} // namespace quantelo
