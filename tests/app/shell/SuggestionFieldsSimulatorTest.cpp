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

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/panel/ChartPanelViewController.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "instruments/SymbolInfo.h"
#include "lookup/HighLowSelectInstrumentView.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "lookup/suggest/IntellisenseTableCellView.h"
#include "lookup/suggest/SymbolIntellisenseTableCellView.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "market/timesales/TimeSalesTableViewController.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "messages/LogonMessage.h"
#include "platform/BundleResources.h"
#include "properties/editors/PopUpControl.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "stores/MarketOperationExecutor.h"
#include "trading/QuantityControl.h"
#include "trading/TifPickerView.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orderentry/SimpleOEController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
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
        // The editors of the forms' rows (quantity, order type, validity,
        // instrument, account), as the application's start installs them.
        installTradingPropertyEditors();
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
    IntellisensePanel* typed(IntellisenseView& field, const QString& text) {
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

    // Every panel kind registered with the root, once the transfer has
    // brought at least two accounts and two instruments.
    void registerEveryPanel(ApplicationRoot& root) {
        root.workspaces()->workspaces = {std::make_shared<Workspace>()};
        registerPanelKinds(root.registry());
        ASSERT_TRUE(pump([] {
            const auto cache = test::session().dataCache();
            const auto symbols = cache->symbolsDictionary.get();
            return symbols && symbols->allValues().size() >= 2 &&
                   cache->accountsByNameDictionary.get().size() >= 2 && cache->mainUsersAccount();
        }));
    }

    // Each panel kind the registry makes, opened as the menu opens it (the
    // order entry on the main account and an instrument, on its first
    // quote's prices), 900 by 600 and shown; freed after the visit.
    void
    forEachPanel(ApplicationRoot& root,
                 const std::function<void(const std::string&, std::unique_ptr<BaseViewController>&)>& visit) {
        for (const std::string_view name : PanelRegistry::panelRegistryNames()) {
            std::unique_ptr<BaseViewController> panel =
                makePanelController(root.registry(), std::string(name));
            if (panel == nullptr) {
                continue;
            }
            SCOPED_TRACE(std::string(name));
            panel->loadViewIfNeeded();
            auto* entry = dynamic_cast<OrderEntryViewController*>(panel.get());
            if (entry != nullptr) {
                entry->builder()->accountID = test::session().dataCache()->mainUsersAccount()->accountID;
                entry->builder()->symbolID = SymbolID(1, 1001);
                entry->rebuildProperties(false);
            }
            panel->resize(900, 600);
            panel->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
            QApplication::processEvents();
            // A form takes its prices from the first quote, which makes its
            // rows again: the visit starts on the settled form.
            auto* depth = dynamic_cast<MarketDepthTableViewController*>(panel.get());
            const std::shared_ptr<MarketOperationsBuilder> order =
                entry != nullptr                                 ? entry->builder()
                : depth != nullptr && depth->simpleOE != nullptr ? depth->simpleOE->builder()
                                                                 : nullptr;
            if (order) {
                ASSERT_TRUE(pump([&] {
                    return !order->needUpdatePriceToCurrentPrice && !order->needUpdatePrice2ToCurrentPrice;
                }));
            }
            QApplication::processEvents();
            visit(std::string(name), panel);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            panel->hide();
            panel.reset();
            QApplication::processEvents();
        }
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

// How a trader takes the suggestion the list marks.
enum class Commit { returnKey, tabKey, clickInList };

std::string commitName(Commit commit) {
    switch (commit) {
    case Commit::returnKey: return "Return";
    case Commit::tabKey: return "Tab";
    case Commit::clickInList: return "a click in the list";
    }
    return {};
}

class FieldCommitsOfEachPanelSimulatorTest : public SuggestionFieldsSimulatorTest,
                                             public ::testing::WithParamInterface<Commit> {};

// Every panel kind the terminal registers, each account and instrument
// field it shows: another account (instrument) typed and taken by Return,
// Tab or a click in the list. A form that makes its rows again for the new
// choice (the order entry's account) does so from inside the field's own
// commit: the field it replaces must outlive that commit
// (AddressSanitizer tells a freed field's use at once), and the new rows
// show the choice.
TEST_P(FieldCommitsOfEachPanelSimulatorTest, ATakenSuggestionLeavesThePanelWhole) {
    const Commit commit = GetParam();
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "field-commits-test"));
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    ASSERT_NO_FATAL_FAILURE(registerEveryPanel(root));
    const auto cache = test::session().dataCache();
    std::vector<std::string> accounts;
    for (const auto& [name, account] : cache->accountsByNameDictionary.get()) {
        accounts.push_back(name);
    }
    std::sort(accounts.begin(), accounts.end());
    std::vector<std::string> instruments;
    for (const auto& symbol : cache->symbolsDictionary.get()->allValues()) {
        if (symbol && !symbol->isOption() && !symbol->fullSymbolName().empty()) {
            instruments.push_back(symbol->fullSymbolName());
        }
    }
    std::sort(instruments.begin(), instruments.end());

    // The text another choice than the field's is typed with: an account's
    // whole name, an instrument's.
    const auto otherThan = [](const std::vector<std::string>& names, const QString& shown) {
        for (const std::string& name : names) {
            if (!shown.contains(QString::fromStdString(name))) {
                return name;
            }
        }
        return names.front();
    };
    const auto takeSuggestion = [&](IntellisenseView& field, IntellisensePanel& list) {
        switch (commit) {
        case Commit::returnKey: QTest::keyClick(field.textEdit, Qt::Key_Return); break;
        case Commit::tabKey: QTest::keyClick(field.textEdit, Qt::Key_Tab); break;
        case Commit::clickInList: {
            IntellisenseTableCellView* cell = list.cellAt(0);
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(cell->isVisible());
            QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
            break;
        }
        }
    };

    int fieldsTried = 0;
    forEachPanel(root, [&](const std::string& name, std::unique_ptr<BaseViewController>& panel) {
        SCOPED_TRACE(name + ", " + commitName(commit));
        // The fields as the panel shows them now, by kind and place: a
        // commit may make them anew.
        const auto shownFields = [&panel] {
            std::vector<IntellisenseView*> fields;
            for (IntellisenseView* field : panel->findChildren<IntellisenseView*>()) {
                // The high/low list's field takes no typing: it opens the
                // lookup window.
                const bool selector = dynamic_cast<SelectAccountView*>(field) != nullptr ||
                                      (dynamic_cast<SelectInstrumentView*>(field) != nullptr &&
                                       dynamic_cast<HighLowSelectInstrumentView*>(field) == nullptr);
                if (selector && field->isVisibleTo(panel.get()) && field->isEnabled() && field->width() > 0) {
                    fields.push_back(field);
                }
            }
            return fields;
        };
        const std::size_t count = shownFields().size();
        for (std::size_t index = 0; index < count; ++index) {
            const std::vector<IntellisenseView*> fields = shownFields();
            ASSERT_EQ(fields.size(), count) << "a commit changed the fields shown";
            QPointer<IntellisenseView> field = fields[index];
            const bool account = dynamic_cast<SelectAccountView*>(field.data()) != nullptr;
            // An instrument the field lists for the form's account.
            std::string choice = otherThan(account ? accounts : instruments, field->textEdit->text());
            SCOPED_TRACE((account ? "account field " : "instrument field ") + std::to_string(index) + ", " +
                         choice);
            IntellisensePanel* list = typed(*field, QString::fromStdString(choice));
            for (const std::string& other : instruments) {
                if (account || list != nullptr) {
                    break;
                }
                if (other != choice && !field->textEdit->text().contains(QString::fromStdString(other))) {
                    field->hideIntellisense();
                    choice = other;
                    list = typed(*field, QString::fromStdString(choice));
                }
            }
            ASSERT_NE(list, nullptr) << "the list shows " << choice;
            ASSERT_TRUE(list->isVisible());
            ++fieldsTried;
            takeSuggestion(*field, *list);
            QApplication::processEvents();
            if (account) {
                // The choice is the form's, in the field it shows now.
                const auto now = shownFields();
                ASSERT_EQ(now.size(), count);
                EXPECT_EQ(now[index]->textEdit->text().toStdString(), choice);
            }
        }
    });
    EXPECT_GE(fieldsTried, 4) << "the panels' fields were found";
}

INSTANTIATE_TEST_SUITE_P(EachCommit, FieldCommitsOfEachPanelSimulatorTest,
                         ::testing::Values(Commit::returnKey, Commit::tabKey, Commit::clickInList),
                         [](const ::testing::TestParamInfo<Commit>& info) {
                             switch (info.param) {
                             case Commit::returnKey: return std::string("Return");
                             case Commit::tabKey: return std::string("Tab");
                             case Commit::clickInList: return std::string("ClickInList");
                             }
                             return std::string();
                         });

// An order form's field and how a trader sets it: the quantity typed and
// committed by Return or Tab; the order type and the validity picked by a
// click in their open list or by the keys (the list opened, an arrow, Return).
enum class FormField { quantity, orderType, validity };
enum class Pick { returnKey, tabKey, clickInList, arrowsAndReturn };
// The order type row's key, its pop-up's name.
constexpr const char* kOrderTypeKey = "panel.newOrderEntry.typePanel";

struct FormFieldPick {
    FormField field;
    Pick pick;
};

std::string formFieldPickName(const FormFieldPick& pick) {
    const char* field = pick.field == FormField::quantity    ? "Quantity"
                        : pick.field == FormField::orderType ? "OrderType"
                                                             : "Validity";
    const char* road = pick.pick == Pick::returnKey     ? "Return"
                       : pick.pick == Pick::tabKey      ? "Tab"
                       : pick.pick == Pick::clickInList ? "ClickInList"
                                                        : "ArrowsAndReturn";
    return std::string(field) + "By" + road;
}

class FormFieldPicksOfEachPanelSimulatorTest : public SuggestionFieldsSimulatorTest,
                                               public ::testing::WithParamInterface<FormFieldPick> {};

// Every panel kind the terminal registers, each quantity, order type and
// validity field it shows, set as a trader sets it. A new order type (or
// validity) makes the form's rows again from inside the list's own handler:
// the control it replaces must outlive that handler (AddressSanitizer tells
// a freed control's use at once), and the new rows show the choice.
TEST_P(FormFieldPicksOfEachPanelSimulatorTest, ThePickLeavesTheFormWhole) {
    const FormFieldPick pick = GetParam();
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "form-field-picks-test"));
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    ASSERT_NO_FATAL_FAILURE(registerEveryPanel(root));

    // The fields of the kind the panel shows now, in place order: a pick may
    // make them anew. The order type is the form's type pop-up, not another
    // list (a leverage, a scanner's algorithm).
    const auto shownFields = [&pick](BaseViewController& panel) {
        std::vector<QWidget*> fields;
        const auto shown = [&panel](QWidget* field) {
            return field->isVisibleTo(&panel) && field->isEnabled() && field->width() > 0;
        };
        switch (pick.field) {
        case FormField::quantity:
            for (QuantityControl* field : panel.findChildren<QuantityControl*>()) {
                if (shown(field) && field->leftRightButtonTextEdit->textEdit->isEnabled()) {
                    fields.push_back(field);
                }
            }
            break;
        case FormField::orderType:
            // The pop-up has no meta-object of its own: each widget is asked.
            for (QWidget* widget : panel.findChildren<QWidget*>()) {
                auto* field = dynamic_cast<PopUpControl*>(widget);
                if (field != nullptr && shown(field) && field->popUpButton &&
                    field->popUpButton->objectName() == QLatin1String(kOrderTypeKey)) {
                    fields.push_back(field);
                }
            }
            break;
        case FormField::validity:
            for (TifPickerView* field : panel.findChildren<TifPickerView*>()) {
                if (shown(field)) {
                    fields.push_back(field);
                }
            }
            break;
        }
        return fields;
    };
    // What the field shows: the quantity's text, the list's title.
    const auto shownValue = [](QWidget* field) {
        if (auto* quantity = dynamic_cast<QuantityControl*>(field)) {
            // As a number: the field shows the step's decimals.
            return QString::number(quantity->leftRightButtonTextEdit->textEdit->text().toDouble());
        }
        if (auto* type = dynamic_cast<PopUpControl*>(field)) {
            return type->popUpButton->currentText();
        }
        return static_cast<TifPickerView*>(field)->popUp->currentText();
    };
    const auto listOf = [](QWidget* field) -> QComboBox* {
        if (auto* type = dynamic_cast<PopUpControl*>(field)) {
            return type->popUpButton.data();
        }
        return static_cast<TifPickerView*>(field)->popUp;
    };

    int fieldsTried = 0;
    forEachPanel(root, [&](const std::string& name, std::unique_ptr<BaseViewController>& panel) {
        SCOPED_TRACE(name + ", " + formFieldPickName(pick));
        const std::size_t count = shownFields(*panel).size();
        for (std::size_t index = 0; index < count; ++index) {
            const std::vector<QWidget*> fields = shownFields(*panel);
            ASSERT_EQ(fields.size(), count) << "a pick changed the fields shown";
            QWidget* field = fields[index];
            SCOPED_TRACE("field " + std::to_string(index) + ", showing " + shownValue(field).toStdString());
            panel->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
            QString chosen;
            if (pick.field == FormField::quantity) {
                ScrollabelTextEdit* edit =
                    static_cast<QuantityControl*>(field)->leftRightButtonTextEdit->textEdit;
                // One more than the form's quantity, within every demo limit.
                chosen = shownValue(field) == QLatin1String("2") ? QStringLiteral("3") : QStringLiteral("2");
                QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
                ASSERT_TRUE(pump([&] { return edit->hasFocus(); })) << "the quantity takes the keys";
                edit->selectAll();
                QTest::keyClicks(edit, chosen);
                QTest::keyClick(edit, pick.pick == Pick::tabKey ? Qt::Key_Tab : Qt::Key_Return);
            } else {
                QComboBox* list = listOf(field);
                ASSERT_GE(list->count(), 2) << "the list offers another choice";
                ASSERT_TRUE(list->isVisible() && list->isEnabled());
                const int current = list->currentIndex();
                if (pick.pick == Pick::clickInList) {
                    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->rect().center());
                } else {
                    list->setFocus(Qt::TabFocusReason);
                    ASSERT_TRUE(pump([&] { return list->hasFocus(); }));
                    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
                }
                QAbstractItemView* view = list->view();
                ASSERT_TRUE(pump([&] { return view->isVisible(); })) << "the list opens";
                // Another choice than the field's, the next shown one.
                int target = -1;
                for (int step = 1; step < list->count() && target < 0; ++step) {
                    const int row = (current + step) % list->count();
                    auto* rows = qobject_cast<QListView*>(view);
                    if (rows == nullptr || !rows->isRowHidden(row)) {
                        target = row;
                    }
                }
                ASSERT_GE(target, 0);
                chosen = list->itemText(target);
                if (pick.pick == Pick::clickInList) {
                    const QRect place = view->visualRect(list->model()->index(target, 0));
                    ASSERT_TRUE(view->viewport()->rect().contains(place.center())) << "the choice is in view";
                    // The list takes no release as soon as it opens (the
                    // opening press's own): the click goes again until the
                    // list has taken it and closed.
                    ASSERT_TRUE(pump([&] {
                        if (view->isVisible()) {
                            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                              place.center());
                        }
                        return !view->isVisible();
                    })) << "the click picks";
                } else {
                    // Down (or up, past the last) until the choice is marked.
                    const Qt::Key arrow = target > current ? Qt::Key_Down : Qt::Key_Up;
                    for (int moves = 0; moves < list->count() && view->currentIndex().row() != target;
                         ++moves) {
                        QTest::keyClick(view, arrow);
                    }
                    ASSERT_EQ(view->currentIndex().row(), target);
                    // The press picks and may make the form anew, the list
                    // with it: the release goes where the keys are then.
                    const QPointer<QWidget> pressed(view);
                    QTest::keyPress(view, Qt::Key_Return);
                    QWidget* keys = QApplication::focusWidget();
                    QTest::keyRelease(pressed           ? pressed.data()
                                      : keys != nullptr ? keys
                                                        : panel.get(),
                                      Qt::Key_Return);
                }
            }
            ++fieldsTried;
            // The form's rows there again, the field showing the choice.
            std::vector<QWidget*> now;
            EXPECT_TRUE(pump([&] {
                now = shownFields(*panel);
                return now.size() > index && shownValue(now[index]) == chosen;
            })) << "the field shows "
                << chosen.toStdString() << ", not "
                << (now.size() > index ? shownValue(now[index]).toStdString() : std::string("(gone)"));
            ASSERT_EQ(now.size(), count) << "the form's rows are there";
            EXPECT_FALSE(panel->findChildren<QuantityControl*>().isEmpty()) << "the form shows its quantity";
        }
    });
    EXPECT_GE(fieldsTried, 2) << "the panels' fields were found";
}

INSTANTIATE_TEST_SUITE_P(EachPick, FormFieldPicksOfEachPanelSimulatorTest,
                         ::testing::Values(FormFieldPick{FormField::quantity, Pick::returnKey},
                                           FormFieldPick{FormField::quantity, Pick::tabKey},
                                           FormFieldPick{FormField::orderType, Pick::clickInList},
                                           FormFieldPick{FormField::orderType, Pick::arrowsAndReturn},
                                           FormFieldPick{FormField::validity, Pick::clickInList},
                                           FormFieldPick{FormField::validity, Pick::arrowsAndReturn}),
                         [](const ::testing::TestParamInfo<FormFieldPick>& info) {
                             return formFieldPickName(info.param);
                         });

} // namespace
} // namespace quantelo
