#pragma once

#include "market/level2/ColoringMethod.h"
#include "properties/model/DynProperty.h"

#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class BoolDynProperty;
class ColoringMethodSourceTableDynProperty;
class ColoringMethodVolumeTableDynProperty;
class ColorDoubleDynProperty;
class DoubleRadioBoxProperty;
class IntDynProperty;
class IntPopUpDynProperty;
class MarketDepthTableViewController;

// The colouring part of the depth panel's settings: the method choice and the
// parameters of each method, of which only those of the chosen method show.
// Made in two steps, as the settings list needs: the rule tables and the
// whole-row options first (the aggregation entry made after them sets their
// enabled states), then the rest. The method choice holds the section (and
// through it the panel) for as long as it lives. Main thread only.
class MarketDepthColoringSection : public std::enable_shared_from_this<MarketDepthColoringSection> {
public:
    explicit MarketDepthColoringSection(MarketDepthTableViewController& panel);

    // The source names, both rule tables and both whole-row options; the
    // options replace the panel's own as each is made.
    void makeRuleEntries();
    // The caption, the method choice and every parameter; the stored
    // by-source method falls back to the histogram when the instrument has no
    // sources.
    void makeEntries();
    // The 23 entries in display order (after makeEntries); the section keeps
    // the method choice only until the list is taken.
    DynPropertyList entries();

    // Hidden and enabled states of every parameter for the method.
    void applyColoringMethodVisibility(ColoringMethod method);

    std::vector<std::string> sourceNames;
    std::shared_ptr<DynProperty> caption;
    std::weak_ptr<IntPopUpDynProperty> methodChoice;
    std::shared_ptr<IntDynProperty> maxVolume;
    std::shared_ptr<DoubleRadioBoxProperty> priceOrderType;
    std::array<std::shared_ptr<ColorDoubleDynProperty>, 5> bidTiers;
    std::array<std::shared_ptr<ColorDoubleDynProperty>, 5> offerTiers;
    std::shared_ptr<ColorDoubleDynProperty> saturatedAsk;
    std::shared_ptr<ColorDoubleDynProperty> saturatedBid;
    std::shared_ptr<ColoringMethodSourceTableDynProperty> sourceRules;
    std::shared_ptr<BoolDynProperty> wholeBySource;
    std::shared_ptr<ColoringMethodVolumeTableDynProperty> volumeRules;
    std::shared_ptr<BoolDynProperty> wholeByVolume;
    std::shared_ptr<ColorDoubleDynProperty> bidColors;
    std::shared_ptr<ColorDoubleDynProperty> askColors;
    std::shared_ptr<ColorDoubleDynProperty> sizeColors;

private:
    // Hides the tier pairs of the side not chosen.
    void showTiers(bool visible, bool byBids);

    QPointer<MarketDepthTableViewController> panel_;
    std::shared_ptr<IntPopUpDynProperty> methodChoiceHeld_;
};

} // namespace quantelo
