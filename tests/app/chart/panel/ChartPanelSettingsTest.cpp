// The chart panel's settings: its own entries (with and without a chart
// order entry, with and without a chart), what a change does, and the
// settings window that opens on the aggregation tab.
#include "../ChartTestApplication.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/panel/ChartPanelCommands.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredStackView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "properties/editors/PropertiesViewController.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "theme/branding/KXBrandingSettings.h"
#include "theme/branding/ViewInfoData.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A chart that notes its loads instead of asking a session.
class SettingsChart : public Chart {
public:
    using Chart::Chart;
    void loadHistory(bool) override { ++loads; }
    void cancelHistoryLoading() override {}
    // Counts the refreshes that did their work (one marks the horizontal
    // position for a fit); those held for a batch's end do not count.
    void refresh(bool forcePriceScale, bool forceToolsLayer) override {
        const bool marked = needCorrectI1;
        needCorrectI1 = false;
        Chart::refresh(forcePriceScale, forceToolsLayer);
        refreshes += needCorrectI1 ? 1 : 0;
        needCorrectI1 = needCorrectI1 || marked;
    }
    int loads = 0;
    int refreshes = 0;
};

// One of the panel's own entries as the list shows it: its key (the label
// for a heading), kind, group and priority.
struct OwnEntry {
    std::string name;
    const char* kind;
    EPropertyGroupID group;
    int priority;
};

std::string nameOf(const DynProperty& property) {
    return property.key ? *property.key : property.label().value_or("");
}

const char* kindOf(const DynProperty& property) {
    if (dynamic_cast<const LabelDynProperty*>(&property) != nullptr) {
        return "label";
    }
    if (dynamic_cast<const ColorDynProperty*>(&property) != nullptr) {
        return "color";
    }
    return dynamic_cast<const BoolDynProperty*>(&property) != nullptr ? "bool" : "other";
}

template <typename T>
std::shared_ptr<T> entryNamed(const DynPropertyList& list, const std::string& key) {
    for (const auto& property : list) {
        if (property && property->key == key) {
            return std::dynamic_pointer_cast<T>(property);
        }
    }
    return nullptr;
}

class ChartPanelSettingsTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kAccount = 7;

    void SetUp() override {
        test::chartApplication();
        account_ = std::make_shared<Account>();
        account_->accountID = kAccount;
        symbolID_ = SymbolID(1, 1001);
        symbol_ = test::SymbolBuilder().id(symbolID_).name("EUR/USD").tickSize(0.0001, 4).shared();
        cache_ = std::make_shared<DataCache>();
        cache_->accountsDictionary.setValue(account_, kAccount);
        cache_->setMainUsersAccount(account_);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        context_.lookups = SessionLookups([cache = cache_] { return cache; });
        context_.notifications = std::make_shared<NotificationCenter>();
        context_.properties = std::make_shared<PropertyManager>();
    }

    static ChartPanelServices services() {
        ChartPanelServices services;
        services.aggregations = [] {
            return ChartAggregationList{ChartAggregation::make(ChartAggregationType::time, 5, 1)};
        };
        services.makeChart = [](ChartServices chartServices, QWidget* parent) -> std::unique_ptr<Chart> {
            return std::make_unique<SettingsChart>(std::move(chartServices), parent);
        };
        return services;
    }

    std::unique_ptr<ChartPanelViewController> makePanel() {
        auto panel = std::make_unique<ChartPanelViewController>(context_, services());
        panel->setSelectedSymbolID(symbolID_);
        panel->selectedAccountID = kAccount;
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        panel->instrumentSelected(symbol_);
        return panel;
    }

    // Gives the panel a chart order entry (a plain view standing in for the
    // trading controller's), whose rows are `rows`.
    static QWidget* addOrderEntry(ChartPanelViewController& panel, DynPropertyList rows = {}) {
        auto* view = new QWidget(&panel);
        const QPointer<QWidget> held(view);
        panel.commands->orderEntryView = [held] { return held.data(); };
        panel.orderEntryProperties = [rows](EPropertyGroupID) { return rows; };
        return view;
    }

    static PropertiesViewController* openWindow(ChartPanelViewController& panel) {
        const QList<PropertiesViewController*> open = panel.findChildren<PropertiesViewController*>();
        return open.empty() ? nullptr : open.back();
    }

    test::ScopedManualMainQueue main_;
    std::shared_ptr<Account> account_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<DataCache> cache_;
    PanelContext context_;
};

// Six own entries with an order entry, five without (its second heading
// stays), in order with their groups and priorities; then the order entry's
// rows and the chart's. Without a chart: the drawing toolbar reads off and
// nothing follows the own entries.
TEST_F(ChartPanelSettingsTest, OwnEntriesThenTheOrderEntrysAndTheChartsRows) {
    const auto view = EPropertyGroupID::view;
    const auto oe = EPropertyGroupID::chartOrderEntry;
    const std::string general = localized("property.General");
    const OwnEntry heading{general, "label", view, 2000};
    const OwnEntry colour{"property.backgroundColor", "color", view, 1998};
    const OwnEntry drawing{"property.showDrawingToolbar", "bool", view, 1996};
    const OwnEntry oeHeading{general, "label", oe, 1000};
    const OwnEntry oeShown{"property.showChartOrderEntry", "bool", oe, 1000};
    const OwnEntry toolbar{"property.ShowToolbar", "bool", view, 1995};

    struct Case {
        const char* name;
        bool withChart;
        bool withOrderEntry;
        std::vector<OwnEntry> own;
    };
    const std::vector<Case> cases = {
        {"chart, no order entry", true, false, {heading, colour, drawing, oeHeading, toolbar}},
        {"chart and order entry", true, true, {heading, colour, drawing, oeHeading, oeShown, toolbar}},
        {"no chart", false, false, {heading, colour, drawing, oeHeading, toolbar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ChartPanelViewController> panel =
            c.withChart ? makePanel() : std::make_unique<ChartPanelViewController>(context_, services());
        auto oeRow = std::make_shared<BoolDynProperty>(
            true, DynProperty::localizedInit("property.oe.row", "", std::nullopt, oe));
        if (c.withOrderEntry) {
            addOrderEntry(*panel, {oeRow});
        } else {
            // A panel without a trading controller.
            panel->commands->orderEntryView = nullptr;
        }
        const DynPropertyList list = panel->getProperties();
        ASSERT_GE(list.size(), c.own.size());
        for (std::size_t at = 0; at < c.own.size(); ++at) {
            SCOPED_TRACE(at);
            EXPECT_EQ(nameOf(*list[at]), c.own[at].name);
            EXPECT_STREQ(kindOf(*list[at]), c.own[at].kind);
            EXPECT_EQ(list[at]->groupID, c.own[at].group);
            EXPECT_EQ(list[at]->subGroupId, EPropertySubGroupID::view);
            EXPECT_EQ(list[at]->priority, c.own[at].priority);
            EXPECT_FALSE(list[at]->viewInfo);
        }
        std::size_t next = c.own.size();
        if (c.withOrderEntry) {
            ASSERT_GT(list.size(), next);
            EXPECT_EQ(list[next++], oeRow);
        }
        const std::size_t chartRows = panel->chart ? panel->chart->getProperties().size() : 0;
        EXPECT_EQ(list.size() - next, chartRows);
        EXPECT_EQ(chartRows > 0, c.withChart);
        if (!c.withChart) {
            EXPECT_FALSE(entryNamed<BoolDynProperty>(list, "property.showDrawingToolbar")->value());
        }
        EXPECT_TRUE(entryNamed<BoolDynProperty>(list, "property.ShowToolbar")->value());
    }
    ChartPanelViewController panel(context_, services());
    EXPECT_EQ(panel.groupPriorities(), (GroupPriorities{{EPropertyGroupID::agregationStyle, 1001}}));
}

// Each change reaches what it names (and its button or menu item); reading
// the list changes nothing; no colour leaves the background; an entry that
// outlives its panel does nothing.
TEST_F(ChartPanelSettingsTest, ChangesApplyToThePanelAndOutlivedEntriesDoNothing) {
    auto panel = makePanel();
    QWidget* orderEntry = addOrderEntry(*panel);
    ChartWindowContainer& container = *panel->chart->windowContainer;
    ASSERT_TRUE(container.toolBarRenderer);
    const bool toolbarBefore = container.toolBarRenderer->visible();
    const QRectF areaBefore = container.windows.front()->rectangle;

    DynPropertyList list = panel->getProperties();
    EXPECT_EQ(container.toolBarRenderer->visible(), toolbarBefore);

    entryNamed<BoolDynProperty>(list, "property.ShowToolbar")->setValue(false);
    EXPECT_TRUE(panel->toolbarStack->isHidden());
    EXPECT_FALSE(panel->toolBarItem->isChecked());
    entryNamed<BoolDynProperty>(list, "property.ShowToolbar")->setValue(true);
    EXPECT_FALSE(panel->toolbarStack->isHidden());
    EXPECT_TRUE(panel->toolBarItem->isChecked());

    auto drawing = entryNamed<BoolDynProperty>(list, "property.showDrawingToolbar");
    drawing->setValue(!toolbarBefore);
    EXPECT_EQ(container.toolBarRenderer->visible(), !toolbarBefore);
    EXPECT_EQ(panel->drawingToolbarButton->isChecked(), !toolbarBefore);
    // The strip is taken from (or given back to) the chart area.
    EXPECT_NE(container.windows.front()->rectangle, areaBefore);
    EXPECT_EQ(entryNamed<BoolDynProperty>(panel->getProperties(), "property.showDrawingToolbar")->value(),
              !toolbarBefore);

    auto shown = entryNamed<BoolDynProperty>(list, "property.showChartOrderEntry");
    ASSERT_TRUE(shown);
    shown->setValue(false);
    EXPECT_TRUE(orderEntry->isHidden());
    EXPECT_FALSE(panel->oeTradingButton->isChecked());
    shown->setValue(true);
    EXPECT_FALSE(orderEntry->isHidden());
    EXPECT_TRUE(panel->oeTradingButton->isChecked());

    auto colour = entryNamed<ColorDynProperty>(list, "property.backgroundColor");
    KXColor pair(QColor(10, 20, 30));
    pair.dark = QColor(40, 50, 60);
    colour->setValue(pair);
    EXPECT_EQ(panel->chart->backgroundColor.light, QColor(10, 20, 30));
    EXPECT_EQ(panel->chart->backgroundColor.dark, QColor(40, 50, 60));
    colour->colorWellDidChange(QColor());
    EXPECT_EQ(panel->chart->backgroundColor.light, QColor(10, 20, 30));
    EXPECT_EQ(entryNamed<ColorDynProperty>(panel->getProperties(), "property.backgroundColor")->value().dark,
              QColor(40, 50, 60));
    // A colour stored while the chart followed the dark theme (its canvas in
    // both halves), as a workspace restores it: the canvas follows the theme
    // again and shows the light canvas under the light theme.
    colour->setValue(KXColor(QColor(0x16, 0x19, 0x1D)));
    EXPECT_EQ(panel->chart->backgroundColor.light, QColor(Qt::white));
    EXPECT_EQ(panel->chart->backgroundColor.dark, QColor(0x16, 0x19, 0x1D));

    panel.reset();
    for (const auto& property : list) {
        if (auto toggle = std::dynamic_pointer_cast<BoolDynProperty>(property)) {
            toggle->setValue(!toggle->value());
        }
    }
    colour->setValue(KXColor(QColor(1, 2, 3)));
}

// The window's tabs: the aggregation tab first though its group comes after
// the view's; asked for a group it opens there, a group without a tab stays
// on the first; rows of a view the branding forbids are left out.
TEST_F(ChartPanelSettingsTest, TheWindowOpensOnTheAggregationTab) {
    auto panel = makePanel();
    auto forbiddenRow = std::make_shared<BoolDynProperty>(
        true, DynProperty::localizedInit("property.oe.askBid", "", std::nullopt,
                                         EPropertyGroupID::chartOrderEntry));
    forbiddenRow->viewInfo = ViewInfoData::chartBuyAskSellBid;
    addOrderEntry(*panel, {forbiddenRow});

    panel->showChartProperties();
    PropertiesViewController* window = openWindow(*panel);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->tabView()->count(), 3);
    EXPECT_EQ(window->tabGroup(0), EPropertyGroupID::agregationStyle);
    EXPECT_EQ(window->tabGroup(1), EPropertyGroupID::view);
    EXPECT_EQ(window->tabView()->currentIndex(), 0);
    EXPECT_EQ(window->tabView()->tabText(0),
              QString::fromStdString(localized("property.group.agregationStyle")));
    const DynPropertyList& trading = window->tabDictionary().at(EPropertyGroupID::chartOrderEntry);
    EXPECT_NE(std::find(trading.begin(), trading.end(), forbiddenRow), trading.end());
    window->close();

    struct Case {
        EPropertyGroupID asked;
        std::optional<EPropertyGroupID> shown;
    };
    for (const Case c : {Case{EPropertyGroupID::infoWindow, EPropertyGroupID::infoWindow},
                         Case{EPropertyGroupID::view, EPropertyGroupID::view},
                         Case{EPropertyGroupID::alert, EPropertyGroupID::agregationStyle},
                         Case{EPropertyGroupID::hidden, EPropertyGroupID::agregationStyle}}) {
        SCOPED_TRACE(static_cast<int>(c.asked));
        panel->showChartPropertiesGroup(c.asked);
        window = openWindow(*panel);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->tabGroup(window->tabView()->currentIndex()), c.shown);
        EXPECT_TRUE(window->isVisible());
        window->close();
    }

    KXBrandingSettings& branding = KXBrandingSettings::shared();
    const std::vector<ViewInfoData> before = branding.forbiddenViews;
    branding.forbiddenViews = {ViewInfoData::chartBuyAskSellBid};
    panel->showChartProperties();
    window = openWindow(*panel);
    ASSERT_NE(window, nullptr);
    const DynPropertyList& kept = window->tabDictionary().at(EPropertyGroupID::chartOrderEntry);
    EXPECT_EQ(std::find(kept.begin(), kept.end(), forbiddenRow), kept.end());
    EXPECT_FALSE(kept.empty());
    window->close();
    branding.forbiddenViews = before;
}

// Twenty stored values restored into the list (as the settings store does,
// inside the panel's bracket): the chart takes them at the end, with one
// refresh and at most one load.
TEST_F(ChartPanelSettingsTest, ARestoreOfTwentyValuesRefreshesOnce) {
    auto source = makePanel();
    DynPropertyList changed = source->getProperties();
    int flipped = 0;
    for (const auto& property : changed) {
        auto toggle = std::dynamic_pointer_cast<BoolDynProperty>(property);
        if (toggle && flipped < 20) {
            toggle->setValue(!toggle->value());
            ++flipped;
        }
    }
    ASSERT_EQ(flipped, 20);
    PropertyManager store;
    PropertyObject stored;
    ASSERT_TRUE(store.makePropertyObject(changed, stored));

    auto panel = makePanel();
    auto& chart = dynamic_cast<SettingsChart&>(*panel->chart);
    const DynPropertyList list = panel->getProperties();
    chart.loads = 0;
    chart.refreshes = 0;
    panel->propertiesWillLoad();
    store.applyPropertyObject(stored, list, false);
    EXPECT_EQ(chart.loads, 0);
    EXPECT_EQ(chart.refreshes, 0);
    panel->propertiesDidLoad();
    EXPECT_LE(chart.loads, 1);
    EXPECT_EQ(chart.refreshes, 1);
    // The values arrived.
    const DynPropertyList after = panel->getProperties();
    for (std::size_t at = 0; at < changed.size() && at < after.size(); ++at) {
        const auto want = std::dynamic_pointer_cast<BoolDynProperty>(changed[at]);
        const auto got = std::dynamic_pointer_cast<BoolDynProperty>(after[at]);
        if (want && got && want->key == got->key) {
            EXPECT_EQ(got->value(), want->value()) << *want->key;
        }
    }
}

// A picture of the window with the workspace's settings pages, on the
// aggregation tab and on the view tab.
TEST_F(ChartPanelSettingsTest, PictureOfTheSettingsWindow) {
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    {
        auto panel = makePanel();
        panel->showChartProperties();
        PropertiesViewController* window = openWindow(*panel);
        ASSERT_NE(window, nullptr);
        window->resize(560, 520);
        const std::filesystem::path folder = test::chartArtefactFolder();
        EXPECT_TRUE(
            window->grab().save(QString::fromStdString((folder / "chart-panel-settings.png").string())));
        window->selectTab(EPropertyGroupID::view);
        EXPECT_TRUE(
            window->grab().save(QString::fromStdString((folder / "chart-panel-settings-view.png").string())));
        window->close();
    }
    installPropertyTabPageMaker({});
}

// A text that is a display key shown as it stands ("property.xyz").
bool looksLikeKey(const QString& text) {
    static const QRegularExpression key(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+$"));
    return key.match(text.trimmed()).hasMatch();
}

bool hasText(const std::string& key) {
    const std::string none = "\x01";
    return LanguageSwitch::localizedString(key, none) != none;
}

// The rows' captions, their children's included: a caption that is its own
// key and has no text, or that looks like a key.
void collectRawKeys(const DynPropertyList& rows, const std::string& where, std::set<std::string>& raw) {
    for (const auto& row : rows) {
        if (!row) {
            continue;
        }
        const std::optional<std::string> label = row->label();
        if (label && (looksLikeKey(QString::fromStdString(*label)) ||
                      (row->key && *label == *row->key && !label->empty() && !hasText(*row->key)))) {
            raw.insert(where + ": " + *label);
        }
        if (const DynPropertyList* children = row->children()) {
            collectRawKeys(*children, where, raw);
        }
    }
}

// What the page's widgets show: captions, buttons, choices and the list.
void collectRawTexts(const QWidget& page, const std::string& where, std::set<std::string>& raw) {
    const auto check = [&](const QString& text) {
        if (looksLikeKey(text)) {
            raw.insert(where + ": " + text.toStdString());
        }
    };
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        check(label->text());
    }
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        check(button->text());
    }
    for (const QComboBox* box : page.findChildren<QComboBox*>()) {
        for (int at = 0; at < box->count(); ++at) {
            check(box->itemText(at));
        }
    }
    for (const QTableView* table : page.findChildren<QTableView*>()) {
        const QAbstractItemModel* model = table->model();
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                check(model->data(model->index(row, column)).toString());
            }
        }
    }
}

// Every tab of the window, each of its rows (those a selection in the list
// shows too) and every choice shows an English text, never its key.
TEST_F(ChartPanelSettingsTest, NoTabShowsARawKey) {
    installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
    {
        auto panel = makePanel();
        panel->showChartProperties();
        PropertiesViewController* window = openWindow(*panel);
        ASSERT_NE(window, nullptr);
        // Tall enough for the pictures to show whole pages.
        window->resize(580, 1100);
        std::set<std::string> raw;
        const std::filesystem::path folder = test::chartArtefactFolder();
        QTabWidget& tabs = *window->tabView();
        EXPECT_GE(tabs.count(), 5);
        for (int index = 0; index < tabs.count(); ++index) {
            tabs.setCurrentIndex(index);
            const std::string where = "tab " + std::to_string(index);
            if (looksLikeKey(tabs.tabText(index))) {
                raw.insert(where + " title: " + tabs.tabText(index).toStdString());
            }
            const std::optional<EPropertyGroupID> group = window->tabGroup(index);
            ASSERT_TRUE(group);
            collectRawKeys(window->tabDictionary().at(*group), where, raw);
            auto* page = dynamic_cast<PropertyTabViewController*>(tabs.widget(index));
            ASSERT_NE(page, nullptr);
            collectRawTexts(*page, where, raw);
            if (page->tableView && !page->leftColumn()->isHidden()) {
                for (const auto& row : DynPropertyList(page->tableView->dynProperties())) {
                    page->dynPropertyDidSelect(*page->tableView, row);
                    collectRawTexts(*page, where, raw);
                }
            }
            EXPECT_TRUE(window->grab().save(QString::fromStdString(
                (folder / ("chart-panel-settings-tab-" + std::to_string(index) + ".png")).string())));
        }
        std::string listed;
        for (const std::string& text : raw) {
            listed += "\n  " + text;
        }
        EXPECT_TRUE(raw.empty()) << "shown as keys:" << listed;
        window->close();
    }
    installPropertyTabPageMaker({});
}

} // namespace
} // namespace quantelo
