#include "market/level2/MarketDepthColoringSection.h"

#include "foundation/locale/LanguageSwitch.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/level2/MarketDepthView.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"
#include "properties/kinds/ColoringMethodVolumeTableDynProperty.h"
#include "properties/kinds/ColoringRule.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"

#include <limits>
#include <utility>

namespace quantelo {

namespace {

constexpr EPropertyGroupID kGroup = EPropertyGroupID::colors;
constexpr EPropertySubGroupID kSubGroup = EPropertySubGroupID::colors;

DynProperty::Init coloringEntryInit(const std::string& key) {
    return DynProperty::localizedInit(key, key, std::nullopt, kGroup, kSubGroup);
}

struct MethodCaption {
    ColoringMethod method;
    const char* key;
};

constexpr MethodCaption kMethodCaptions[] = {
    {ColoringMethod::none, "MarketDepthPanel.ColoringMethod.None"},
    {ColoringMethod::byPriceLevel, "MarketDepthPanel.ColoringMethod.ByPriceLVL"},
    {ColoringMethod::relativeToVolume, "MarketDepthPanel.ColoringMethod.RelativeToVolume"},
    {ColoringMethod::stepToMaxVolume, "MarketDepthPanel.ColoringMethod.StepToMaxVolume"},
    {ColoringMethod::byUpdateTime, "MarketDepthPanel.ColoringMethod.ByUpdateTime"},
    {ColoringMethod::sizeHistogram, "MarketDepthPanel.ColoringMethod.SizeHistogram"},
    {ColoringMethod::bySourceAndVolume, "MarketDepthPanel.ColoringMethod.BySourceAndVolume"},
};

} // namespace

MarketDepthColoringSection::MarketDepthColoringSection(MarketDepthTableViewController& panel)
    : panel_(&panel) {}

void MarketDepthColoringSection::makeRuleEntries() {
    MarketDepthTableViewController* panel = panel_;
    if (!panel || !panel->marketDepthView) {
        return;
    }
    sourceNames = panel->sourceNames();
    MarketDepthView& view = *panel->marketDepthView;
    const QPointer<MarketDepthTableViewController> weak(panel);
    sourceRules = std::make_shared<ColoringMethodSourceTableDynProperty>(
        view.sourceColoringRules, sourceNames, [weak](const std::vector<ColoringRule>& rules) {
            if (weak && weak->marketDepthView) {
                weak->marketDepthView->sourceColoringRules = rules;
                weak->marketDepthView->sortedSourceRules = ColoringRule::sortedRules(rules);
                weak->requestRebuild();
            }
        });
    sourceRules->groupID = kGroup;
    sourceRules->subGroupId = kSubGroup;
    panel->sourceRulesTable = sourceRules;
    volumeRules = std::make_shared<ColoringMethodVolumeTableDynProperty>(
        view.volumeColoringRules, [weak](const std::vector<ColoringRule>& rules) {
            if (weak && weak->marketDepthView) {
                weak->marketDepthView->volumeColoringRules = rules;
                weak->marketDepthView->sortedVolumeRules = ColoringRule::sortedRules(rules);
                weak->requestRebuild();
            }
        });
    volumeRules->groupID = kGroup;
    volumeRules->subGroupId = kSubGroup;
    // Each option's handler runs as it is made, on the options the panel
    // held until then; then the new option becomes the panel's.
    const auto wholeOption = [weak](bool bySource) {
        return [weak, bySource](bool value) {
            if (!weak || !weak->marketDepthView) {
                return;
            }
            weak->updateWholeColoringOptions(value, bySource);
            (bySource ? weak->marketDepthView->colorWholeBySource
                      : weak->marketDepthView->colorWholeByVolume) = value;
            weak->fullRedraw();
        };
    };
    wholeBySource = std::make_shared<BoolDynProperty>(
        view.colorWholeBySource, coloringEntryInit("MarketDepthPanel.ColoringMethod.WholeBySource"),
        wholeOption(true));
    panel->wholeBySource = wholeBySource;
    wholeByVolume = std::make_shared<BoolDynProperty>(
        view.colorWholeByVolume, coloringEntryInit("MarketDepthPanel.ColoringMethod.WholeByVolume"),
        wholeOption(false));
    panel->wholeByVolume = wholeByVolume;
}

void MarketDepthColoringSection::makeEntries() {
    MarketDepthTableViewController* panel = panel_;
    if (!panel || !panel->marketDepthView) {
        return;
    }
    MarketDepthView& view = *panel->marketDepthView;
    const QPointer<MarketDepthTableViewController> weak(panel);
    caption = std::make_shared<LabelDynProperty>(DynProperty::Init{
        .key = std::string{},
        .label = localized("property.MarketDepth.ColoringMethod"),
        .descrip = std::string{},
        .descrip2 = std::string{},
        .groupID = kGroup,
        .subGroupId = kSubGroup,
    });

    DynProperty::Init volumeInit = coloringEntryInit("property.quotes.StepToMaxVolume");
    maxVolume =
        std::make_shared<IntDynProperty>(panel->maxVolume, std::move(volumeInit), [weak](std::int64_t value) {
            if (weak) {
                weak->maxVolume = value;
                weak->applyMaxVolume();
                weak->fullRedraw();
            }
        });
    maxVolume->minValue = 0;
    maxVolume->maxValue = std::numeric_limits<std::int64_t>::max();

    const std::weak_ptr<MarketDepthColoringSection> self = weak_from_this();
    priceOrderType = std::make_shared<DoubleRadioBoxProperty>(
        panel->colorPriceByBids, "MarketDepthPanel.ColoringMethod.price.order.type", true, std::string(),
        std::nullopt, localized("MarketDepthPanel.ColoringMethod.orderType.Bids"),
        localized("MarketDepthPanel.ColoringMethod.orderType.Offers"), kGroup, kSubGroup,
        [weak, self](bool bids) {
            if (!weak) {
                return;
            }
            weak->colorPriceByBids = bids;
            if (const auto section = self.lock(); section && weak->marketDepthView) {
                // A stored side copied in under another method shows no tiers.
                section->showTiers(weak->marketDepthView->coloringMethod == ColoringMethod::byPriceLevel,
                                   bids);
            }
        });

    const auto pair = [weak](const std::string& key, KXColor MarketDepthTableRenderer::*background,
                             KXColor MarketDepthTableRenderer::*text) {
        MarketDepthTableRenderer& owner = *weak->marketDepthView->marketDepthTableRenderer;
        const auto store = [weak](KXColor MarketDepthTableRenderer::*field) {
            return [weak, field](const std::optional<KXColor>& colour) {
                if (weak && weak->marketDepthView && colour) {
                    (*weak->marketDepthView->marketDepthTableRenderer).*field = *colour;
                    weak->fullRedraw();
                }
            };
        };
        return std::make_shared<ColorDoubleDynProperty>(
            owner.*background, owner.*text, key, "property.backColor", "property.textColor", std::nullopt,
            kGroup, kSubGroup, store(background), store(text));
    };
    // The tier colours sit in arrays: a pair of element setters each.
    const auto tier = [weak](const std::string& key,
                             std::array<KXColor, 5> MarketDepthTableRenderer::*backgrounds,
                             std::array<KXColor, 5> MarketDepthTableRenderer::*texts, std::size_t index) {
        MarketDepthTableRenderer& owner = *weak->marketDepthView->marketDepthTableRenderer;
        const auto store = [weak, index](std::array<KXColor, 5> MarketDepthTableRenderer::*field) {
            return [weak, field, index](const std::optional<KXColor>& colour) {
                if (weak && weak->marketDepthView && colour) {
                    ((*weak->marketDepthView->marketDepthTableRenderer).*field)[index] = *colour;
                    weak->fullRedraw();
                }
            };
        };
        return std::make_shared<ColorDoubleDynProperty>(
            (owner.*backgrounds)[index], (owner.*texts)[index], key, "property.backColor",
            "property.textColor", std::nullopt, kGroup, kSubGroup, store(backgrounds), store(texts));
    };
    // The keys spelled out whole, so that each has its English text checked.
    static constexpr const char* kBidTierKeys[] = {"property.quotes.tierBids1", "property.quotes.tierBids2",
                                                   "property.quotes.tierBids3", "property.quotes.tierBids4",
                                                   "property.quotes.tierBids5"};
    static constexpr const char* kOfferTierKeys[] = {
        "property.quotes.tierOffers1", "property.quotes.tierOffers2", "property.quotes.tierOffers3",
        "property.quotes.tierOffers4", "property.quotes.tierOffers5"};
    for (std::size_t i = 0; i < 5; ++i) {
        bidTiers[i] = tier(kBidTierKeys[i], &MarketDepthTableRenderer::tierBidsBackgroundColor,
                           &MarketDepthTableRenderer::tierBidsTextColor, i);
        offerTiers[i] = tier(kOfferTierKeys[i], &MarketDepthTableRenderer::tierOffersBackgroundColor,
                             &MarketDepthTableRenderer::tierOffersTextColor, i);
    }
    saturatedAsk =
        pair("property.quotes.MostSaturatedAskColor", &MarketDepthTableRenderer::saturatedAskBackgroundColor,
             &MarketDepthTableRenderer::saturatedAskTextColor);
    saturatedBid =
        pair("property.quotes.MostSaturatedBidColor", &MarketDepthTableRenderer::saturatedBidBackgroundColor,
             &MarketDepthTableRenderer::saturatedBidTextColor);
    bidColors = pair("property.quotes.bidColor", &MarketDepthTableRenderer::bidBackgroundColor,
                     &MarketDepthTableRenderer::bidTextColor);
    askColors = pair("property.quotes.askColor", &MarketDepthTableRenderer::askBackgroundColor,
                     &MarketDepthTableRenderer::askTextColor);
    sizeColors = pair("property.quotes.sizeColor", &MarketDepthTableRenderer::sizeBackgroundColor,
                      &MarketDepthTableRenderer::sizeTextColor);

    std::vector<IntPopUpDynProperty::Item> items;
    for (const MethodCaption& caption : kMethodCaptions) {
        if (caption.method != ColoringMethod::bySourceAndVolume || !sourceNames.empty()) {
            items.emplace_back(static_cast<int>(caption.method), caption.key);
        }
    }
    if (sourceNames.empty() && view.coloringMethod == ColoringMethod::bySourceAndVolume) {
        view.coloringMethod = ColoringMethod::sizeHistogram;
    }
    applyColoringMethodVisibility(view.coloringMethod);
    // The choice holds the section; the section holds it weakly.
    const std::shared_ptr<MarketDepthColoringSection> held = shared_from_this();
    auto choice = std::make_shared<IntPopUpDynProperty>(
        std::move(items), static_cast<int>(view.coloringMethod),
        coloringEntryInit("property.MarketDepth.ColoringMethods"), [weak, held](int raw) {
            if (!weak || !weak->marketDepthView) {
                return;
            }
            std::optional<ColoringMethod> method = coloringMethodFromRaw(raw);
            if (!method) {
                return;
            }
            if (*method == ColoringMethod::bySourceAndVolume && weak->selectedSymbol() &&
                weak->sourceNames().empty()) {
                method = ColoringMethod::sizeHistogram;
            }
            weak->marketDepthView->coloringMethod = *method;
            held->applyColoringMethodVisibility(*method);
            weak->requestRebuild();
        });
    methodChoice = choice;
    methodChoiceHeld_ = std::move(choice);
}

DynPropertyList MarketDepthColoringSection::entries() {
    DynPropertyList list{caption, methodChoiceHeld_, maxVolume, priceOrderType};
    // Given away once: from then on the list holds the choice.
    methodChoiceHeld_.reset();
    list.insert(list.end(), bidTiers.begin(), bidTiers.end());
    list.insert(list.end(), offerTiers.begin(), offerTiers.end());
    list.insert(list.end(), {saturatedAsk, saturatedBid, sourceRules, wholeBySource, volumeRules,
                             wholeByVolume, bidColors, askColors, sizeColors});
    return list;
}

void MarketDepthColoringSection::showTiers(bool visible, bool byBids) {
    for (const auto& entry : bidTiers) {
        if (entry) {
            entry->setHidden(!(visible && byBids));
        }
    }
    for (const auto& entry : offerTiers) {
        if (entry) {
            entry->setHidden(!(visible && !byBids));
        }
    }
}

void MarketDepthColoringSection::applyColoringMethodVisibility(ColoringMethod method) {
    MarketDepthTableViewController* panel = panel_;
    if (!panel || !panel->marketDepthView) {
        return;
    }
    const MarketDepthView& view = *panel->marketDepthView;
    using M = ColoringMethod;
    if (priceOrderType) {
        priceOrderType->setHidden(method != M::byPriceLevel);
    }
    showTiers(method == M::byPriceLevel, panel->colorPriceByBids);
    if (maxVolume) {
        maxVolume->setHidden(method != M::stepToMaxVolume);
        maxVolume->setEnable(method == M::stepToMaxVolume);
    }
    const bool saturated =
        method == M::relativeToVolume || method == M::stepToMaxVolume || method == M::byUpdateTime;
    for (const auto& entry : {saturatedAsk, saturatedBid}) {
        if (entry) {
            entry->setHidden(!saturated);
        }
    }
    const bool bySource = method == M::bySourceAndVolume;
    if (sourceRules) {
        sourceRules->setHidden(!bySource);
    }
    if (volumeRules) {
        volumeRules->setHidden(!bySource);
    }
    if (panel->wholeBySource) {
        panel->wholeBySource->setHidden(!bySource);
        panel->wholeBySource->setEnable(!view.colorWholeByVolume && !panel->aggregateSize());
    }
    if (panel->wholeByVolume) {
        panel->wholeByVolume->setHidden(!bySource);
        panel->wholeByVolume->setEnable(!view.colorWholeBySource);
    }
    for (const auto& entry : {bidColors, askColors, sizeColors}) {
        if (entry) {
            entry->setHidden(method != M::sizeHistogram);
        }
    }
}

} // namespace quantelo
