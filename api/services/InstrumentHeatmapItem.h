#pragma once

#include "instruments/HeatmapInfo.h"
#include "services/Heatmapable.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class SVGImageHolder;
class SymbolInfo;

// One instrument's tile of a heatmap, weighted by its market capitalisation,
// with its change values when the scanner sent them. The tile keeps its texts
// for the font size they were last asked for; drawing them (and the logo,
// kept as its SVG holder) is the renderer's.
class InstrumentHeatmapItem final : public Heatmapable {
public:
    InstrumentHeatmapItem(std::shared_ptr<const SymbolInfo> symbol, std::optional<HeatmapEntry> heatmapEntry);

    const std::shared_ptr<const SymbolInfo>& symbol() const { return symbol_; }
    const std::optional<HeatmapEntry>& heatmapEntry() const { return heatmapEntry_; }
    // The instrument's market capitalisation; 0 without an instrument, a value
    // or a finite one.
    double marketCap() const;
    double weight() const override { return marketCap(); }
    HeatmapRect rect() const override { return rect_; }
    void setRect(const HeatmapRect& rect) override { rect_ = rect; }
    // The tile inside its borders.
    const HeatmapRect& calcRect() const { return calcRect_; }
    // Insets the tile by its border, except along the parent's edges.
    void updateCalcRect(const HeatmapRect& parent);

    const std::shared_ptr<SVGImageHolder>& svgLogoHolder() const { return svgLogoHolder_; }
    // The renderer's mark that it has asked for the logo.
    bool logoRequested() const { return logoRequested_; }
    void setLogoRequested(bool requested) { logoRequested_ = requested; }

    // The instrument's name, and its change in percent with two decimals
    // ("nothing" without values); each in two caches, for two font sizes.
    const std::string& attributedName(double fontSize);
    const std::string& adjustedAttributedName(double fontSize);
    const std::string& attributedChange(double fontSize);
    const std::string& adjustedAttributedChange(double fontSize);

    static constexpr double kBorderWidth = 0.25;

private:
    struct TextCache {
        std::string text;
        double fontSize = -1.0;
        double change = std::numeric_limits<double>::max();
    };
    const std::string& name(TextCache& cache, double fontSize) const;
    const std::string& change(TextCache& cache, double fontSize) const;

    std::shared_ptr<const SymbolInfo> symbol_;
    std::optional<HeatmapEntry> heatmapEntry_;
    HeatmapRect rect_;
    HeatmapRect calcRect_;
    std::shared_ptr<SVGImageHolder> svgLogoHolder_;
    bool logoRequested_ = false;
    TextCache name_;
    TextCache adjustedName_;
    TextCache change_;
    TextCache adjustedChange_;
};

} // namespace quantelo
