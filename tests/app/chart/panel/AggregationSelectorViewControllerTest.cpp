// The editor of the shared aggregations: adding, removing and reordering
// the list, Apply handing the selected one to the chart panel, and closing
// handing the edited list on.
#include "../ChartTestApplication.h"

#include "cache/DataCache.h"
#include "chart/panel/AggregationSelectorViewController.h"
#include "chart/panel/ChartAggregationsManager.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/view/Chart.h"
#include "controls/buttons/Alert.h"
#include "controls/inputs/SettablePopupButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "support/ManualMainQueue.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// The editor's page is the workspace's settings page, as in the application.
class AggregationSelectorViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        installPropertyTabPageMaker(makeWorkspacePropertyTabPage);
        context_.notifications = std::make_shared<NotificationCenter>();
        context_.properties = std::make_shared<PropertyManager>();
        context_.lookups = SessionLookups([] { return std::shared_ptr<DataCache>(); });
    }
    void TearDown() override { installPropertyTabPageMaker({}); }

    static ChartAggregationList twoAggregations() {
        return {ChartAggregation::make(ChartAggregationType::tick, 1, 0),
                ChartAggregation::make(ChartAggregationType::time, 1, 1)};
    }

    static void selectRow(AggregationSelectorViewController& window, int row) {
        QTableView* view = window.table()->tableView();
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    static std::vector<int> selectedRows(AggregationSelectorViewController& window) {
        std::vector<int> rows;
        for (const QModelIndex& index : window.table()->tableView()->selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
        return rows;
    }

    static std::vector<std::pair<ChartAggregationType, std::int64_t>>
    shape(const ChartAggregationList& list) {
        std::vector<std::pair<ChartAggregationType, std::int64_t>> out;
        for (const auto& aggregation : list) {
            out.emplace_back(aggregation->type(), aggregation->value());
        }
        return out;
    }

    test::ScopedManualMainQueue main_;
    PanelContext context_;
};

// Add appends five minutes and selects it; remove takes the selected row
// and selects the one before; a reorder with a stranger in it changes
// nothing; the table always lists the collection.
TEST_F(AggregationSelectorViewControllerTest, TheTableEditsTheList) {
    auto collection = std::make_shared<ChartAggregationsCollection>();
    collection->aggregationsList = twoAggregations();
    AggregationSelectorViewController window(context_.properties, collection);
    ASSERT_NE(window.table(), nullptr);
    EXPECT_FALSE(window.tabView()->tabBar()->isVisibleTo(&window));
    EXPECT_EQ(window.setAsDefaultButton()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(window.table()->dynProperties().size(), 2u);

    window.addButtonDidClicked(*window.table());
    using T = ChartAggregationType;
    EXPECT_EQ(shape(collection->aggregationsList),
              (std::vector<std::pair<T, std::int64_t>>{{T::tick, 1}, {T::time, 1}, {T::time, 5}}));
    EXPECT_EQ(collection->aggregationsList.back()->period(), 1);
    EXPECT_EQ(window.tableViewSelection, 2);
    ASSERT_NE(window.table(), nullptr);
    EXPECT_EQ(window.table()->dynProperties().size(), 3u);
    EXPECT_EQ(selectedRows(window), std::vector<int>{2}) << "the new row is selected";

    selectRow(window, 0);
    window.removeButtonDidClicked(*window.table());
    EXPECT_EQ(shape(collection->aggregationsList),
              (std::vector<std::pair<T, std::int64_t>>{{T::time, 1}, {T::time, 5}}));
    EXPECT_EQ(window.tableViewSelection, 0);
    selectRow(window, 1);
    window.removeButtonDidClicked(*window.table());
    EXPECT_EQ(shape(collection->aggregationsList), (std::vector<std::pair<T, std::int64_t>>{{T::time, 1}}));
    EXPECT_EQ(window.tableViewSelection, 0);
    EXPECT_EQ(selectedRows(window), std::vector<int>{0});

    collection->aggregationsList = twoAggregations();
    window.reloadTabs();
    const ChartAggregationList before = collection->aggregationsList;
    auto stranger = std::make_shared<BoolDynProperty>(true, DynProperty::Init{});
    window.dynPropertiesDidReorder(*window.table(), {before[1], stranger, before[0]});
    EXPECT_EQ(collection->aggregationsList, before);
    window.dynPropertiesDidReorder(*window.table(), {before[1], before[0]});
    EXPECT_EQ(collection->aggregationsList, (ChartAggregationList{before[1], before[0]}));
}

// The selected row names its aggregation as the page's editors change it:
// the table is told at each edit (the value stepped twice, the kind chosen),
// not only at the next reload.
TEST_F(AggregationSelectorViewControllerTest, TheSelectedRowFollowsEveryEditOfItsAggregation) {
    auto fiveMinutes = ChartAggregation::make(ChartAggregationType::time, 5, 1);
    auto collection = std::make_shared<ChartAggregationsCollection>();
    collection->aggregationsList = {ChartAggregation::make(ChartAggregationType::tick, 1, 0), fiveMinutes};
    AggregationSelectorViewController window(context_.properties, collection);
    ASSERT_NE(window.table(), nullptr);
    selectRow(window, 1);
    QAbstractItemModel* rows = window.table()->tableView()->model();
    const auto rowText = [rows] { return rows->index(1, 0).data().toString().toStdString(); };
    EXPECT_EQ(rowText(), fiveMinutes->displayName());
    // The rows the table was told of, first and last.
    std::vector<std::pair<int, int>> told;
    QObject::connect(rows, &QAbstractItemModel::dataChanged, rows,
                     [&told](const QModelIndex& first, const QModelIndex& last) {
                         told.emplace_back(first.row(), last.row());
                     });
    auto* value = dynamic_cast<IntDynProperty*>(fiveMinutes->editor("aggregation.setting.value").get());
    ASSERT_NE(value, nullptr);
    for (const int stepped : {6, 7}) {
        const std::size_t before = told.size();
        value->valueChanged(stepped);
        ASSERT_GT(told.size(), before) << "the table told of " << stepped;
        EXPECT_TRUE(told.back().first <= 1 && told.back().second >= 1)
            << "the edited row among the changed ones";
        EXPECT_EQ(rowText(), fiveMinutes->displayName());
    }
    EXPECT_NE(rowText().find('7'), std::string::npos) << rowText();
    auto* kind = dynamic_cast<PopUpDynProperty*>(fiveMinutes->editor("aggregation.setting.type").get());
    ASSERT_NE(kind, nullptr);
    const std::size_t before = told.size();
    kind->userChose(2);
    EXPECT_EQ(fiveMinutes->type(), ChartAggregationType::renko);
    EXPECT_GT(told.size(), before) << "the table told of the new kind";
}

// The kinds the broker allows, in their order, are the Type pop-up's items;
// what it selects and what a choice sets come from that list: with tick
// forbidden a Time row reads Time, a Renko row Renko, and choosing each sets
// it, never the forbidden kind.
TEST_F(AggregationSelectorViewControllerTest, TheTypePopUpSelectsAndSetsFromTheAllowedKinds) {
    using T = ChartAggregationType;
    const std::vector<T> allowed{T::time, T::renko};
    struct Case {
        T made;
        int shown;
        int chosen;
        T becomes;
    };
    for (const Case& c : {Case{T::time, 0, 1, T::renko}, Case{T::renko, 1, 0, T::time},
                          Case{T::time, 0, 0, T::time}, Case{T::renko, 1, 1, T::renko}}) {
        auto aggregation = ChartAggregation::make(c.made, 5, 1, allowed);
        auto* kind = dynamic_cast<PopUpDynProperty*>(aggregation->editor("aggregation.setting.type").get());
        ASSERT_NE(kind, nullptr);
        ASSERT_EQ(kind->items,
                  (std::vector<std::string>{localized("aggregation.selector.controller.time"),
                                            localized("aggregation.selector.controller.renko")}));
        EXPECT_EQ(kind->value(), c.shown) << "made " << static_cast<int>(c.made);
        kind->userChose(c.chosen);
        EXPECT_EQ(aggregation->type(), c.becomes)
            << "made " << static_cast<int>(c.made) << ", chose " << c.chosen;
        kind->userChose(2);
        EXPECT_EQ(aggregation->type(), c.becomes) << "an index past the allowed kinds sets nothing";
    }
}

// Over a chart panel: Apply makes the selected aggregation the panel's (the
// window stays open), no selection applies nothing; closing hands the
// edited list to the store once.
TEST_F(AggregationSelectorViewControllerTest, ApplyReachesThePanelAndClosingStoresTheList) {
    ChartPanelServices services;
    services.aggregations = twoAggregations;
    ChartPanelViewController panel(context_, services);
    panel.resize(600, 400);
    panel.loadViewIfNeeded();
    ASSERT_TRUE(panel.chart);

    std::vector<ChartAggregationList> stored;
    auto collection = std::make_shared<ChartAggregationsCollection>();
    collection->aggregationsList = twoAggregations();
    collection->notifications = context_.notifications;
    const ChartAggregationList list = collection->aggregationsList;
    const std::weak_ptr<ChartAggregationsCollection> held(collection);
    collection->ownerDidChange = [&stored, held] { stored.push_back(held.lock()->aggregationsList); };
    QPointer<AggregationSelectorViewController> window = openAggregationsEditor(panel, collection);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);

    window->table()->tableView()->clearSelection();
    window->applyBtnAction();
    EXPECT_EQ(panel.currentAggregation->type(), ChartAggregationType::time);
    EXPECT_EQ(panel.currentAggregation->value(), 5);

    selectRow(*window, 0);
    window->applyBtnAction();
    EXPECT_EQ(panel.currentAggregation->type(), ChartAggregationType::tick);
    EXPECT_EQ(panel.currentAggregation->value(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(stored.empty());

    // The panel holds a copy: an edit in the editor reaches it at the next
    // Apply only.
    collection->aggregationsList[0]->setValue(7);
    EXPECT_EQ(panel.currentAggregation->value(), 1);
    window->applyBtnAction();
    EXPECT_EQ(panel.currentAggregation->value(), 7);
    EXPECT_NE(panel.currentAggregation, collection->aggregationsList[0]);

    window->addButtonDidClicked(*window->table());
    window->resize(520, 440);
    QApplication::processEvents();
    window->grab().save(QString::fromStdString(
        (test::chartArtefactFolder() / "chart-panel-aggregations-editor.png").string()));
    int posted = 0;
    const auto observer = observe(context_.notifications, std::string(kChartAggregationsChangedNotification),
                                  [&posted](const Notification&) { ++posted; });
    window->close();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().size(), 3u);
    EXPECT_EQ(stored.front()[0], list[0]);
    EXPECT_EQ(posted, 1) << "the edited list's notice";
}

// The reset pull-down restores the shared list through its manager: the
// user's list (the general one without a user file), the general list only
// after a confirmation; the editor then edits the restored list, and its
// closing stores that one. The page has its three sizes.
TEST_F(AggregationSelectorViewControllerTest, TheResetRestoresTheSharedListsStoredFiles) {
    namespace fs = std::filesystem;
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    // The settings folders and an empty bundle of the test's own.
    const ScopedDataFolder data((root / "data").string());
    fs::create_directories(root / "bundle");
    const ScopedBundleResourceFolder bundle(root / "bundle");
    fs::create_directories(root / "data" / "GeneralProperties");
    fs::create_directories(root / "data" / "UserProperties");
    const auto write = [](const fs::path& file, const ChartAggregationList& list) {
        std::ofstream(file) << ChartAggregationsManager::encodeList(list);
    };
    const fs::path userFile = root / "data" / "UserProperties" / ChartAggregationsManager::kFileName;
    write(root / "data" / "GeneralProperties" / ChartAggregationsManager::kFileName, twoAggregations());
    write(userFile, {ChartAggregation::make(ChartAggregationType::time, 15, 1)});
    ChartAggregationsManager manager(context_.properties, context_.notifications);
    ASSERT_EQ(manager.aggregations().size(), 1u);

    AggregationSelectorViewController window(context_.properties, manager.collection());
    EXPECT_FALSE(window.resetPopUpButton()->isVisibleTo(&window));
    window.setRestoreList([&manager](bool factoryOnly) {
        manager.restoreStored(factoryOnly);
        return manager.collection();
    });
    EXPECT_TRUE(window.resetPopUpButton()->isVisibleTo(&window));
    EXPECT_EQ(window.objectName(), QStringLiteral("AggregationSelectorViewController_windowID"));
    for (QPushButton* button : {window.setAsDefaultButton(), window.resetPopUpButton()}) {
        EXPECT_EQ(button->accessibleName(), button->objectName());
    }
    EXPECT_EQ(window.setAsDefaultButton()->objectName(),
              QStringLiteral("ChartAggregationPreferencesApplyBtn"));
    EXPECT_EQ(window.resetPopUpButton()->objectName(), QStringLiteral("ChartAggregationPreferencesResetBtn"));
    EXPECT_EQ(window.tabView()->height(), 356);
    ASSERT_NE(window.page(), nullptr);
    EXPECT_EQ(window.page()->stackWidth, 300);
    EXPECT_EQ(window.table()->width(), 160);

    using T = ChartAggregationType;
    using Shape = std::vector<std::pair<T, std::int64_t>>;
    window.addButtonDidClicked(*window.table());
    EXPECT_EQ(shape(manager.aggregations()), (Shape{{T::time, 15}, {T::time, 5}}));

    // The user's list again; edits afterwards reach the manager's new list.
    window.resetSelected(1);
    EXPECT_EQ(shape(manager.aggregations()), (Shape{{T::time, 15}}));
    EXPECT_EQ(window.table()->dynProperties().size(), 1u);
    EXPECT_EQ(window.table()->width(), 160);
    window.addButtonDidClicked(*window.table());
    EXPECT_EQ(shape(manager.aggregations()), (Shape{{T::time, 15}, {T::time, 5}}));

    // The factory list: declined (the real box, answered No) changes nothing.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<Alert*>(top); box != nullptr && box->isVisible()) {
                EXPECT_EQ(box->message, QString::fromStdString(localized(
                                            "aggregation.selector.controller.confirmation.message")));
                box->cancelAction();
            }
        }
    });
    window.resetSelected(2);
    EXPECT_EQ(shape(manager.aggregations()), (Shape{{T::time, 15}, {T::time, 5}}));
    int asked = 0;
    window.confirmFactoryReset = [&asked] {
        ++asked;
        return true;
    };
    window.resetSelected(0);
    window.resetSelected(3);
    EXPECT_EQ(asked, 0);
    window.resetSelected(2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shape(manager.aggregations()), (Shape{{T::tick, 1}, {T::time, 1}}));
    EXPECT_EQ(window.table()->dynProperties().size(), 2u);

    // No user file: the user's reset falls back to the general list.
    fs::remove(userFile);
    window.addButtonDidClicked(*window.table());
    window.resetSelected(1);
    EXPECT_EQ(shape(manager.aggregations()), (Shape{{T::tick, 1}, {T::time, 1}}));

    // Neither file: the list stays, and the editor still shows it.
    fs::remove_all(root / "data" / "GeneralProperties");
    window.addButtonDidClicked(*window.table());
    window.resetSelected(1);
    EXPECT_EQ(manager.aggregations().size(), 3u);
    EXPECT_EQ(window.table()->dynProperties().size(), 3u);

    // Closing stores what the editor shows, in the user's file.
    window.show();
    window.resize(520, 440);
    selectRow(window, 2);
    window.dynPropertyDidSelect(*window.table(), window.table()->dynProperties()[2]);
    QApplication::processEvents();
    window.grab().save(QString::fromStdString(
        (test::chartArtefactFolder() / "chart-panel-aggregations-editor-reset.png").string()));
    window.close();
    std::ifstream stored(userFile);
    const std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_EQ(shape(ChartAggregationsManager::decodeList(text)),
              (Shape{{T::tick, 1}, {T::time, 1}, {T::time, 5}}));
}

// Under a branding that forbids tick, the editor the chart's "Edit…" opens
// over the stored list offers the allowed kinds on every row: the rows read
// from the user's file, the rows a reset reads again and a new one. The Type
// pop-up on the page lists Time and Renko, shows the row's own kind (none for
// a stored tick row), and a choice there changes the row and, applied, the
// chart; tick is offered nowhere.
TEST_F(AggregationSelectorViewControllerTest, UnderABrandingWithoutTickEveryRowOffersTheAllowedKinds) {
    namespace fs = std::filesystem;
    using T = ChartAggregationType;
    std::vector<T>& allowed = KXBrandingSettings::shared().allowedChartAggregations;
    struct RestoreAllowed {
        std::vector<T>& list;
        std::vector<T> kept;
        ~RestoreAllowed() { list = kept; }
    } restoreAllowed{allowed, allowed};
    allowed = {T::time, T::renko};

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    const ScopedDataFolder data((root / "data").string());
    // The bundle's own chart template and general list; the user's list in a
    // settings folder of the test's.
    fs::create_directories(root / "data" / "UserProperties");
    std::ofstream(root / "data" / "UserProperties" / ChartAggregationsManager::kFileName)
        << ChartAggregationsManager::encodeList(
               {ChartAggregation::make(T::tick, 1, 0, ChartAggregation::allTypes()),
                ChartAggregation::make(T::time, 5, 1, ChartAggregation::allTypes()),
                ChartAggregation::make(T::renko, 10, 1, ChartAggregation::allTypes())});

    PanelRegistry registry;
    registry.setContext(std::make_shared<const PanelContext>(context_));
    ASSERT_TRUE(registerChartPanel(registry, ChartPanelServices{}));
    std::unique_ptr<BaseViewController> made =
        makePanelController(registry, ChartPanelViewController::kRegistryName);
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    panel->resize(700, 450);
    panel->show();
    QApplication::processEvents();
    ASSERT_TRUE(panel->timeSelector != nullptr && panel->timeSelector->isVisible() &&
                panel->timeSelector->isEnabled());
    const int edit = panel->timeSelectorEditPosition();
    ASSERT_EQ(panel->timeSelector->itemText(edit).toStdString(), localized("MainMenu.Item.Edit"));
    panel->timeSelector->setCurrentIndex(edit);
    Q_EMIT panel->timeSelector->activated(edit);
    main_->drain();
    QApplication::processEvents();
    // The editor window the panel opened (its class has no meta-object of its
    // own, so it is found by its type).
    QPointer<AggregationSelectorViewController> window;
    for (QWidget* child : panel->findChildren<QWidget*>()) {
        if (auto* editor = dynamic_cast<AggregationSelectorViewController*>(child)) {
            window = editor;
        }
    }
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isVisible());
    ASSERT_NE(window->table(), nullptr);

    const std::vector<QString> offered{
        QString::fromStdString(localized("aggregation.selector.controller.time")),
        QString::fromStdString(localized("aggregation.selector.controller.renko"))};
    // The Type pop-up the page shows for the selected row (named after its
    // row's key).
    const QString typeName = QString::fromStdString(localized("aggregation.setting.type"));
    const auto shownPopUp = [&window, &typeName]() -> QComboBox* {
        for (QComboBox* box : window->page()->findChildren<QComboBox*>(typeName)) {
            if (box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    };
    const auto items = [](QComboBox* box) {
        std::vector<QString> texts;
        for (int index = 0; index < box->count(); ++index) {
            texts.push_back(box->itemText(index));
        }
        return texts;
    };
    const auto showRow = [&window](int row) {
        selectRow(*window, row);
        window->dynPropertyDidSelect(*window->table(),
                                     window->table()->dynProperties()[static_cast<std::size_t>(row)]);
        QApplication::processEvents();
    };
    const auto checkRows = [&](const char* when, const std::vector<T>& kinds) {
        SCOPED_TRACE(when);
        ASSERT_EQ(window->table()->dynProperties().size(), kinds.size());
        for (std::size_t row = 0; row < kinds.size(); ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            showRow(static_cast<int>(row));
            QComboBox* type = shownPopUp();
            ASSERT_NE(type, nullptr);
            ASSERT_TRUE(type->isEnabled());
            EXPECT_EQ(items(type), offered);
            // A row of the forbidden kind selects none of the kinds offered.
            EXPECT_EQ(type->currentIndex(), kinds[row] == T::time ? 0 : kinds[row] == T::renko ? 1 : -1);
        }
    };
    checkRows("the user's file", {T::tick, T::time, T::renko});
    window->addButtonDidClicked(*window->table());
    checkRows("a new row", {T::tick, T::time, T::renko, T::time});

    // Renko chosen on the tick row reads Renko there and reaches the chart.
    showRow(0);
    QComboBox* type = shownPopUp();
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(1);
    Q_EMIT type->activated(1);
    QApplication::processEvents();
    const auto& rows = window->table()->dynProperties();
    EXPECT_EQ(std::dynamic_pointer_cast<ChartAggregation>(rows[0])->type(), T::renko);
    EXPECT_EQ(window->table()->tableView()->model()->index(0, 0).data().toString().toStdString(),
              std::dynamic_pointer_cast<ChartAggregation>(rows[0])->displayName());
    window->applyBtnAction();
    EXPECT_EQ(panel->currentAggregation->type(), T::renko);

    // The reset reads the user's file again: its rows offer the same kinds.
    window->resetSelected(1);
    QApplication::processEvents();
    checkRows("after the reset", {T::tick, T::time, T::renko});
    window->close();
}

// The editor under both themes, on the third of three aggregations: the list
// beside the selected one's settings, Apply and the reset pull-down.
TEST_F(AggregationSelectorViewControllerTest, TheEditorUnderBothThemes) {
    auto renko = ChartAggregation::make(ChartAggregationType::renko, 2, 1);
    auto collection = std::make_shared<ChartAggregationsCollection>();
    collection->aggregationsList = {ChartAggregation::make(ChartAggregationType::tick, 1, 0),
                                    ChartAggregation::make(ChartAggregationType::time, 5, 1), renko};
    QImage pictures[2];
    int index = 0;
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::light ? "light" : "dark");
        ColorManager::applyTheme(theme);
        AggregationSelectorViewController window(context_.properties, collection);
        window.setRestoreList([collection](bool) { return collection; });
        window.tableViewSelection = 2;
        window.reloadTabs();
        window.resize(520, 440);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(selectedRows(window), std::vector<int>{2});
        pictures[index] = window.grab().toImage();
        EXPECT_TRUE(test::keepChartPicture(pictures[index], theme == ColorTheme::light
                                                                ? "aggregations-editor-light.png"
                                                                : "aggregations-editor-dark.png"));
        window.close();
        ++index;
    }
    ColorManager::applyTheme(ColorTheme::light);
    EXPECT_NE(pictures[0], pictures[1]) << "the themes draw differently";
}

} // namespace
} // namespace quantelo
