/*
 * Drives the alerts panel through its button cells and row texts, without real confirmation
 * windows or a server. The fixture puts alerts into the cache, builds a panel over it and replaces
 * the panel's outward services with recorders. Tests then trigger a cell's action and check the
 * commands, refusals and setting writes that follow. Cache changes reach an open panel by
 * notification, so a test stores first and posts afterwards. Work left on the manual main queue
 * runs when the test drains it.
 */
#include "AlortTestSupport.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/ButtonHovered.h"
#include "messages/alerts/AlortsViewController.h"
#include "session/connection/SessionNotification.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Members are destroyed in reverse order, so the manual queue, declared first, outlives the alert
// world and the context that are used with it.
class AlortsViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt widgets need an existing application object, so this comes before anything that could
        // create one.
        test::testApplication();
        ColorManager::applyTheme(ColorTheme::light);
        context = alorts.context();
    }
    // The theme is global. The picture test ends in dark, and without this reset the tests after
    // it would inherit that.
    void TearDown() override { ColorManager::applyTheme(ColorTheme::light); }

    // Replaces the whole dictionary, so alerts left out of the list disappear from the cache. Of
    // two models with the same id the later one stays. Nothing is posted here; a panel that is
    // already open hears of the change when the test posts alortChange.
    void store(std::vector<AlortModel> models) {
        std::unordered_map<std::int64_t, std::shared_ptr<const AlortModel>> map;
        for (AlortModel& model : models) {
            // The id is read before the model is moved from, because the assignment below
            // evaluates its right side first.
            const std::int64_t id = model.alortID;
            map[id] = std::make_shared<const AlortModel>(std::move(model));
        }
        alorts.world.cache->alortsDictionary.set(std::move(map));
    }

    // The confirmation is captured and not shown, which lets a test press its buttons by calling
    // their actions. Setting writes are collected as key and value pairs and do not touch the
    // settings object.
    std::unique_ptr<AlortsViewController> makePanel() {
        AlortsViewController::Services services;
        services.presentConfirmation = [this](Alert& alert) { asked = &alert; };
        services.writeSetting = [this](const std::string& key, bool value) {
            written.emplace_back(key, value);
        };
        return std::make_unique<AlortsViewController>(context, std::make_shared<MarketAlertSettings>(),
                                                      services);
    }

    // Gives the index of the alert in the panel's current rows, or -1 if it is not listed. The
    // store is an unordered map, so tests look a row up by id and do not assume a position.
    int rowOf(const AlortsViewController& panel, std::int64_t id) {
        for (std::size_t i = 0; i < panel.arrayRowItems().size(); ++i) {
            if (panel.arrayRowItems()[i].alort->alortID == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    test::ScopedManualMainQueue queue;
    test::AlortWorld alorts;
    PanelContext context;
    // Points at the last alert the panel asked to present, null if there was none. The test that
    // answers the question also deletes the alert.
    Alert* asked = nullptr;
    std::vector<std::pair<std::string, bool>> written;
};

// The Alerts window opens beside the main window and blocks none: the main
// window's menus and footer stay alive while it is open.
TEST_F(AlortsViewControllerTest, TheAlertsWindowBlocksNoOtherWindow) {
    // Declared first because it is passed to the panel's window as the main window and must still
    // exist while that window is open.
    QWidget mainWindow;
    mainWindow.show();
    AlortsViewController* panel =
        openAlortsPanel(context, std::make_shared<MarketAlertSettings>(), &mainWindow);
    ASSERT_TRUE(panel);
    QWidget* window = panel->window();
    // The panel has to sit in a window of its own; embedded in the main window, the modality check
    // below would say nothing about a separate window.
    ASSERT_NE(window, &mainWindow);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QApplication::activeModalWidget());
    window->close();
    QCoreApplication::processEvents();
}

TEST_F(AlortsViewControllerTest, PlayButtonFollowsTheStatusAndSendsItsCommand) {
    store({alorts.storedAlort(1, AlortStatus::activate), alorts.storedAlort(2, AlortStatus::deactivate)});
    const auto panel = makePanel();
    ASSERT_EQ(panel->arrayRowItems().size(), 2U);
    struct Case {
        std::int64_t id;
        const char* identifier;
        AlortCommand command;
    };
    // An active alert offers stop and an inactive one offers play, so alert 1 must send stop and
    // alert 2 start.
    for (const Case& c :
         {Case{1, "stop_btn", AlortCommand::stop}, Case{2, "play_btn", AlortCommand::start}}) {
        AlortButtonsTableCellView* cell = panel->buttonsCell(rowOf(*panel, c.id));
        ASSERT_TRUE(cell) << c.id;
        EXPECT_EQ(cell->playBtn->accessibleName().toStdString(), c.identifier) << c.id;
        // Cleared for each case so that the size check counts this one press alone.
        alorts.requests->commands.clear();
        cell->playAction();
        ASSERT_EQ(alorts.requests->commands.size(), 1U) << c.id;
        EXPECT_EQ(alorts.requests->commands[0], std::make_pair(c.id, c.command)) << c.id;
    }
    // The row changes only when the store says so.
    EXPECT_EQ(panel->buttonsCell(rowOf(*panel, 1))->playBtn->accessibleName(), "stop_btn");

    // A cell that shows no row does nothing.
    AlortButtonsTableCellView lone;
    // The cell has a working delegate but was never placed in the table, so what is tested is the
    // missing row and not a missing receiver.
    lone.setDelegate(panel.get());
    alorts.requests->commands.clear();
    lone.playAction();
    lone.closeAction();
    EXPECT_TRUE(alorts.requests->commands.empty());
}

TEST_F(AlortsViewControllerTest, CancelAsksAsTheSettingSays) {
    store({alorts.storedAlort(5, AlortStatus::activate)});
    // Listens on the same center the panel's context carries, so refusals posted by the panel
    // arrive here.
    test::NotificationRecorder refusals(alorts.center,
                                        {std::string(SessionNotification::alertActionInnerRefuse())});
    struct Case {
        const char* name;
        bool confirm;
        bool tick;
        bool ok;
        std::size_t deletes;
        std::size_t refusals;
        std::size_t writes;
    };
    // The last three numbers are the expected deletes, refusals and setting writes. In the third
    // case the box is ticked but the question is refused, giving 0, 1 and 0: the tick counts only
    // together with a confirmation.
    const Case cases[] = {
        {"question off: deleted at once", false, false, false, 1, 0, 0},
        {"refused: nothing sent, the refusal posted", true, false, false, 0, 1, 0},
        {"refused with the box ticked: the question stays", true, true, false, 0, 1, 0},
        {"confirmed with the box ticked: deleted, the question off", true, true, true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Set before the panel is built, and a new panel is made for each case, so no state from
        // an earlier answer carries over.
        alorts.world.settings->confirmAlortRemoving = c.confirm;
        alorts.requests->commands.clear();
        refusals.received.clear();
        written.clear();
        asked = nullptr;
        const auto panel = makePanel();
        // Row 0 is enough here because the store holds a single alert.
        panel->buttonsCell(0)->closeAction();
        if (c.confirm) {
            ASSERT_TRUE(asked) << c.name;
            EXPECT_EQ(asked->titleLabel->text().toStdString(), localized("alert.confirmation.cancelAlert"))
                << c.name;
            ASSERT_TRUE(asked->checkBox) << c.name;
            EXPECT_FALSE(asked->checkBox->isChecked()) << c.name;
            asked->checkBox->setChecked(c.tick);
            // Called directly after the tick, as the box's own handler would be, and before the
            // answer. The refused case therefore proves that the tick alone writes nothing.
            asked->dontShowAlertAgain();
            if (c.ok) {
                asked->okAction();
            } else {
                asked->cancelAction();
            }
            delete asked;
        } else {
            EXPECT_FALSE(asked) << c.name;
        }
        // Runs what the answer left on the main queue, so the counts below include deferred work
        // as well.
        queue->drain();
        EXPECT_EQ(alorts.requests->commands.size(), c.deletes) << c.name;
        // With no commands the loop checks nothing; the size comparison above covers that case.
        for (const auto& command : alorts.requests->commands) {
            EXPECT_EQ(command, std::make_pair(std::int64_t{5}, AlortCommand::delete_)) << c.name;
        }
        EXPECT_EQ(refusals.received.size(), c.refusals) << c.name;
        EXPECT_EQ(written.size(), c.writes) << c.name;
    }
}

TEST_F(AlortsViewControllerTest, RowTextsAndTheStoresChanges) {
    AlortModel change = alorts.storedAlort(7, AlortStatus::activate);
    change.type = AlortType::change;
    change.value = test::dec("1.5");
    AlortModel stranger = alorts.storedAlort(8, AlortStatus::activate);
    // No account 99 exists in this world. The alert is still listed, but its account column stays
    // empty.
    stranger.accountID = 99;
    store({change, stranger});
    auto panel = makePanel();
    const auto texts = panel->rowTexts(rowOf(*panel, 7));
    // The value 1.5 is shown with two decimals, hence "1.50".
    EXPECT_EQ(texts[1], "Change > 1.50");
    EXPECT_EQ(texts[2], "Main");
    EXPECT_EQ(panel->rowTexts(rowOf(*panel, 8))[2], "");

    // "ALORT_CHANGE" rebuilds; a closed panel no longer follows.
    store({change});
    alorts.center->post(Notification(StoreNotification::alortChange()));
    EXPECT_EQ(panel->arrayRowItems().size(), 1U);
    panel->windowWillClose();
    // The store is now empty, so a panel that still followed would drop to 0 rows; staying at 1
    // shows that it stopped listening.
    store({});
    alorts.center->post(Notification(StoreNotification::alortChange()));
    EXPECT_EQ(panel->arrayRowItems().size(), 1U);
    // The next opening lists afresh.
    panel = makePanel();
    EXPECT_TRUE(panel->arrayRowItems().empty());
    EXPECT_EQ(panel->tableVw()->rowCount(), 0);
}

TEST_F(AlortsViewControllerTest, PicturesInLightAndDark) {
    AlortModel change = alorts.storedAlort(7, AlortStatus::deactivate);
    change.type = AlortType::change;
    change.value = test::dec("1.5");
    store({alorts.storedAlort(6, AlortStatus::activate), change});
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The theme is applied before the panel is built, so colours read during construction are
        // already the right ones.
        ColorManager::applyTheme(theme);
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto panel = makePanel();
        layout->addWidget(panel.get());
        window.resize(520, 300);
        window.show();
        // Handling one round of events can post further layout and paint events, so a few rounds
        // let the window settle before it is grabbed.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // The test gives the dialog no name, so this one must have come from the panel placed
        // inside it.
        EXPECT_EQ(window.accessibleName(), "panel.alorts.title_windowID");
        const QImage picture = window.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (test::artefactFolder("messages") /
             (std::string("alerts-panel-") + (theme == ColorTheme::light ? "light" : "dark") + ".png"))
                .string()));
        // Adding the panel to the layout made the dialog its Qt parent, although the unique_ptr
        // owns it too. Detaching it leaves a single owner.
        layout->removeWidget(panel.get());
        panel->setParent(nullptr);
    }
}

} // namespace
} // namespace quantelo
