/*
 * Exercises the ladder panel's settings through the same property objects, menu actions and saved
 * JSON that the panel itself hands out. A fixture supplies a cache with account 7, a quote store
 * that delivers nothing and a hand-drained main queue, so what a ladder shows comes from what a
 * test puts into it. Tests look a property up by its key, change it, and then read the ladder's
 * own fields, the menu checks and the rows to see where the change arrived. The later tests render
 * panels to images, which means events and the main queue must be settled before a grab. Theme and
 * property page maker are shared by the whole process, so tests that change them put them back at
 * their end.
 */
#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/DoubleLabelControl.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "platform/AppFolders.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "protocol/KXPanelId.h"
#include "support/ManualMainQueue.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Position.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/positions/PositionsBar.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Accepts subscriptions and drops them, so no quote reaches a ladder behind a test's back; bid and
// ask are set by hand instead.
struct SilentLadderQuotes : PanelQuoteStore {
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

// The main queue is declared first and is therefore destroyed last, after the cache and the
// context. The context stays open to change, and what a test adds to it must be there before
// make() is called.
struct LadderSettingsFixture {
    test::ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    PanelContext context;

    LadderSettingsFixture() {
        // Qt needs its application object before the first widget is constructed, so this comes
        // ahead of anything make() does.
        test::marketApplication();
        // The lambda holds its own shared pointer to the cache, so lookups keep it alive even if a
        // copy of the context outlives the fixture.
        context.lookups = SessionLookups([cache = cache] { return cache; });
        context.quotes = std::make_shared<SilentLadderQuotes>();
        auto account = std::make_shared<Account>();
        account->accountID = 7;
        // The dictionary key repeats the account's own ID; tests fetch this record again with
        // accountWithID(7).
        cache->accountsDictionary.setValue(account, 7);
    }
    // Builds a panel as a newly opened one: the flag is set before show(), so it is already in
    // place when the view comes up. The restore test goes through decode() instead and does not
    // set it.
    std::unique_ptr<SuperDOMViewController> make() {
        auto panel = std::make_unique<SuperDOMViewController>(context);
        panel->isNewController = true;
        panel->resize(500, 600);
        panel->show();
        return panel;
    }
};

// Returns the first item with the key, cast to the wanted property type. The result is null both
// when the key is absent and when the item is of another type, so a wrong T looks the same as a
// missing setting. An item without a key matches nothing, not even an empty string.
template <typename T>
std::shared_ptr<T> setting(const DynPropertyList& list, const std::string& key) {
    for (const auto& item : list) {
        if (item->key == key) {
            return std::dynamic_pointer_cast<T>(item);
        }
    }
    return nullptr;
}

// Keeps the list's order and length: an item that has no key still takes a place, as "?".
// Positions in the result can therefore be compared with positions in the property list.
std::vector<std::string> ladderKeysOf(const DynPropertyList& list) {
    std::vector<std::string> keys;
    for (const auto& item : list) {
        keys.push_back(item->key.value_or("?"));
    }
    return keys;
}

// A panel whose ladder has rows to clear.
void giveRows(SuperDOMViewController& panel) {
    // Works on the ladder's fields directly, past the panel's setters, so the panel's menu items
    // and buttons are not told of these values.
    SuperDOMView& view = *panel.superDOMView;
    view.symbol = test::makeLadderView(10, 10)->symbol;
    auto account = std::make_shared<Account>();
    account->accountID = 7;
    view.account = account;
    // Switched off before the rows are built, so that centring does not interfere with the row
    // comparisons that follow.
    view.autocentring = false;
    view.updateAll();
}

TEST(SuperDOMSettingsTest, TheListFollowsTheLadder) {
    LadderSettingsFixture f;
    {
        // Constructed but neither shown nor loaded: without a view the panel must answer with an
        // empty list and an empty menu.
        SuperDOMViewController unloaded(f.context);
        EXPECT_TRUE(unloaded.getProperties().empty());
        EXPECT_TRUE(unloaded.buildContextMenu()->actions().isEmpty());
    }
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    // Set before the list is asked for, so the check on the property's value below shows that
    // getProperties() reads the ladder's present state.
    view.showSettlementPrice = true;
    const DynPropertyList list = panel->getProperties();
    const std::vector<std::string> keys = ladderKeysOf(list);
    const std::vector<std::string> head{"property.Font",
                                        "panel.Level2.menu.View.InstrInfo",
                                        "property.ShowToolbar",
                                        "panel.superDOM.menu.antagonisticSizeBars",
                                        "panel.superDOM.menu.fullSizeBars",
                                        "panel.superDOM.menu.autoCentring",
                                        "panel.superDOM.menu.compressSpread",
                                        "panel.superDOM.menu.dayHighLow",
                                        "panel.superDOM.menu.showLastPriceIndicator",
                                        "panel.superDOM.menu.settlementPrice",
                                        "panel.superDOM.menu.previousSettlementPrice"};
    // Guards the iterator range on the next line, which would run past the end of a shorter list.
    ASSERT_GT(keys.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + head.size()), head);
    EXPECT_TRUE(setting<BoolDynProperty>(list, "panel.superDOM.menu.settlementPrice")->value());
    EXPECT_EQ(setting<DynProperty>(list, "panel.superDOM.menu.autoCentring")->enableTooltip,
              "panel.superDOM.menu.autoCentring.toolTip");
    // Without a trade column: then the available columns' own settings.
    std::size_t columns = 0;
    // Adds up the settings of available columns only, the same choice the panel has to make. The
    // count is computed, not written down, so new column settings do not break the test.
    for (const auto& column : view.columns) {
        columns += column->available ? column->getProperties().size() : 0;
    }
    // Index of the first colour entry: the 11 head keys plus the column settings. With 4 column
    // settings, for example, it would be 15.
    const std::size_t colours = head.size() + columns;
    const std::vector<std::string> tail{"",
                                        "property.backgroundColors",
                                        "property.gridColors",
                                        "",
                                        "panel.superDOM.preferences.bestBid",
                                        "panel.superDOM.preferences.bestAsk",
                                        "panel.superDOM.preferences.LastTradeIndicator",
                                        "",
                                        "panel.superDOM.preferences.dayHigh",
                                        "panel.superDOM.preferences.dayLow",
                                        "",
                                        "panel.superDOM.preferences.hover"};
    // At least the 12 tail entries must follow that index before the slice is taken. Entries with
    // an empty key are items like the others and count towards positions.
    ASSERT_GE(keys.size(), colours + tail.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin() + colours, keys.begin() + colours + tail.size()), tail);
    // The positions bar contributes its own colour settings between the tail and the end block;
    // only their number matters here.
    const std::size_t bar = panel->positionsBar->colorSettingsProperties().size();
    const std::vector<std::string> end{
        "", "panel.superDOM.preferences.maxVolume", "panel.superDOM.preferences.sizeColoringScheme",
        "panel.superDOM.preferences.asksSizeBars", "panel.superDOM.preferences.bidsSizeBars"};
    // The exact total, 11 + columns + 12 + bar + 5, so an additional entry anywhere in the list
    // fails even if each slice checked here still matches.
    ASSERT_EQ(keys.size(), colours + tail.size() + bar + end.size());
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()), end);

    // A column that is not available adds nothing.
    ASSERT_FALSE(view.columns.empty());
    // The column itself still reports its settings when unavailable; it is the panel that leaves
    // them out, which is why their number can be subtracted on the next line.
    view.columns.front()->available = false;
    EXPECT_EQ(panel->getProperties().size(), keys.size() - view.columns.front()->getProperties().size());

    // The trade column's own settings, in the view group, after the switches.
    std::vector<EPropertyGroupID> asked;
    // The maker goes into the context before the second panel is made. Its callback records into
    // "asked" by reference, which is declared earlier than the panel and so outlives it.
    f.context.tradeColumn = [&asked](const PanelContext&, std::shared_ptr<MarketOperationsBuilder>, KXPanelId,
                                     KXPanelId) {
        PanelContext::TradeColumn made;
        made.view = std::make_shared<QWidget>();
        made.properties = [&asked](EPropertyGroupID group) {
            asked.push_back(group);
            DynProperty::Init init;
            init.key = "column.own";
            return DynPropertyList{std::make_shared<BoolDynProperty>(true, init)};
        };
        return made;
    };
    auto withColumn = f.make();
    const std::vector<std::string> columnKeys = ladderKeysOf(withColumn->getProperties());
    ASSERT_GT(columnKeys.size(), head.size());
    // Index 11, directly behind the switches, where the panel without a trade column went on with
    // the ladder columns' settings.
    EXPECT_EQ(columnKeys[head.size()], "column.own");
    ASSERT_FALSE(asked.empty());
    // Looks at the last request, so the panel may have asked the column for other groups before.
    EXPECT_EQ(asked.back(), EPropertyGroupID::view);
}

TEST(SuperDOMSettingsTest, SettingsChangeTheLadderAndKeepMenuAndButtonsInStep) {
    LadderSettingsFixture f;
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    giveRows(*panel);
    DynPropertyList list = panel->getProperties();

    // A switch from the dialog: the menu check and the button follow.
    const bool compressed = view.compressSpread;
    // Writes the opposite of the value found, so the check does not depend on which way the switch
    // starts. The property list was taken once, above, and its items keep acting on the live
    // panel.
    setting<BoolDynProperty>(list, "panel.superDOM.menu.compressSpread")->setValue(!compressed);
    EXPECT_EQ(view.compressSpread, !compressed);
    EXPECT_EQ(panel->compressSpreadMenuItem->isChecked(), !compressed);
    EXPECT_EQ(panel->compressSpreadButton->isChecked(), !compressed);
    setting<BoolDynProperty>(list, "panel.superDOM.menu.settlementPrice")->setValue(true);
    EXPECT_TRUE(panel->settlementMenuItem->isChecked());
    setting<BoolDynProperty>(list, "property.ShowToolbar")->setValue(false);
    // Asks for the explicit hidden state, which does not depend on whether the parent windows are
    // visible.
    EXPECT_TRUE(panel->toolbarStack->isHidden());
    EXPECT_FALSE(panel->toolBarItem->isChecked());

    // The scale: max volume enables its field, by volume disables it, the
    // value stays.
    auto maxVolume = setting<DecimalNumberDynProperty>(list, "panel.superDOM.preferences.maxVolume");
    auto scheme = setting<IntPopUpDynProperty>(list, "panel.superDOM.preferences.sizeColoringScheme");
    ASSERT_TRUE(maxVolume && scheme);
    // The field starts disabled because the ladder begins with a scheme other than maximum volume.
    EXPECT_FALSE(maxVolume->enable());
    scheme->setValue(1);
    EXPECT_EQ(view.sizeColoringScheme, SizeColoringScheme::relativeBarByMaxVolume);
    // The same property object, taken before the scheme changed, follows the change; an open
    // dialog would not have to fetch its list again.
    EXPECT_TRUE(maxVolume->enable());
    maxVolume->valueChanged(Decimal(250));
    EXPECT_EQ(view.maximumVolume, Decimal(250));
    scheme->setValue(0);
    EXPECT_FALSE(maxVolume->enable());
    // Going back to scheme 0 disables the field but keeps 250, so choosing maximum volume again
    // finds the old figure.
    EXPECT_EQ(view.maximumVolume, Decimal(250));
    // A list built afresh must work out the disabled state from the ladder too, not just inherit
    // it from the linked property objects of the old list.
    EXPECT_TRUE(
        setting<DynProperty>(panel->getProperties(), "panel.superDOM.preferences.maxVolume")->enable() ==
        false);

    // Colours: a special row's text clears the rows, its background only
    // redraws; both size-bar colours clear.
    struct Case {
        // The key names a pair of colours. "text" selects its second value, otherwise the first is
        // written, and "clears" says whether the ladder must drop its rows for it.
        const char* key;
        bool text;
        bool clears;
    };
    const Case cases[] = {
        {"panel.superDOM.preferences.bestBid", false, false},
        {"panel.superDOM.preferences.bestBid", true, true},
        {"panel.superDOM.preferences.dayHigh", true, true},
        {"panel.superDOM.preferences.LastTradeIndicator", false, false},
        {"panel.superDOM.preferences.asksSizeBars", false, true},
        {"panel.superDOM.preferences.bidsSizeBars", true, true},
    };
    const KXColor red{QColor(Qt::red)};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.text ? " text" : " background"));
        // Fresh rows for each case, since a clearing case before it may have left none.
        view.series->buildRows(true);
        ASSERT_FALSE(view.series->superDomRows.empty());
        const auto marked = view.series->superDomRows.front();
        auto pair = setting<ColorDoubleDynProperty>(list, c.key);
        ASSERT_TRUE(pair);
        if (c.text) {
            pair->setValue2(red);
        } else {
            pair->setValue1(red);
        }
        // Rows count as kept only if the list still begins with the marked row. Emptiness is
        // tested first because front() on an empty list is undefined; an empty list counts as
        // cleared.
        const bool sameRow =
            !view.series->superDomRows.empty() && view.series->superDomRows.front() == marked;
        EXPECT_EQ(!sameRow, c.clears);
    }
    // The case table left red in the bid text and the ask bar background. These two checks show
    // that the halves of a pair reach the text and the background field respectively.
    EXPECT_EQ(view.bidTextColor.light, QColor(Qt::red));
    EXPECT_EQ(view.askSizeBackground.light, QColor(Qt::red));

    // The font: rows and header.
    QFont font("DejaVu Sans", 15);
    // One setting drives both fonts. Only the point size is compared, so the result does not
    // depend on the family being installed.
    setting<FontDynProperty>(list, "property.Font")->setValue(font);
    EXPECT_EQ(view.rowFont.pointSize(), 15);
    EXPECT_EQ(view.headerFont.pointSize(), 15);
}

TEST(SuperDOMSettingsTest, TheContextMenu) {
    LadderSettingsFixture f;
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    // Written to the ladder alone; the menu item must pick the check up when buildContextMenu()
    // runs.
    view.showPrevSettlementPrice = true;
    QMenu* menu = panel->buildContextMenu();
    std::vector<std::string> shown;
    for (QAction* item : menu->actions()) {
        shown.push_back(item->isSeparator() ? "-"
                                            : item->text().toStdString() + (item->isChecked() ? "+" : ""));
    }
    ASSERT_FALSE(menu->actions().isEmpty());
    QMenu* viewMenu = menu->actions().front()->menu();
    // An action without a submenu returns null here, and the lines below would dereference it.
    ASSERT_NE(viewMenu, nullptr);
    ASSERT_EQ(viewMenu->actions().size(), 2);
    EXPECT_EQ(viewMenu->actions()[0], panel->positionBarMenuItem);
    EXPECT_EQ(viewMenu->actions()[1], panel->tradingFormMenuItem);
    const QList<QAction*> items = menu->actions();
    // Gives an action's position in the menu, or -1 when it is not there; hence the test against 0
    // in the loop below.
    const auto at = [&](QAction* item) { return items.indexOf(item); };
    EXPECT_LT(at(panel->compressSpreadMenuItem), at(panel->dayHighLowMenuItem));
    EXPECT_LT(at(panel->dayHighLowMenuItem), at(panel->antagonisticSizeMenuItem));
    EXPECT_TRUE(panel->prevSettlementMenuItem->isChecked());
    // Each of these three closes a group, so a separator must come right after it. The upper bound
    // check keeps that next index inside the list.
    for (QAction* last :
         {panel->autocenterMenuItem, panel->prevSettlementMenuItem, panel->fullSizeBarsMenuItem}) {
        ASSERT_GE(at(last), 0);
        ASSERT_LT(at(last) + 1, items.size());
        EXPECT_TRUE(items[at(last) + 1]->isSeparator());
    }
    // Without a trade column the form item shows off.
    QMetaObject::invokeMethod(viewMenu, "aboutToShow");
    // The signal was emitted by hand, without popping the submenu up. The item's check is brought
    // up to date at that moment, so it has to be read afterwards.
    EXPECT_FALSE(panel->tradingFormMenuItem->isChecked());
}

TEST(SuperDOMSettingsTest, ARestoredPanelKeepsItsColoursWhenShown) {
    LadderSettingsFixture f;
    // Declared outside the block so that the saved state outlives the first panel; nothing but
    // this JSON carries over to the second.
    nlohmann::ordered_json saved;
    {
        auto panel = f.make();
        DynPropertyList list = panel->getProperties();
        setting<ColorDoubleDynProperty>(list, "panel.superDOM.preferences.dayHigh")
            ->setValue1(KXColor(QColor(Qt::green)));
        setting<BoolDynProperty>(list, "panel.superDOM.menu.fullSizeBars")->setValue(false);
        saved = panel->encoded();
    }
    PanelRegistry registry;
    SuperDOMViewController::registerIn(registry);
    // Writing to text and parsing again makes the trip a stored workspace makes, and turns the
    // ordered JSON into the plain type passed to decode().
    auto decoded = registry.factory(SuperDOMViewController::registryName)
                       ->decode(f.context, nlohmann::json::parse(saved.dump()));
    ASSERT_TRUE(decoded);
    auto& panel = static_cast<SuperDOMViewController&>(*decoded);
    panel.resize(500, 600);
    // Showing loads the view, the step at which theme colours could overwrite restored ones. The
    // checks therefore come after it and not after decode().
    panel.show();
    EXPECT_FALSE(panel.superDOMView->fullCellSize);
    EXPECT_FALSE(panel.fullSizeBarsMenuItem->isChecked());
    EXPECT_EQ(panel.superDOMView->highBackground.light, QColor(Qt::green)) << "not the theme's again";
}

// Pictures, light and dark: the panel with the form shown and hidden, the
// context menu and the settings.
TEST(SuperDOMSettingsTest, PicturesOfThePanelMenuAndSettings) {
    LadderSettingsFixture f;
    // Installed for the whole process and needed before the settings window opens; the end of the
    // test takes it out again.
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    const std::filesystem::path folder = test::artefactFolder("market");
    // Renders the widget without a screen capture. Only a failed save is an error; the content of
    // the picture is not compared.
    const auto keep = [&](QWidget& widget, const std::string& name) {
        EXPECT_TRUE(widget.grab().save(QString::fromStdString((folder / name).string()))) << name;
    };
    for (const bool dark : {false, true}) {
        test::applyMarketTheme(dark);
        const std::string theme = dark ? "dark" : "light";
        auto panel = f.make();
        // The ladder's instrument with its day, quoted at 4999.75 / 5000.
        const auto source = test::makeLadderView(10, 10);
        panel->applyInstrument(source->symbol);
        panel->applyAccount(f.cache->accountWithID(7));
        // Prices are given in ticks. With a tick of 0.25, 19999 x 0.25 = 4999.75 and 20000 x 0.25
        // = 5000.
        test::setLadderBidAsk(*panel->superDOMView, 19999, 20000);
        // Handling events can queue blocks on the manual queue, and draining it can post new
        // events, so the two take turns for a few rounds.
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            f.main->drain();
        }
        panel->superDOMView->series->autocenter(true);
        panel->superDOMView->updateAll();
        keep(*panel, "superdom-panel-" + theme + ".png");
        // The menu is never popped up here, so its style and size have to be applied by hand
        // before it can be grabbed.
        panel->contextMenu->ensurePolished();
        panel->contextMenu->adjustSize();
        keep(*panel->contextMenu, "superdom-context-menu-" + theme + ".png");
        PropertiesViewController* window = panel->showSettingsAction(nullptr);
        ASSERT_NE(window, nullptr);
        window->resize(560, 760);
        for (const auto& [group, page] :
             {std::pair{EPropertyGroupID::view, "view"}, std::pair{EPropertyGroupID::colors, "colours"}}) {
            // A tab that could not be selected would leave the previous page showing, and the
            // picture would be filed under the wrong name.
            ASSERT_TRUE(window->selectTab(group)) << page;
            QApplication::processEvents();
            keep(*window, "superdom-settings-" + std::string(page) + "-" + theme + ".png");
        }
        // Closed before the panel goes at the end of the round; the events that closing posts are
        // handled while the panel still exists.
        window->close();
        QApplication::processEvents();
    }
    installPropertyTabPageMaker({});
    test::applyMarketTheme(false);
}

// A live switch from the light theme to the dark one, as the shell makes it
// (the palette refilled and announced, the setting's notice posted): the
// ladder, its header band and the positions bar show the dark theme, as a
// panel made under it does.
TEST(SuperDOMSettingsTest, ALiveSwitchToTheDarkThemeReachesTheHeaderAndThePositionsBar) {
    // A folder of its own: the class defaults other panels of the run filed
    // would colour both panels alike and hide what the switch does.
    const ScopedDataFolder folder(test::makeTempDir("superdom-live-switch").string());
    // Comes after the data folder, so the folder is in force for every panel made here and is
    // released only after the fixture.
    LadderSettingsFixture f;
    const auto source = test::makeLadderView(10, 10);
    auto position = std::make_shared<Position>();
    position->positionID = 1;
    position->accountID = 7;
    position->account = f.cache->accountWithID(7);
    position->setSymbol(source->symbol);
    // A long position of 2 at 4999.5, belonging to the cached account 7 and the ladder's own
    // symbol, so that the positions bar has something to colour.
    position->operationType = MarketOperationType::buy;
    position->setAmount(Decimal(2));
    position->setPrice(Decimal::fromDouble(4999.5));
    f.cache->positionsDictionary.setValue(position, 1);
    const auto settle = [&] {
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            f.main->drain();
        }
    };
    // Both panels go through exactly these steps, so a difference between their pictures comes
    // from the theme and not from the way they were set up.
    const auto open = [&] {
        auto panel = f.make();
        panel->applyInstrument(source->symbol);
        panel->applyAccount(f.cache->accountWithID(7));
        test::setLadderBidAsk(*panel->superDOMView, 19999, 20000);
        settle();
        return panel;
    };
    // Centres and rebuilds the ladder just before the grab, and converts to one pixel format so
    // that the two images can be compared pixel by pixel.
    const auto grabbed = [&](SuperDOMViewController& panel) {
        panel.superDOMView->series->autocenter(true);
        panel.superDOMView->updateAll();
        return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    test::applyMarketTheme(true);
    auto madeDark = open();
    const QImage dark = grabbed(*madeDark);
    EXPECT_TRUE(dark.save(
        QString::fromStdString((test::artefactFolder("market") / "superdom-panel-made-dark.png").string())));
    // The reference panel is gone before the theme changes, so it takes no part in the switch.
    madeDark.reset();

    test::applyMarketTheme(false);
    auto panel = open();
    // Copies of the light colours, kept to prove later that the values really moved.
    const QColor lightHeader = Colors::shared().tableHeaderColor();
    // The instrument keeps positions apart: the break-even label takes the
    // long colours, P/L without a figure the loss colours.
    const QColor lightPrice = panel->positionsBar->pricePositionLabel->backgroundColor;
    const QColor lightPL = panel->positionsBar->plPositionLabel->backgroundColor;
    // The palette is dark before either notice goes out, so a listener that reads the shared
    // colours when told gets the new ones.
    test::applyMarketTheme(true);
    announceColorThemeChange();
    f.context.notifications->post(Notification(colorThemeNotification()));
    settle();
    const QImage switched = grabbed(*panel);
    EXPECT_TRUE(switched.save(QString::fromStdString(
        (test::artefactFolder("market") / "superdom-panel-light-to-dark.png").string())));

    SuperDOMView& view = *panel->superDOMView;
    // If both themes had the same header colour, the comparisons that follow would pass without
    // any switch.
    ASSERT_NE(Colors::shared().tableHeaderColor(), lightHeader) << "the themes differ here";
    EXPECT_EQ(view.headerRenderer->headerRowBack, Colors::shared().tableHeaderColor());
    // The band's left corner, clear of captions and lines.
    const QPoint band =
        view.mapTo(panel.get(), view.headerRenderer->rectangle.topLeft().toPoint() + QPoint(2, 2));
    // The point was mapped to the panel's coordinates because the image shows the whole panel, not
    // the ladder alone. This checks what was painted, where the line before the mapping checks the
    // stored colour.
    EXPECT_EQ(QColor(switched.pixel(band)), Colors::shared().tableHeaderColor());
    const DoubleLabelControl& price = *panel->positionsBar->pricePositionLabel;
    const DoubleLabelControl& pl = *panel->positionsBar->plPositionLabel;
    EXPECT_NE(price.backgroundColor, lightPrice);
    EXPECT_EQ(price.backgroundColor, Colors::shared().longPositionBackgroundColor());
    EXPECT_EQ(price.textColor(), Colors::shared().textFieldTextColor());
    EXPECT_NE(pl.backgroundColor, lightPL);
    EXPECT_EQ(pl.backgroundColor, Colors::shared().lossBackgroundColor());
    // Pixel for pixel as the panel made in the dark, but for anti-aliasing,
    // from the positions bar down: the bar and the whole ladder (the
    // toolbar's focus differs).
    ASSERT_EQ(switched.size(), dark.size());
    long long differing = 0;
    QRect unlike;
    // Starts at the top of the positions bar in panel coordinates; the rows above it are left out
    // of the comparison.
    for (int y = panel->positionsBar->mapTo(panel.get(), QPoint(0, 0)).y(); y < dark.height(); ++y) {
        for (int x = 0; x < dark.width(); ++x) {
            const QRgb a = switched.pixel(x, y);
            const QRgb b = dark.pixel(x, y);
            // The largest of the three channel differences decides. A red of 200 against 208
            // differs by 8 and passes; 209 counts as unlike.
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))}) > 8) {
                ++differing;
                // Grows a rectangle around the unlike pixels, so the failure message says where to
                // look.
                unlike |= QRect(x, y, 1, 1);
            }
        }
    }
    // Allows one pixel in 2000 of the whole panel: at 500 by 600 that is 300000 / 2000 = 150.
    EXPECT_LE(differing, dark.width() * dark.height() / 2000)
        << "pixels unlike the panel made dark, within " << unlike.x() << "," << unlike.y() << " "
        << unlike.width() << "x" << unlike.height();
    panel.reset();
    test::applyMarketTheme(false);
}

} // namespace
} // namespace quantelo
