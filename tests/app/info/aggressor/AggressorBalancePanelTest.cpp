// The aggressor balance panel over a fake session: the loads it asks for,
// the states it shows, the live trades it counts and redraws, its settings
// and what it saves.

#include "AggressorPanelFixture.h"

#include "controls/views/EmptyContentView.h"
#include "info/aggressor/AggressorChartViewController.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorDiagramsViewController.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "instruments/Quote.h"
#include "market/superdom/AggressorRowItem.h"
#include "messages/QuoteMessages.h"
#include "platform/AppFolders.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/TestPaths.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "workspace/containers/AccordeonItemViewController.h"
#include "workspace/containers/AccordionViewController.h"
#include "workspace/panel/ToolBarView.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace quantelo {
namespace {

using test::AggressorPanelFixture;

struct AggressorBalancePanelTest : AggressorPanelFixture {
    static std::shared_ptr<BoolDynProperty> property(AggressorBalanceViewController& panel,
                                                     const std::string& key) {
        for (const auto& made : panel.getProperties()) {
            if (made->key && *made->key == key) {
                return std::dynamic_pointer_cast<BoolDynProperty>(made);
            }
        }
        return nullptr;
    }
    std::size_t rows(const AggressorBalanceViewController& panel) const {
        return panel.aggressorDataViewController()->adapter()->arrayRowItems.size();
    }
    int level3Subscriptions() const {
        return static_cast<int>(
            std::count_if(quotes->calls.begin(), quotes->calls.end(), [](const auto& call) {
                return call.subscribe && call.kind == KXSubscriptionType::quoteLevel3;
            }));
    }
};

TEST_F(AggressorBalancePanelTest, ANewPanelShowsNoDataOverItsThreeSections) {
    const auto panel = makePanel();
    ASSERT_NE(panel->instrumentView, nullptr);
    EXPECT_EQ(panel->instrumentView->width(), 120);
    EXPECT_EQ(panel->datePeriodControl->width(), 120);
    const std::vector<QWidget*>& views = panel->toolBar()->allViews;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], panel->instrumentView.data());
    EXPECT_EQ(views[1], panel->datePeriodControl);
    const auto& items = panel->accordionViewController()->accordionItems;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->weight.value_or(0), 50);
    EXPECT_EQ(items[1]->weight.value_or(0), 25);
    EXPECT_EQ(items[2]->weight.value_or(0), 25);
    EXPECT_EQ(panel->emptyContentView()->emptyLabel()->text().toStdString(),
              localized("chart.noAvailableData"));
    EXPECT_TRUE(panel->containerView()->isHidden());
    EXPECT_TRUE(requests.empty());
}

TEST_F(AggressorBalancePanelTest, AnInstrumentAsksForItsTradeTicks) {
    const auto panel = makePanel();
    panel->selectSymbol(symbol);
    ASSERT_EQ(requests.size(), 1u);
    const ReloadHistoryParams& asked = requests.front();
    EXPECT_EQ(asked.accountId, 42);
    EXPECT_EQ(asked.symbolID, symbol->symbolID());
    ASSERT_TRUE(asked.timeFrameInfo);
    EXPECT_EQ(asked.timeFrameInfo->period, 0);
    EXPECT_EQ(asked.timeFrameInfo->historyType, QuoteBarType::trade);
    EXPECT_EQ(asked.toTime, panel->toDate.toMSecsSinceEpoch() + 86'400'000);
    EXPECT_EQ(asked.fromTime, panel->fromDate.toMSecsSinceEpoch());
    EXPECT_EQ(panel->calculation()->lastRequestID.load(), asked.requestID);
    EXPECT_EQ(panel->emptyContentView()->emptyLabel()->text().toStdString(), localized("chart.loadingData"));
    EXPECT_TRUE(panel->emptyContentView()->isLoading());
    // The panel name and the chart's title: no trading session, today and no session text.
    EXPECT_EQ(panel->name().toStdString(),
              localized("panel.aggressorBalance.name") + " " + symbol->fullSymbolName());
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(panel->chartItem()->name.toStdString(),
              localized("panel.aggressorBalance.accordeonItem.evolutionInTime") + " (" + today.toStdString() +
                  ") ");
    // The same instrument again changes nothing.
    panel->selectSymbol(symbol);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(AggressorBalancePanelTest, NoAccountNoRequestARefusedLoadNoData) {
    {
        cache->setMainUsersAccount(nullptr);
        const auto panel = makePanel();
        panel->selectSymbol(symbol);
        EXPECT_TRUE(requests.empty());
    }
    auto account = std::make_shared<Account>();
    cache->setMainUsersAccount(account);
    refuseLoads = true;
    const auto panel = makePanel();
    panel->selectSymbol(symbol);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(panel->emptyContentView()->isLoading());
    EXPECT_EQ(panel->emptyContentView()->emptyLabel()->text().toStdString(),
              localized("chart.noAvailableData"));
}

TEST_F(AggressorBalancePanelTest, AResultFillsTheTableAndSubscribesTheTrades) {
    const auto panel = makePanel();
    panel->selectSymbol(symbol);
    const ReloadHistoryParams first = requests.back();
    panel->dateRangeChanged(panel->fromDate, panel->toDate);
    ASSERT_EQ(requests.size(), 2u);
    // The older answer is dropped, yet the panel still follows the trades.
    answer(first, {trade(1, 2, 10, 1)});
    EXPECT_EQ(rows(*panel), 0u);
    EXPECT_EQ(level3Subscriptions(), 1);
    answer(requests.back(), {trade(1, 2, 10, 1), trade(3, 1, 10, 2)});
    EXPECT_EQ(rows(*panel), 3u);
    EXPECT_FALSE(panel->containerView()->isHidden());
    EXPECT_TRUE(panel->emptyContentView()->isHidden());
    EXPECT_EQ(level3Subscriptions(), 1);
}

TEST_F(AggressorBalancePanelTest, ABurstOfLiveTradesIsOneRefreshWithinTwoSeconds) {
    const auto panel = makePanel();
    panel->show();
    panel->selectSymbol(symbol);
    answer(requests.back(), {trade(1, 2, 10, 1)});
    const std::shared_ptr<IQuoteListener> listener = quotes->listener.lock();
    ASSERT_TRUE(listener);
    auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
    const QuoteSnapshot snapshot = quote;
    Level3QuoteMessage print;
    print.buyerID = 3;
    print.sellerID = 2;
    print.price = 10;
    print.size = 1;
    print.side = TradeOperation::buy;
    // Another instrument's late print is not counted.
    auto other = test::SymbolBuilder().id(SymbolID(1, 9)).shared();
    const QuoteSnapshot otherQuote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(other));
    QElapsedTimer clock;
    clock.start();
    std::thread([&] {
        for (int index = 0; index < 1000; ++index) {
            listener->newTrade(snapshot, print);
        }
        listener->newTrade(otherQuote, print);
    }).join();
    const auto bought = [&] {
        RecursiveMutexLock lock(panel->calculation()->lockObject);
        const auto found = panel->calculation()->aggressorObjects.find(3);
        return found == panel->calculation()->aggressorObjects.end() ? 0.0 : found->second->buyerQty;
    };
    ASSERT_TRUE(waitFor([&] { return rows(*panel) == 3u; }, 3000));
    EXPECT_LT(clock.elapsed(), test::patience(std::chrono::milliseconds(2500)).count());
    EXPECT_DOUBLE_EQ(bought(), 1000);
    EXPECT_FALSE(panel->calculation()->needUpdate.load());

    // Hidden: no redraw, the trades still counted.
    panel->hide();
    std::thread([&] { listener->newTrade(snapshot, print); }).join();
    EXPECT_TRUE(waitFor([&] { return bought() == 1001; }, 2000));
    EXPECT_FALSE(panel->refreshTimer()->isActive());
    EXPECT_TRUE(panel->calculation()->needUpdate.load());
}

TEST_F(AggressorBalancePanelTest, TotalsInTheSettingsMoveTheMenuCheck) {
    const auto panel = makePanel();
    const auto totals = property(*panel, "property.ShowTotals");
    ASSERT_TRUE(totals);
    totals->setValue(true);
    EXPECT_TRUE(panel->totalItem()->isChecked());
    EXPECT_TRUE(panel->aggressorDataViewController()->table()->showTotal());
    panel->totalItem()->trigger();
    EXPECT_FALSE(panel->totalItem()->isChecked());
    EXPECT_FALSE(panel->aggressorDataViewController()->table()->showTotal());
}

TEST_F(AggressorBalancePanelTest, OnlyAChangedTradeTypeReloads) {
    const auto panel = makePanel();
    panel->selectSymbol(symbol);
    ASSERT_EQ(requests.size(), 1u);
    property(*panel, "panel.aggressorBalance.property.auction")->setValue(true);
    panel->propertiesDidChange();
    EXPECT_EQ(requests.size(), 1u);
    property(*panel, "panel.aggressorBalance.property.auction")->setValue(false);
    panel->propertiesDidChange();
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_FALSE(panel->tradeTypePropertiesWasChanged);
    RecursiveMutexLock lock(panel->calculation()->lockObject);
    EXPECT_FALSE(panel->calculation()->allowAuction);
}

TEST_F(AggressorBalancePanelTest, ARestoredPanelKeepsItsTicksPeriodAndWeights) {
    nlohmann::ordered_json saved;
    {
        const auto panel = makePanel();
        panel->calculation()->updateSelectedBroker(true, "BRV");
        panel->datePeriodControl->periodType = DatePeriodControl::PeriodType::range;
        panel->encode(saved);
    }
    EXPECT_EQ(saved["selectedObjects"], nlohmann::ordered_json::array({"BRV"}));
    const nlohmann::json reread = nlohmann::json::parse(saved.dump());
    const auto panel = makePanel(&reread);
    {
        RecursiveMutexLock lock(panel->calculation()->lockObject);
        EXPECT_EQ(panel->calculation()->selectedObjects, (std::set<std::string>{"BRV"}));
    }
    EXPECT_EQ(panel->datePeriodControl->periodType, DatePeriodControl::PeriodType::range);
    nlohmann::ordered_json again;
    panel->encode(again);
    EXPECT_EQ(again[AccordionViewController::key], saved[AccordionViewController::key]);
    // A load makes the checked broker first, checked.
    panel->selectSymbol(symbol);
    answer(requests.back(), {});
    ASSERT_EQ(rows(*panel), 1u);
    EXPECT_EQ(panel->aggressorDiagramsViewController()->buyerViews.size(), 1u);
}

TEST_F(AggressorBalancePanelTest, AReconnectReloads) {
    const auto panel = makePanel();
    panel->selectSymbol(symbol);
    ASSERT_EQ(requests.size(), 1u);
    panel->updateAfterReconnect();
    settle();
    EXPECT_EQ(requests.size(), 2u);
}

// Pictures, light and dark: loading, no data, each segment of the data
// table with two brokers checked, the diagrams and the whole panel (left in
// the "aggressor" artefacts).
TEST_F(AggressorBalancePanelTest, TheTablesColoursFiledUnderOneThemeRestoreUnderTheOther) {
    const std::filesystem::path data = test::makeTempDir("aggressor-colours");
    const ScopedDataFolder folder(data.string());
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
    PropertyManager manager;
    // The data table's colours are offered after the panel's own settings.
    {
        const auto first = makePanel();
        std::vector<std::string> keys;
        for (const auto& made : first->getProperties()) {
            keys.push_back(made->key.value_or(""));
        }
        for (const char* key :
             {"property.rowColors", "property.columnsHeaderColors", "property.backgroundColors"}) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        }
        // First use: the present colours become the class's defaults.
        manager.restoreProperties(*first, nullptr);
    }
    // Restored under the other theme, the defaults show that theme's colours.
    installColorThemeReader([] { return ColorTheme::dark; });
    ColorManager::applyTheme(ColorTheme::dark);
    const auto second = makePanel();
    manager.restoreProperties(*second, nullptr);
    const QuickTable& table = *second->aggressorDataViewController()->table();
    const Colors& palette = Colors::shared();
    struct Shown {
        const char* name;
        const KXColor& colour;
        ColorEntry entry;
    };
    for (const Shown& shown : {Shown{"background", table.backgroundColor, ColorEntry::lightBackgroundColor},
                               Shown{"rows", table.rowBackgroundColor, ColorEntry::tableCellBackgroundColor},
                               Shown{"row text", table.rowTextColor, ColorEntry::columnTextColor},
                               Shown{"header", table.headerBackgroundColor, ColorEntry::tableHeaderColor},
                               Shown{"header text", table.headerTextColor, ColorEntry::textFieldTextColor}}) {
        EXPECT_TRUE(shown.colour.currentColor().isValid()) << shown.name;
        EXPECT_EQ(shown.colour.currentColor(), palette.color(shown.entry)) << shown.name;
    }
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
    std::filesystem::remove_all(data);
}

TEST_F(AggressorBalancePanelTest, PicturesInBothThemes) {
    const auto folder = test::artefactFolder("aggressor");
    const auto save = [&](QWidget& view, const std::string& name) {
        waitFor([] { return false; }, 150);
        EXPECT_TRUE(view.grab().save(QString::fromStdString((folder / name).string())));
    };
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        requests.clear();
        const auto panel = makePanel();
        panel->show();
        save(*panel, "aggressor-nodata" + suffix);
        panel->selectSymbol(symbol);
        save(*panel, "aggressor-loading" + suffix);
        answer(requests.back(), {trade(1, 2, 6010, 3), trade(2, 3, 6010.25, 1), trade(3, 1, 6009.75, 2),
                                 trade(1, 3, 6010.5, 4), trade(40, 2, 6010, 1)});
        AggressorDataViewController& data = *panel->aggressorDataViewController();
        for (const auto& row : data.adapter()->arrayRowItems) {
            auto* shown = dynamic_cast<AggressorRowItem*>(row.get());
            if (shown->aggressor()->brokerID == 1 || shown->aggressor()->brokerID == 3) {
                shown->isChecked = true;
                data.checkBoxClicked(*shown);
            }
        }
        const char* segments[] = {"buyers", "sellers", "balance", "total"};
        for (int index = 0; index < 4; ++index) {
            data.qlSegmentedControl()->selectedIndex = index;
            data.segmentChanged();
            save(data, std::string("aggressor-") + segments[index] + suffix);
        }
        EXPECT_EQ(panel->aggressorDiagramsViewController()->buyerViews.size(), 2u);
        save(*panel->aggressorDiagramsViewController(), "aggressor-diagrams" + suffix);
        save(*panel, "aggressor-panel" + suffix);
    }
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
