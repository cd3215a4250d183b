/*
 * Works a market depth panel through its settings list, menus and focus requests, and checks the
 * state that follows in the panel, its view and its renderer. getProperties builds a list of
 * entries from the panel's present state; setValue on an entry runs a handler that changes the
 * panel at once, and a list made afterwards starts from the new state. Several tests therefore ask
 * for the list again to see whether a change lasts. The fixture supplies the cache, quote store,
 * hot keys and data folder, and has to outlive the panel.
 */
#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "controls/views/LabelWithViewStack.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SourceInfo.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/level2/MarketDepthView.h"
#include "platform/AppFolders.h"
#include "platform/SerialQueue.h"
#include "properties/editors/CustomizeControl.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/PropertyType.h"
#include "settings/HotKeyManager.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "tables/cells/TablePropertyEditors.h"
#include "theme/Colors.h"
#include "trading/orderentry/SimpleOEController.h"
#include "trading/positions/PositionsBar.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class QuietQuoteStore : public PanelQuoteStore {
public:
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

// Counts the system log's lines instead of writing them.
class LoggingDepthPanel : public MarketDepthTableViewController {
public:
    using MarketDepthTableViewController::MarketDepthTableViewController;
    std::vector<std::string> logged;
    void logSystemLine(std::string_view text) override { logged.emplace_back(text); }
};

// The source dictionary files its sources under this number, and the symbol made below carries it
// in its route and its id. The two have to agree for the sources to belong to the instrument.
constexpr std::int32_t kDepthSourceRoute = 7;

// The order of the members counts. data is made before dataFolder takes its path, and both come
// before the cache, the queue and the context; destruction runs the other way, so the folder stays
// in force until those are gone. A test declares its panel after the fixture, which lets the panel
// go while the context it uses still exists.
struct SettingsFixture {
    // A data folder of the fixture's own: the first depth panel a data folder
    // sees files its colours there as the class's defaults, and every later
    // panel starts from that file, whichever test or program wrote it with
    // whichever palette.
    const std::filesystem::path data = test::makeTempDir("depth-settings");
    const ScopedDataFolder dataFolder{data.string()};
    test::ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("depth-settings-test");
    std::shared_ptr<HotKeyManager> hotKeys = std::make_shared<HotKeyManager>();
    PanelContext context;

    SettingsFixture() {
        // The lambda holds its own shared pointer to the cache. It is the same object the tests
        // write to later, so sources and accounts added after this point can still be looked up.
        context.lookups = SessionLookups([cache = cache] { return cache; });
        context.quotes = std::make_shared<QuietQuoteStore>();
        context.hotKeys = hotKeys;
        auto account = std::make_shared<Account>();
        account->accountID = 7;
        cache->accountsDictionary.setValue(account, 7);
    }

    std::unique_ptr<LoggingDepthPanel> make() {
        MarketDepthTableViewController::Services services;
        services.updateQueue = queue;
        auto panel = std::make_unique<LoggingDepthPanel>(context, services);
        panel->isNewController = true;
        panel->resize(900, 560);
        panel->show();
        return panel;
    }

    // With sources, the route gets two, given as 2 then 1; the colouring test expects their names
    // as NYSE, ARCA, in the order of the ids. Without them the whole dictionary is replaced by an
    // empty one, so sources set by an earlier call go too. Both variants return a symbol with the
    // same id.
    std::shared_ptr<const SymbolInfo> symbolWithSources(bool sources) {
        auto route = std::make_shared<Route>();
        route->routeID = kDepthSourceRoute;
        route->quoteRouteID = kDepthSourceRoute;
        if (sources) {
            cache->sourceDictionary.set(
                {{kDepthSourceRoute, {{2, SourceInfo(2, "A", "ARCA")}, {1, SourceInfo(1, "N", "NYSE")}}}});
        } else {
            cache->sourceDictionary.set({});
        }
        return test::SymbolBuilder().id(SymbolID(kDepthSourceRoute, 2001)).route(route).shared();
    }
};

std::vector<std::string> keysOf(const DynPropertyList& list) {
    std::vector<std::string> keys;
    for (const auto& entry : list) {
        keys.push_back(entry->key.value_or("?"));
    }
    return keys;
}

// Finds the first entry with the key and casts it to the type asked for. The result is null when
// the key is absent and also when the entry is of another type, so a test that uses the result
// directly relies on both. A key that occurs twice, such as the empty one, leads to its first
// entry.
template <typename T>
std::shared_ptr<T> entry(const DynPropertyList& list, const std::string& key) {
    for (const auto& item : list) {
        if (item->key == key) {
            return std::dynamic_pointer_cast<T>(item);
        }
    }
    return nullptr;
}

// The list is compared in parts: 18 fixed keys, then the bar's colours, whose number is asked from
// the bar, then the colouring entries, the columns and one last entry. If the bar gave 4 colours,
// the colouring part would begin at 18 + 4 = 22, its last entry would stand at 44 and the columns
// would start at 45.
TEST(MarketDepthSettingsTest, TheListAndItsOrder) {
    test::marketApplication();
    SettingsFixture f;
    auto panel = f.make();
    const DynPropertyList list = panel->getProperties();
    const std::vector<std::string> keys = keysOf(list);
    const std::vector<std::string> head{"property.Font",
                                        "property.gridShow",
                                        "property.LotsMode",
                                        "property.RoundedLotsPrecision",
                                        "property.MD.ShowOwnOrders",
                                        "property.MarketDepth.AggregateMethod",
                                        "property.ShowToolbar",
                                        "panel.Level2.menu.View.InstrInfo",
                                        "panel.Level2.menu.View.Level1",
                                        "panel.Level2.menu.View.Order Entry",
                                        "panel.Level2.oe.mode",
                                        "",
                                        "md.property.mirrorView",
                                        "property.backgroundColors",
                                        "property.gridColors",
                                        "",
                                        "quotes.LimitOrderColor",
                                        "quotes.StopOrderColor"};
    ASSERT_GT(keys.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + head.size()), head);
    // The bar's colours, then the 23 colouring entries, the columns and the
    // Tab order last.
    const std::size_t bar = panel->positionsBar->getProperties().size();
    const std::size_t coloring = head.size() + bar;
    EXPECT_EQ(keys[coloring], "");
    EXPECT_EQ(keys[coloring + 1], "property.MarketDepth.ColoringMethods");
    EXPECT_EQ(keys[coloring + 22], "property.quotes.sizeColor");
    const std::size_t columns = panel->columnProperties().size();
    EXPECT_EQ(keys.size(), coloring + 23 + columns + 1);
    EXPECT_NE(std::dynamic_pointer_cast<RespondersDynProperty>(list.back()), nullptr);
    for (const auto& item : list) {
        EXPECT_FALSE(item->enableTooltip) << item->key.value_or("");
    }

    // Without an order bar the list stops after the level 1 strip.
    delete panel->simpleOE;
    panel->simpleOE = nullptr;
    EXPECT_EQ(keysOf(panel->getProperties()), std::vector<std::string>(head.begin(), head.begin() + 9));
    delete panel->positionsBar;
    panel->positionsBar = nullptr;
    // Nine entries were left without the order bar; without the positions bar, the InstrInfo entry
    // drops out as well and eight remain.
    const std::vector<std::string> noBar = keysOf(panel->getProperties());
    EXPECT_EQ(noBar.size(), 8u);
    EXPECT_EQ(noBar.back(), "panel.Level2.menu.View.Level1");
}

// Menus and settings are two ways to the same state, so a change made in one has to show in the
// other. Making the list also applies the on/off values, which is why a toolbar hidden by the menu
// must still be hidden after getProperties. Entries stay linked to the panel and to each other:
// the order entry switch enables and disables the mode entry of its own list.
TEST(MarketDepthSettingsTest, OnOffEntriesApplyWhenTheListIsMadeAndTheirHandlersFollowThePanel) {
    test::marketApplication();
    SettingsFixture f;
    auto panel = f.make();
    // Hidden by the menu: the list reads the state and applies it again.
    panel->toolBarItem->trigger();
    ASSERT_TRUE(panel->toolBar->isHidden());
    DynPropertyList list = panel->getProperties();
    EXPECT_FALSE(entry<BoolDynProperty>(list, "property.ShowToolbar")->value());
    EXPECT_TRUE(panel->toolBar->isHidden());
    EXPECT_FALSE(panel->toolBarItem->isChecked());

    // Hidden by the settings: its menu item goes off.
    entry<BoolDynProperty>(list, "panel.Level2.menu.View.Level1")->setValue(false);
    EXPECT_TRUE(panel->customizeControl->isHidden());
    EXPECT_FALSE(panel->level1MenuItem->isChecked());
    entry<BoolDynProperty>(list, "panel.Level2.menu.View.InstrInfo")->setValue(false);
    EXPECT_TRUE(panel->positionsBar->isHidden());
    EXPECT_FALSE(panel->positionBarMenuItem->isChecked());

    // The order bar hidden: its mode entry disabled, also in the next list.
    entry<BoolDynProperty>(list, "panel.Level2.menu.View.Order Entry")->setValue(false);
    EXPECT_TRUE(panel->mainStack->isHidden());
    EXPECT_FALSE(entry<DynProperty>(list, "panel.Level2.oe.mode")->enable());
    EXPECT_FALSE(panel->orderEntryBarMenuItem->isChecked());
    list = panel->getProperties();
    EXPECT_FALSE(entry<DynProperty>(list, "panel.Level2.oe.mode")->enable());
    entry<BoolDynProperty>(list, "panel.Level2.menu.View.Order Entry")->setValue(true);
    EXPECT_TRUE(entry<DynProperty>(list, "panel.Level2.oe.mode")->enable());

    // The mode: titles hidden.
    entry<PopUpDynProperty>(list, "panel.Level2.oe.mode")->setValue(1);
    EXPECT_TRUE(panel->simpleOE->hiddenTitles);
    EXPECT_EQ(entry<PopUpDynProperty>(panel->getProperties(), "panel.Level2.oe.mode")->value(), 1);

    // Rounding: off gives precision 0, on again the editor's number.
    auto rounding = entry<BoolStripeDynProperty>(list, "property.RoundedLotsPrecision");
    ASSERT_TRUE(rounding);
    EXPECT_EQ(rounding->maxValue, 8);
    rounding->setValue(true, 3);
    EXPECT_EQ(panel->marketDepthView->series->sizePrecision, 3);
    EXPECT_TRUE(panel->marketDepthView->series->roundSizePrecision);
    // The 3 passed along is not used while the switch is off: both the panel and the series go to
    // 0.
    rounding->setValue(false, 3);
    EXPECT_EQ(panel->sizePrecision, 0);
    EXPECT_EQ(panel->marketDepthView->series->sizePrecision, 0);
    rounding->setValue(true, 5);
    EXPECT_EQ(panel->marketDepthView->series->sizePrecision, 5);

    // Lots mode: the first choice's caption follows the panel's flag.
    panel->showSizeInLots = true;
    list = panel->getProperties();
    auto lots = entry<PopUpDynProperty>(list, "property.LotsMode");
    EXPECT_EQ(lots->items.front(), "MDLotsMode.General.lots");
    // The choices are 0 for the general setting, 1 for lots and 2 for the real size. lots belongs
    // to the list made before the next getProperties call, and its handler still works on the
    // panel after that.
    lots->setValue(2);
    EXPECT_FALSE(panel->showSizeInLots);
    EXPECT_FALSE(panel->marketDepthView->series->showSizeInLots);
    EXPECT_EQ(entry<PopUpDynProperty>(panel->getProperties(), "property.LotsMode")->items.front(),
              "MDLotsMode.General.realSize");
    lots->setValue(1);
    EXPECT_TRUE(panel->marketDepthView->series->showSizeInLots);
    // Without general settings the first choice reads "not in lots".
    lots->setValue(0);
    EXPECT_FALSE(panel->showSizeInLots);
    EXPECT_EQ(panel->selectedshowSizeInLotsDyProperty, 0);

    // Grid: the renderer's kind by index; an index past the kinds leaves it.
    auto grid = entry<PopUpDynProperty>(list, "property.gridShow");
    grid->setValue(3);
    EXPECT_EQ(panel->marketDepthView->marketDepthTableRenderer->gridType, GridType::horizontal);
    grid->setValue(0);
    EXPECT_EQ(panel->marketDepthView->marketDepthTableRenderer->gridType, GridType::none);

    // Mirror.
    entry<BoolDynProperty>(list, "md.property.mirrorView")->setValue(false);
    EXPECT_FALSE(panel->marketDepthView->mirrorView);
}

// While aggregation is on, the source column is not offered, and the rule table and the option to
// colour whole rows by source are disabled. Switching it off does not simply enable everything:
// wholeBySource also depends on wholeByVolume, so with volume chosen it stays disabled. The test
// reads these entries through the panel's members instead of looking them up by key.
TEST(MarketDepthSettingsTest, AggregationTakesTheSourceOutOfTheColumnsAndTheSourceColouring) {
    test::marketApplication();
    SettingsFixture f;
    auto panel = f.make();
    panel->selectInstrument(f.symbolWithSources(true));
    const auto columnKeys = [&] {
        std::vector<std::string> keys;
        for (const auto& item : panel->columnProperties()) {
            keys.push_back(*item->key);
        }
        return keys;
    };
    const auto hasSource = [&] {
        const auto keys = columnKeys();
        return std::find(keys.begin(), keys.end(), "panel.Level2.Source") != keys.end();
    };
    EXPECT_TRUE(hasSource());
    DynPropertyList list = panel->getProperties();
    entry<BoolDynProperty>(list, "property.MarketDepth.AggregateMethod")->setValue(true);
    EXPECT_TRUE(panel->aggregateSize());
    EXPECT_FALSE(hasSource());
    EXPECT_FALSE(panel->sourceRulesTable->enable());
    EXPECT_FALSE(panel->wholeBySource->enable());
    // The next list is made disabled too (the aggregation entry comes after
    // the rule tables).
    list = panel->getProperties();
    EXPECT_FALSE(panel->sourceRulesTable->enable());
    EXPECT_FALSE(panel->wholeBySource->enable());

    // Whole-by-volume on, aggregation off: the rules back, whole-by-source not.
    panel->wholeByVolume->setValue(true);
    EXPECT_TRUE(panel->marketDepthView->colorWholeByVolume);
    entry<BoolDynProperty>(list, "property.MarketDepth.AggregateMethod")->setValue(false);
    EXPECT_TRUE(panel->sourceRulesTable->enable());
    EXPECT_FALSE(panel->wholeBySource->enable());
    EXPECT_TRUE(hasSource());

    // A column entry: drawn or not, with the menu and the view's flag.
    list = panel->getProperties();
    auto mpid = entry<CheckListDynProperty>(list, "panel.Level2.MPID");
    ASSERT_TRUE(mpid);
    EXPECT_FALSE(mpid->value());
    ASSERT_EQ(mpid->properties.size(), 2u);
    EXPECT_EQ(mpid->properties[1]->key, "property.ContentAlignment");
    mpid->setValue(true);
    EXPECT_TRUE(panel->marketDepthView->allowMpidColumn);
    EXPECT_TRUE(entry<CheckListDynProperty>(panel->getProperties(), "panel.Level2.MPID")->value());
}

// The colouring entries stay in the list whichever method is chosen; they are hidden or shown in
// place. The same list is therefore read again after a choice, and shown filters it by hidden at
// the time of the call. After a change of instrument the test makes a new list, because the
// methods offered differ: six without sources and seven with them.
TEST(MarketDepthSettingsTest, ColouringShowsTheEntriesOfTheChosenMethod) {
    test::marketApplication();
    SettingsFixture f;
    auto panel = f.make();
    MarketDepthView& view = *panel->marketDepthView;
    // Cuts out the 23 colouring entries. The method choice is the second of them, so the range
    // starts one before it and ends 22 after, with the end not included: -1 to +21 makes 23. The
    // key has to be in the list and not first, or the range would be invalid.
    const auto section = [&](const DynPropertyList& list) {
        const auto first = std::find_if(list.begin(), list.end(), [](const auto& item) {
            return item->key == "property.MarketDepth.ColoringMethods";
        });
        return DynPropertyList(first - 1, first + 22);
    };
    const auto shown = [&](const DynPropertyList& list) {
        std::vector<std::string> keys;
        for (const auto& item : section(list)) {
            if (!item->hidden()) {
                keys.push_back(item->key.value_or("?"));
            }
        }
        return keys;
    };

    // No sources: six methods; a stored by-source method shows as histogram.
    panel->selectInstrument(f.symbolWithSources(false));
    // Written straight into the view, without an entry's handler. getProperties then does more
    // than show another choice: it changes the view's own method to the histogram.
    view.coloringMethod = ColoringMethod::bySourceAndVolume;
    DynPropertyList list = panel->getProperties();
    auto choice = entry<IntPopUpDynProperty>(list, "property.MarketDepth.ColoringMethods");
    EXPECT_EQ(choice->items.size(), 6u);
    EXPECT_EQ(view.coloringMethod, ColoringMethod::sizeHistogram);
    EXPECT_EQ(choice->value(), static_cast<int>(ColoringMethod::sizeHistogram));
    EXPECT_EQ(shown(list), (std::vector<std::string>{"", "property.MarketDepth.ColoringMethods",
                                                     "property.quotes.bidColor", "property.quotes.askColor",
                                                     "property.quotes.sizeColor"}));

    const std::vector<std::string> tiersOfBids{"property.quotes.tierBids1", "property.quotes.tierBids2",
                                               "property.quotes.tierBids3", "property.quotes.tierBids4",
                                               "property.quotes.tierBids5"};
    const std::vector<std::string> tiersOfOffers{"property.quotes.tierOffers1", "property.quotes.tierOffers2",
                                                 "property.quotes.tierOffers3", "property.quotes.tierOffers4",
                                                 "property.quotes.tierOffers5"};
    const auto with = [](std::vector<std::string> keys, const std::vector<std::string>& more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const std::vector<std::string> always{"", "property.MarketDepth.ColoringMethods"};
    const std::vector<std::string> saturated{"property.quotes.MostSaturatedAskColor",
                                             "property.quotes.MostSaturatedBidColor"};
    struct Case {
        ColoringMethod method;
        std::vector<std::string> shown;
    };
    // The price-level case lists the offer tiers because that is the side shown before the test
    // clicks one.
    const Case cases[] = {
        {ColoringMethod::none, always},
        {ColoringMethod::byPriceLevel,
         with(with(always, {"MarketDepthPanel.ColoringMethod.price.order.type"}), tiersOfOffers)},
        {ColoringMethod::relativeToVolume, with(always, saturated)},
        {ColoringMethod::stepToMaxVolume, with(with(always, {"property.quotes.StepToMaxVolume"}), saturated)},
        {ColoringMethod::byUpdateTime, with(always, saturated)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        choice->setValue(static_cast<int>(c.method));
        EXPECT_EQ(view.coloringMethod, c.method);
        EXPECT_EQ(shown(list), c.shown);
        EXPECT_EQ(entry<DynProperty>(list, "property.quotes.StepToMaxVolume")->enable(),
                  c.method == ColoringMethod::stepToMaxVolume);
    }
    // Price levels: the side swaps the tiers, the method stays.
    choice->setValue(static_cast<int>(ColoringMethod::byPriceLevel));
    auto side = entry<DoubleRadioBoxProperty>(list, "MarketDepthPanel.ColoringMethod.price.order.type");
    side->sideClicked(true);
    EXPECT_EQ(shown(list),
              with(with(always, {"MarketDepthPanel.ColoringMethod.price.order.type"}), tiersOfBids));
    side->sideClicked(false);
    EXPECT_EQ(shown(list),
              with(with(always, {"MarketDepthPanel.ColoringMethod.price.order.type"}), tiersOfOffers));
    EXPECT_EQ(view.coloringMethod, ColoringMethod::byPriceLevel);
    // A stored side copied in under another method shows no tiers.
    choice->setValue(static_cast<int>(ColoringMethod::none));
    side->sideClicked(true);
    EXPECT_EQ(shown(list), always);

    // A colour pair reaches the renderer.
    const KXColor red{QColor(Qt::red)};
    // The keys count tiers from 1 and the renderer's array from 0, so tierBids2 lands at index 1.
    // setValue1 gives the first colour of the pair, which here is the background.
    entry<ColorDoubleDynProperty>(list, "property.quotes.tierBids2")->setValue1(red);
    EXPECT_EQ(view.marketDepthTableRenderer->tierBidsBackgroundColor[1].light, red.light);

    // Raw value 6 with sources present: kept, rule tables and options shown.
    panel->selectInstrument(f.symbolWithSources(true));
    list = panel->getProperties();
    choice = entry<IntPopUpDynProperty>(list, "property.MarketDepth.ColoringMethods");
    EXPECT_EQ(choice->items.size(), 7u);
    EXPECT_EQ(panel->sourceRulesTable->sourcesNames, (std::vector<std::string>{"NYSE", "ARCA"}));
    choice->setValue(6);
    EXPECT_EQ(view.coloringMethod, ColoringMethod::bySourceAndVolume);
    EXPECT_EQ(shown(list).size(), 6u);
    // Whole-row options exclude each other.
    panel->wholeBySource->setValue(true);
    EXPECT_FALSE(panel->wholeByVolume->enable());
    // The section shown again keeps the other option off.
    list = panel->getProperties();
    EXPECT_FALSE(panel->wholeByVolume->enable());
    panel->wholeBySource->setValue(false);
    EXPECT_TRUE(panel->wholeByVolume->enable());
    panel->wholeByVolume->setValue(true);
    EXPECT_FALSE(panel->wholeBySource->enable());
    // Both ways round.
    list = panel->getProperties();
    EXPECT_FALSE(panel->wholeBySource->enable());
    EXPECT_TRUE(panel->wholeByVolume->enable());
    panel->wholeByVolume->setValue(false);
    EXPECT_TRUE(panel->wholeBySource->enable());
    list = panel->getProperties();
    EXPECT_TRUE(panel->wholeBySource->enable());
    EXPECT_TRUE(panel->wholeByVolume->enable());

    // Raw 6 chosen without an instrument: kept.
    panel->selectInstrument(nullptr);
    // none comes first, so that 6 is seen to take effect and is not just left over from the
    // earlier choice. The entry still belongs to the list made while sources were present.
    choice->setValue(static_cast<int>(ColoringMethod::none));
    choice->setValue(6);
    EXPECT_EQ(view.coloringMethod, ColoringMethod::bySourceAndVolume);
    // Another raw value changes nothing.
    choice->setValue(9);
    EXPECT_EQ(view.coloringMethod, ColoringMethod::bySourceAndVolume);
}

// The first panel lives in its own block and is gone before the second is decoded, so what the
// entries set has to travel in the saved JSON. getProperties is not called on the restored panel:
// decoding by itself has to bring the values back to the view, the renderer, the toolbar and its
// menu item, without the settings list being built.
TEST(MarketDepthSettingsTest, ARestoredPanelReachesTheStateTheDialogSet) {
    test::marketApplication();
    SettingsFixture f;
    nlohmann::ordered_json saved;
    {
        auto panel = f.make();
        panel->selectInstrument(f.symbolWithSources(true));
        DynPropertyList list = panel->getProperties();
        entry<PopUpDynProperty>(list, "property.gridShow")->setValue(1);
        entry<BoolDynProperty>(list, "property.ShowToolbar")->setValue(false);
        entry<BoolDynProperty>(list, "property.MarketDepth.AggregateMethod")->setValue(true);
        entry<BoolStripeDynProperty>(list, "property.RoundedLotsPrecision")->setValue(true, 4);
        entry<IntPopUpDynProperty>(list, "property.MarketDepth.ColoringMethods")
            ->setValue(static_cast<int>(ColoringMethod::stepToMaxVolume));
        entry<ColorDoubleDynProperty>(list, "quotes.LimitOrderColor")->setValue1(KXColor(QColor(Qt::green)));
        entry<CheckListDynProperty>(list, "panel.Level2.MPID")->setValue(true);
        saved = panel->encoded();
    }
    PanelRegistry registry;
    MarketDepthTableViewController::registerIn(registry);
    // The state goes through text here. The saved object keeps its keys in the order written,
    // while nlohmann::json sorts them, so decoding must not rely on that order.
    auto decoded = registry.factory(MarketDepthTableViewController::registryName)
                       ->decode(f.context, nlohmann::json::parse(saved.dump()));
    ASSERT_TRUE(decoded);
    auto& panel = static_cast<MarketDepthTableViewController&>(*decoded);
    panel.resize(900, 560);
    panel.show();
    MarketDepthView& view = *panel.marketDepthView;
    EXPECT_EQ(view.marketDepthTableRenderer->gridType, GridType::verticalHorizontal);
    EXPECT_TRUE(panel.toolBar->isHidden());
    EXPECT_FALSE(panel.toolBarItem->isChecked());
    EXPECT_TRUE(panel.aggregateSize());
    EXPECT_EQ(view.series->sizePrecision, 4);
    EXPECT_EQ(view.coloringMethod, ColoringMethod::stepToMaxVolume);
    EXPECT_EQ(view.marketDepthTableRenderer->limitOrderBackgroundColor.light, QColor(Qt::green));
    EXPECT_TRUE(view.allowMpidColumn);
}

// A switch of the theme keeps the colours the user set in the settings and
// moves those still the palette's to the other theme's palette.
TEST(MarketDepthSettingsTest, AThemeSwitchKeepsTheUsersColoursAndMovesThePalettes) {
    test::applyMarketTheme(false);
    SettingsFixture f;
    auto panel = f.make();
    DynPropertyList list = panel->getProperties();
    // A colour set by hand carries over to the dark theme: the checks after the switch read the
    // current colour and expect the same green.
    entry<ColorDoubleDynProperty>(list, "quotes.LimitOrderColor")->setValue1(KXColor(QColor(Qt::green)));
    entry<ColorDynProperty>(list, "property.backgroundColors")->setValue(KXColor(QColor(Qt::magenta)));
    MarketDepthView& view = *panel->marketDepthView;
    MarketDepthTableRenderer& renderer = *view.marketDepthTableRenderer;
    // Kept as QColor copies, because the renderer's colours change with the switch and are
    // compared with these twice.
    const QColor lightAsk = renderer.askBackgroundColor.currentColor();
    const QColor lightGrid = view.gridColor.currentColor();

    test::applyMarketTheme(true);
    panel->applyColorTheme();
    EXPECT_EQ(renderer.limitOrderBackgroundColor.currentColor(), QColor(Qt::green));
    EXPECT_EQ(view.backgroundColor.currentColor(), QColor(Qt::magenta));
    EXPECT_EQ(renderer.askBackgroundColor.currentColor(), Colors::shared().askBackgroundColor());
    EXPECT_EQ(renderer.stopOrderBackgroundColor.currentColor(), Colors::shared().stopOrderBackgroundColor());
    EXPECT_EQ(view.gridColor.currentColor(), Colors::shared().tableGridColor());
    // Without these two checks the test would also pass if both themes had the same colours and
    // nothing moved.
    EXPECT_NE(renderer.askBackgroundColor.currentColor(), lightAsk);
    EXPECT_NE(view.gridColor.currentColor(), lightGrid);

    // And back: the palette's light colours again, the user's still theirs.
    test::applyMarketTheme(false);
    panel->applyColorTheme();
    EXPECT_EQ(renderer.askBackgroundColor.currentColor(), lightAsk);
    EXPECT_EQ(view.gridColor.currentColor(), lightGrid);
    EXPECT_EQ(renderer.limitOrderBackgroundColor.currentColor(), QColor(Qt::green));
    EXPECT_EQ(view.backgroundColor.currentColor(), QColor(Qt::magenta));
}

// Pictures, light and dark: the context and columns menus, and the settings
// window's view and colour pages under three colouring methods.
TEST(MarketDepthSettingsTest, PicturesOfTheMenusAndTheSettings) {
    test::marketApplication();
    // The page maker is installed for the program, not for one window. The end of the test puts an
    // empty one in its place and sets the theme back to light, so that later tests inherit
    // neither.
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    installTablePropertyEditors();
    const std::filesystem::path folder = test::artefactFolder("market");
    const auto keep = [&](QWidget& widget, const std::string& name) {
        EXPECT_TRUE(widget.grab().save(QString::fromStdString((folder / name).string()))) << name;
    };
    for (const bool dark : {false, true}) {
        // The theme is applied before the fixture is built, so the panel and its new data folder
        // start with this theme's colours and the dark run takes nothing from the light one.
        test::applyMarketTheme(dark);
        const std::string theme = dark ? "dark" : "light";
        SettingsFixture f;
        auto panel = f.make();
        panel->selectInstrument(f.symbolWithSources(true));
        for (QMenu* menu : {panel->contextMenu, panel->headerMenu}) {
            // The menus are not opened, so they get their style and size here; otherwise the
            // picture could come out at the wrong size.
            menu->ensurePolished();
            menu->adjustSize();
        }
        keep(*panel->contextMenu, "level2-context-menu-" + theme + ".png");
        keep(*panel->headerMenu, "level2-columns-menu-" + theme + ".png");
        struct Method {
            ColoringMethod method;
            const char* name;
        };
        for (const Method& method : {Method{ColoringMethod::byPriceLevel, "price-level"},
                                     Method{ColoringMethod::stepToMaxVolume, "step-to-max"},
                                     Method{ColoringMethod::bySourceAndVolume, "source-and-volume"}}) {
            // Set before the window opens, because the settings list takes its method from the
            // view. The source-and-volume method needs the instrument with sources chosen above;
            // without them the list would turn it into the histogram.
            panel->marketDepthView->coloringMethod = method.method;
            PropertiesViewController* window = panel->showSettingsAction(nullptr);
            ASSERT_NE(window, nullptr);
            window->resize(560, 760);
            for (const auto& [group, page] : {std::pair{EPropertyGroupID::view, "view"},
                                              std::pair{EPropertyGroupID::colors, "colours"}}) {
                // The view page is taken once per theme: its file name carries no method, so
                // further pictures would replace the first. A theme thus gives six files: two
                // menus, one view page and three colour pages.
                if (group == EPropertyGroupID::view && method.method != ColoringMethod::byPriceLevel) {
                    continue;
                }
                ASSERT_TRUE(window->selectTab(group)) << page;
                QApplication::processEvents();
                const std::string name =
                    group == EPropertyGroupID::view
                        ? "level2-settings-view-" + theme + ".png"
                        : "level2-settings-colours-" + std::string(method.name) + "-" + theme + ".png";
                keep(*window, name);
            }
            window->close();
            QApplication::processEvents();
        }
    }
    installPropertyTabPageMaker({});
    test::applyMarketTheme(false);
}

// ---- Focus chain

struct FocusFixture : SettingsFixture {
    std::unique_ptr<LoggingDepthPanel> panel;
    QWidget tab;

    // The cache gets its symbol and second account before make, so they are there when the panel
    // looks for them. The window is then activated and events are run, as Qt reports no focus
    // widget without an active window. The panel also becomes the hot keys' last responder, the
    // condition for it to follow focus requests.
    FocusFixture() {
        // The order bar makes its rows for an instrument of the cache.
        auto instrument = std::make_shared<Instrument>();
        const auto symbol = test::SymbolBuilder().id(SymbolID(1, 2001)).instrument(instrument).shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol, symbol->symbolID());
        cache->symbolsDictionary.set(symbols);
        // Two accounts: the account selector shows.
        auto second = std::make_shared<Account>();
        second->accountID = 8;
        cache->accountsDictionary.setValue(second, 8);
        panel = make();
        panel->activateWindow();
        QApplication::processEvents();
        panel->tabItem = &tab;
        hotKeys->setLastResponder(panel.get());
        panel->selectInstrument(symbol);
        panel->refreshOrderEntry(false);
    }

    // Without a title the notification carries no user info and asks for the focus on object. With
    // one, the title decides: error leaves the focus where it is, and an order type's name moves
    // it to the order-type pop-up although object is another view. The tests read the focus
    // straight after the post, with no events run in between.
    void post(QWidget* object, std::optional<std::string> title = std::nullopt) {
        std::optional<UserInfo> info;
        if (title) {
            info = UserInfo{{std::string(), *title}};
        }
        context.notifications->post(Notification(FocusNotification::focusNextView(), object, info));
    }
    // The focused view; a styled button's own focus view counts as it.
    QWidget* focused() const {
        // Null when nothing has the focus. The search goes one level up, so a button's inner focus
        // view is reported as the button.
        QWidget* at = QApplication::focusWidget();
        if (at && at->parentWidget() && dynamic_cast<QLButton*>(at->parentWidget())) {
            return at->parentWidget();
        }
        return at;
    }
    QWidget* instrumentField() const { return panel->selectInstrumentView->textEdit; }
};

// One panel goes through the steps in order, and later steps depend on what earlier ones leave
// behind: the last responder, the menu items and the toolbar are put back after being changed.
// Where a request is refused, the test looks for the focus staying or landing elsewhere, and often
// repeats the request once the obstacle is gone, to show that the obstacle was the reason.
TEST(MarketDepthSettingsTest, FocusRequestsOfTheChain) {
    test::marketApplication();
    FocusFixture f;
    LoggingDepthPanel& panel = *f.panel;
    ASSERT_GT(panel.responders.enabledControls, 1u);
    ASSERT_TRUE(panel.responders.firstView);

    // The buttons refuse without trading rights: let the buy button take it.
    QWidget* buy = panel.simpleOE->buyButton();
    buy->setEnabled(true);
    EXPECT_EQ(panel.viewForControl(ControlType::buy), buy);
    EXPECT_EQ(panel.viewForControl(ControlType::noType), nullptr);

    f.post(f.instrumentField());
    EXPECT_EQ(f.focused(), f.instrumentField());
    // Tab released in the field: it posts, the panel moves the focus on.
    QWidget* accountField = panel.selectAccountView->textEdit;
    ASSERT_EQ(panel.viewForControl(ControlType::accountLookUp), accountField);
    // A release alone: Qt moves the focus by itself on the press of Tab, so the step to the
    // account field must come from the field's notification.
    QKeyEvent tabUp(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(f.instrumentField(), &tabUp);
    EXPECT_EQ(f.focused(), accountField);

    // Inactive panel: nothing.
    f.instrumentField()->clearFocus();
    f.hotKeys->setLastResponder(nullptr);
    f.post(f.instrumentField());
    EXPECT_NE(f.focused(), f.instrumentField());
    f.hotKeys->setLastResponder(&panel);

    // A key-up without focus: the first request only clears the flag.
    panel.tabIsAlreadySelected = true;
    f.post(f.instrumentField());
    EXPECT_NE(f.focused(), f.instrumentField());
    EXPECT_FALSE(panel.tabIsAlreadySelected);
    f.post(f.instrumentField());
    EXPECT_EQ(f.focused(), f.instrumentField());

    // The order bar hidden: the buy button passes on to its next view.
    panel.orderEntryBarMenuItem->setChecked(false);
    auto* buyButton = dynamic_cast<QLButton*>(buy);
    ASSERT_TRUE(buyButton && buyButton->nextView());
    QWidget* after = buyButton->nextView();
    f.post(buy);
    EXPECT_NE(f.focused(), buy);
    EXPECT_NE(f.focused(), after) << "the next one sits in the hidden bar too";
    panel.orderEntryBarMenuItem->setChecked(true);
    f.post(buy);
    EXPECT_NE(f.focused(), buy) << "shown again, the bar refuses again: passed on";
    // The earlier setEnabled was undone when the bar was shown again, so it has to be repeated.
    buy->setEnabled(true);
    f.post(buy);
    EXPECT_EQ(f.focused(), buy);

    // The account selector disabled: the instrument field still takes it
    // while the toolbar shows, not when hidden.
    panel.selectAccountView->setIsEnabled(false);
    f.post(f.instrumentField());
    EXPECT_EQ(f.focused(), f.instrumentField());
    // Gives the focus a known place other than the field, so the refused request below can be seen
    // to leave it there.
    buy->setFocus();
    panel.toolBarItem->setChecked(false);
    f.post(f.instrumentField());
    EXPECT_EQ(f.focused(), buy);
    panel.toolBarItem->setChecked(true);

    // "error": the focus stays, one log line.
    f.post(buy, std::string("error"));
    EXPECT_EQ(f.focused(), buy);
    // Compares the whole log, so it also shows that no earlier step wrote a line.
    EXPECT_EQ(panel.logged, std::vector<std::string>{MarketDepthTableViewController::focusErrorLine});
    // An order type's title: back to the order-type pop-up.
    QWidget* typeButton = panel.viewForControl(ControlType::orderType);
    ASSERT_NE(typeButton, nullptr);
    // The title is the localized name, so the panel has to recognise it in the language in use.
    // object is still the buy button, which could take the focus, and is passed over in favour of
    // the pop-up.
    f.post(buy, localized("general.or_type_limit"));
    EXPECT_EQ(f.focused(), typeButton);
}

} // namespace
} // namespace quantelo
