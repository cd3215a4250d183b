// End to end over the demo platform: the instrument field of each panel a
// trader picks instruments in (SuperDOM, Market Depth, chart, order entry,
// Time & Sales, aggressor balance, message log, and the watchlist's entry for
// a new row, opened by Return), at the panel's width as it opens and at its
// narrowest, typed into key by key until every demo instrument's name has
// shown: the suggestion list shows every visible name whole, its flag within
// the list.
#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "chart/panel/ChartPanelViewController.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "instruments/SymbolInfo.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "lookup/suggest/SymbolIntellisenseTableCellView.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "market/timesales/TimeSalesTableViewController.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "messages/LogonMessage.h"
#include "platform/BundleResources.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "stores/MarketOperationExecutor.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class SuggestionFieldsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        SimulatorFixture::SetUp();
        // The data folder, as the application's start makes it: the panels save their settings there.
        std::filesystem::create_directories(sandbox_.data());
        // The editors of the instrument and account rows, as the application's start installs them.
        installLookupPropertyEditors();
        startSimulator(test::scenario("demo.json"));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    bool pump(const std::function<bool()>& condition) {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    // The field's list after the text is typed into it key by key, or null.
    IntellisensePanel* typed(SelectInstrumentView& field, const QString& text) {
        field.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(field.window()));
        field.textEdit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(field.isInFocuse) << "the field has the keys";
        // What the field shows is selected on focus, and the typing replaces it.
        field.textEdit->selectAll();
        QTest::keyClicks(field.textEdit, text);
        IntellisensePanel* shown = nullptr;
        pump([&] {
            shown = field.intellisencePanel.get();
            return shown != nullptr && shown->isVisible() && !shown->objectArray.empty();
        });
        return shown != nullptr && shown->isVisible() ? shown : nullptr;
    }

    // Every visible row of the list shows its name whole, its flag within
    // the list; answers how many rows were read.
    static int expectNamesWhole(IntellisensePanel& list, const std::string& where,
                                std::set<std::string>& seen) {
        QApplication::processEvents();
        int read = 0;
        for (int row = 0; row < static_cast<int>(list.objectArray.size()); ++row) {
            auto* cell = dynamic_cast<SymbolIntellisenseTableCellView*>(list.cellAt(row));
            if (cell == nullptr || !cell->isVisible()) {
                continue;
            }
            ++read;
            QFont bold = cell->labelName->font();
            bold.setBold(true);
            const QString name = list.objectArray[static_cast<std::size_t>(row)]->string();
            seen.insert(name.toStdString());
            EXPECT_GE(cell->labelName->width(), QFontMetrics(bold).horizontalAdvance(name))
                << where << ": " << name.toStdString() << " cut in a list " << list.width() << " wide";
            EXPECT_LE(cell->mapTo(&list, cell->flagImg->geometry().topRight()).x(), list.width())
                << where << ": " << name.toStdString() << "'s flag past the list";
        }
        return read;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    test::ShellSandbox sandbox_;
};

// A panel a trader picks instruments in; the watchlist's field for a new row
// opens over the panel at Return, the others' fields are in the panel.
struct FieldPanel {
    const char* registry;
    const char* what;
    bool opensAtReturn = false;
    int openedWidth = 640;
    // The message log's field is fixed 150 wide in its toolbar, which hands
    // it to the overflow popover when narrower: read at its opened width.
    bool narrowestToo = true;
};

class SuggestionFieldsOfEachPanelSimulatorTest : public SuggestionFieldsSimulatorTest,
                                                 public ::testing::WithParamInterface<FieldPanel> {};

TEST_P(SuggestionFieldsOfEachPanelSimulatorTest, ItsInstrumentFieldShowsEachDemoNameWhole) {
    const FieldPanel& kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "suggestion-fields-test"));
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());

    // Every instrument name of the demo, once, as the transfer gave them.
    ASSERT_TRUE(pump([] {
        const auto symbols = test::session().dataCache()->symbolsDictionary.get();
        return symbols && symbols->allValues().size() >= 5;
    }));
    // An option shows under its underlier's row, not by its own name: it is
    // typed whole, and what its list shows is read.
    std::set<std::string> names;
    std::set<std::string> options;
    for (const auto& symbol : test::session().dataCache()->symbolsDictionary.get()->allValues()) {
        if (symbol && !symbol->fullSymbolName().empty()) {
            (symbol->isOption() ? options : names).insert(symbol->fullSymbolName());
        }
    }
    ASSERT_GE(names.size(), 5u);

    const auto readField = [&](SelectInstrumentView& field, const std::string& where) {
        // The names' first three letters, then each name a list did not show whole.
        std::set<std::string> typedTexts;
        for (const std::string& name : names) {
            typedTexts.insert(name.substr(0, 3));
        }
        std::set<std::string> seen;
        const auto typeAndRead = [&](const std::string& text) {
            IntellisensePanel* list = typed(field, QString::fromStdString(text));
            EXPECT_NE(list, nullptr) << where << ": no list for " << text;
            if (list != nullptr) {
                expectNamesWhole(*list, where, seen);
            }
            field.hideIntellisense();
        };
        for (const std::string& text : typedTexts) {
            typeAndRead(text);
        }
        for (const std::string& option : options) {
            typeAndRead(option);
        }
        for (const std::string& name : names) {
            if (!seen.contains(name)) {
                typeAndRead(name);
            }
        }
        for (const std::string& name : names) {
            EXPECT_TRUE(seen.contains(name)) << where << ": " << name << " never shown";
        }
    };

    std::unique_ptr<BaseViewController> panel = makePanelController(root.registry(), kind.registry);
    ASSERT_NE(panel, nullptr) << kind.what;
    panel->loadViewIfNeeded();
    if (auto* entry = dynamic_cast<OrderEntryViewController*>(panel.get())) {
        // As the menu opens it: on the main account and an instrument.
        entry->builder()->accountID = test::session().dataCache()->mainUsersAccount()->accountID;
        entry->builder()->symbolID = SymbolID(1, 1001);
        entry->rebuildProperties(false);
    }
    panel->resize(kind.openedWidth, 480);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get())) << kind.what;
    if (auto* entry = dynamic_cast<OrderEntryViewController*>(panel.get())) {
        // The form takes its prices from the first quote, which rebuilds its
        // rows: the typing starts on the settled form.
        ASSERT_TRUE(pump([&] {
            return !entry->builder()->needUpdatePriceToCurrentPrice &&
                   !entry->builder()->needUpdatePrice2ToCurrentPrice;
        }));
    }
    const int opened = panel->width();
    const int narrowest = std::max(panel->minimumSizeHint().width(), panel->minimumWidth());
    std::vector<int> widths{opened};
    if (kind.narrowestToo) {
        widths.push_back(narrowest);
    }
    for (const int width : widths) {
        panel->resize(width, panel->height());
        QApplication::processEvents();
        std::vector<SelectInstrumentView*> fields;
        if (kind.opensAtReturn) {
            auto* watchList = dynamic_cast<WatchListTableViewController*>(panel.get());
            ASSERT_NE(watchList, nullptr);
            panel->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
            QTest::keyClick(panel->windowHandle(), Qt::Key_Return);
            ASSERT_TRUE(pump([&] { return watchList->symbolEntry && watchList->symbolEntry->isVisible(); }))
                << "Return opens the " << kind.what << "'s field, " << panel->width() << " wide";
            fields.push_back(watchList->symbolEntry);
        } else {
            pump([&] {
                fields.clear();
                for (SelectInstrumentView* field : panel->findChildren<SelectInstrumentView*>()) {
                    if (field->isVisibleTo(panel.get()) && field->width() > 0) {
                        fields.push_back(field);
                    }
                }
                return !fields.empty();
            });
            ASSERT_FALSE(fields.empty()) << kind.what << " shows an instrument field";
        }
        for (SelectInstrumentView* field : fields) {
            readField(*field, std::string(kind.what) + " " + std::to_string(panel->width()) +
                                  " wide, field " + std::to_string(field->width()));
            if (kind.opensAtReturn) {
                field->window()->close();
            }
        }
    }
    panel->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SuggestionFieldsOfEachPanelSimulatorTest,
    ::testing::Values(FieldPanel{SuperDOMViewController::registryName, "SuperDOM"},
                      FieldPanel{MarketDepthTableViewController::registryName, "Market Depth"},
                      FieldPanel{ChartPanelViewController::kRegistryName, "chart"},
                      FieldPanel{OrderEntryViewController::registryName, "order entry"},
                      FieldPanel{WatchListTableViewController::kRegistryName, "watchlist", true},
                      FieldPanel{TimeSalesTableViewController::kRegistryName, "Time & Sales"},
                      FieldPanel{AggressorBalanceViewController::kRegistryName, "aggressor balance"},
                      FieldPanel{FullLoggingTableViewController::kRegistryName, "message log", false, 1800,
                                 false}),
    [](const ::testing::TestParamInfo<FieldPanel>& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += c;
            }
        }
        return name;
    });

} // namespace
} // namespace quantelo
