/*
 * Covers a dialog that lists time zones with check boxes and keeps the list in a JSON file. The
 * controller takes its rows from the stored file, or builds them when that file is absent, empty
 * or unreadable; ticks and Reset change only the rows in memory, and OK is what writes the file
 * and tells the delegate. The fixture sets Tokyo as the global zone and Berlin as the system zone,
 * and the expected missing check boxes depend on that. Two tests outside the fixture decode the
 * list kept with the application and save pictures of the dialog.
 */
#include "../PropertyFolders.h"

#include "controls/buttons/QLButton.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "platform/JsonFileStore.h"
#include "properties/editors/TimeZoneCustomizeController.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// It is a QObject as well as a delegate because setDelegate takes two arguments, and here one
// object serves as both.
class ChangeCounter : public QObject, public TimeZoneCustomizeControllerDelegate {
public:
    void timeZonesDidChange() override { ++changes; }
    int changes = 0;
};

class TimeZoneCustomizeTest : public test::PropertyFolders {
protected:
    void SetUp() override {
        test::PropertyFolders::SetUp();
        test::testApplication();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with other
        // zones than these two.
        ASSERT_TRUE(FormatType::setGlobalTimeZone("Asia/Tokyo"));
        ASSERT_TRUE(setSystemTimeZone("Europe/Berlin"));
    }
    void TearDown() override { test::PropertyFolders::TearDown(); }

    std::filesystem::path storedFile() const { return data / "TimeZones.json"; }

    // Gives the index in allTimeZones, which is also the table's row, or -1 when the zone is not
    // listed.
    static int rowOf(const TimeZoneCustomizeController& controller, const std::string& id) {
        for (std::size_t row = 0; row < controller.allTimeZones.size(); ++row) {
            if (controller.allTimeZones[row].id == id) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    // Ticks a row's box as the user does, through the table's model.
    static void tick(TimeZoneCustomizeController& controller, int row) {
        QAbstractItemModel* model = controller.tableView()->model();
        // The model refuses a tick on a row that shows no box, so this fails for the global and
        // the system zone. A fatal check in a helper leaves only the helper; the test itself
        // carries on.
        ASSERT_TRUE(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    }
};

TEST_F(TimeZoneCustomizeTest, WithoutAFileEveryZoneIsListedByOffsetUnchecked) {
    TimeZoneCustomizeController controller;
    const auto& zones = controller.allTimeZones;
    ASSERT_GT(zones.size(), 300u);
    // A set drops duplicates, so equal sizes further down prove that no zone is listed twice.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_FALSE(zones[i].checked) << zones[i].id;
        ids.insert(zones[i].id);
        if (i > 0) {
            EXPECT_LE(zones[i - 1].offset, zones[i].offset) << zones[i].id;
        }
    }
    EXPECT_EQ(ids.size(), zones.size());
    // Opening the dialog must not create the file; only OK may do that.
    EXPECT_FALSE(std::filesystem::exists(storedFile()));
    // Equal offsets keep the database's order: its list sorted stably.
    const auto built = TimeZoneCustomizeController::buildTimeZoneList(0);
    for (std::size_t i = 1; i < built.size(); ++i) {
        if (built[i - 1].offset == built[i].offset) {
            // Ids rise within a group of equal offsets because the sort leaves them in the order
            // they came in. An unstable sort could break this while the offsets still looked
            // right.
            EXPECT_LT(built[i - 1].id, built[i].id);
        }
    }

    const int tokyo = rowOf(controller, "Asia/Tokyo");
    const int berlin = rowOf(controller, "Europe/Berlin");
    const int london = rowOf(controller, "Europe/London");
    ASSERT_GE(tokyo, 0);
    ASSERT_GE(berlin, 0);
    ASSERT_GE(london, 0);
    // Tokyo is the global zone and Berlin the system zone, so neither can be ticked on or off;
    // London is neither and has a box.
    EXPECT_FALSE(controller.showsCheckBox(tokyo));
    EXPECT_FALSE(controller.showsCheckBox(berlin));
    EXPECT_TRUE(controller.showsCheckBox(london));
    QAbstractItemModel* model = controller.tableView()->model();
    // An invalid value for the check state role is what makes a Qt view draw no box at all, unlike
    // Qt::Unchecked, which draws an empty one.
    EXPECT_FALSE(model->data(model->index(tokyo, 0), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model->data(model->index(london, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model->setData(model->index(tokyo, 0), Qt::Checked, Qt::CheckStateRole));
    // The title ends with the id, and the closing bracket before it belongs to a prefix in front.
    // The picture test finds its row by the same ending.
    EXPECT_TRUE(controller.titleOfRow(berlin).endsWith(QStringLiteral(") Europe/Berlin")));
}

TEST_F(TimeZoneCustomizeTest, OkWritesTheCheckedZonesAndTellsTheDelegateOnce) {
    TimeZoneCustomizeController controller;
    ChangeCounter counter;
    controller.setDelegate(&counter, &counter);
    const int london = rowOf(controller, "Europe/London");
    const int newYork = rowOf(controller, "America/New_York");
    tick(controller, london);
    tick(controller, newYork);
    controller.okBtn()->click();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(controller.result(), QDialog::Accepted);

    const nlohmann::json stored = readJson(storedFile());
    ASSERT_TRUE(stored.is_array());
    // The whole list is written, with the unchecked zones too, not just the two that were ticked.
    EXPECT_EQ(stored.size(), controller.allTimeZones.size());
    std::vector<std::string> checked;
    for (const auto& entry : stored) {
        if (entry.at("checked").get<bool>()) {
            checked.push_back(entry.at("id").get<std::string>());
        }
    }
    EXPECT_EQ(checked.size(), 2u);
    EXPECT_NE(std::find(checked.begin(), checked.end(), "Europe/London"), checked.end());
    // The keys in the record's order.
    EXPECT_LT(readText(storedFile()).find("\"abbreviation\""), readText(storedFile()).find("\"checked\""));
    EXPECT_LT(readText(storedFile()).find("\"id\""), readText(storedFile()).find("\"offset\""));
}

TEST_F(TimeZoneCustomizeTest, CancelAndResetThenCancelLeaveTheFileAsItWas) {
    // The offsets run 32400, -10800, 0, so a list sorted on loading would be noticed. The line
    // breaks inside the text count as well: the file is later compared as raw text, and writing it
    // out again in another layout would show.
    const std::string stored = R"([{"abbreviation":"GMT+9","id":"Asia/Tokyo","offset":32400,"checked":true},
        {"abbreviation":"GMT-3","id":"America/Sao_Paulo","offset":-10800,"checked":false},
        {"abbreviation":"GMT","id":"Europe/London","offset":0,"checked":true}])";
    writeText(storedFile(), stored);
    writeText(bundle / "TimeZones.json",
              R"([{"abbreviation":"GMT-5","id":"America/New_York","offset":-18000,"checked":true}])");
    // Both passes use the same stored file, so the second one also relies on the first having left
    // it alone.
    for (const bool reset : {false, true}) {
        TimeZoneCustomizeController controller;
        ChangeCounter counter;
        controller.setDelegate(&counter, &counter);
        // The stored order is kept, stale offsets and all.
        ASSERT_EQ(controller.allTimeZones.size(), 3u);
        EXPECT_EQ(controller.allTimeZones[0].id, "Asia/Tokyo");
        EXPECT_EQ(controller.allTimeZones[1].id, "America/Sao_Paulo");
        // Row 1 is Sao Paulo, which is unchecked and has a box; Tokyo in row 0 would refuse the
        // tick.
        tick(controller, 1);
        if (reset) {
            // Reset swaps the three rows for the single one in the bundle's list, in memory only,
            // so Cancel can still drop it together with the tick.
            controller.resetBtn()->click();
            ASSERT_EQ(controller.allTimeZones.size(), 1u);
            EXPECT_EQ(controller.allTimeZones[0].id, "America/New_York");
            EXPECT_EQ(controller.tableView()->model()->rowCount(), 1);
        }
        controller.cancelBtn()->click();
        EXPECT_EQ(controller.result(), QDialog::Rejected);
        EXPECT_EQ(readText(storedFile()), stored);
        EXPECT_EQ(counter.changes, 0);
    }
}

TEST_F(TimeZoneCustomizeTest, BadFilesGiveTheBuiltListAndABadDefaultChangesNothing) {
    struct Case {
        const char* content;
        bool keptAside;
    };
    // An empty array is valid and is simply passed over. Text that is not JSON, and a record with
    // fields missing, are kept under the .bad name so that their content is not lost.
    for (const Case& c :
         {Case{"[]", false}, Case{"{ not json", true}, Case{R"([{"id":"Asia/Tokyo"}])", true}}) {
        // Removes the copy left by the previous case, which would otherwise make the check for the
        // .bad file pass or fail for the wrong reason.
        std::filesystem::remove(data / "TimeZones.json.bad");
        writeText(storedFile(), c.content);
        TimeZoneCustomizeController controller;
        EXPECT_GT(controller.allTimeZones.size(), 300u) << c.content;
        EXPECT_EQ(std::filesystem::exists(data / "TimeZones.json.bad"), c.keptAside) << c.content;
        if (c.keptAside) {
            EXPECT_EQ(readText(data / "TimeZones.json.bad"), c.content);
        }
        // No shipped list (or one that does not decode): Reset keeps the rows.
        const auto before = controller.allTimeZones;
        controller.resetToDefault();
        EXPECT_EQ(controller.allTimeZones, before);
        // This is valid JSON, but the record has none of its fields, so it gets past the parser
        // and fails when it is decoded.
        writeText(bundle / "TimeZones.json", "[{}]");
        controller.resetToDefault();
        EXPECT_EQ(controller.allTimeZones, before);
        // Cleared so that the next case starts without a bundled list again.
        std::filesystem::remove(bundle / "TimeZones.json");
    }
}

TEST(TimeZoneShippedListTest, TheApplicationShipsADecodableDefaultList) {
    // Reads the list straight from the source tree. A syntax error or a missing field leaves the
    // result empty and fails the test.
    const auto list = loadJsonFile<std::vector<TimeZoneCustom>>(
        (test::sourceRoot() / "app/resources/TimeZones.json").string(), {}, "TimeZones");
    ASSERT_TRUE(list.has_value());
    EXPECT_FALSE(list->empty());
}

TEST(TimeZoneCustomizePictureTest, ThePickerInBothThemes) {
    test::testApplication();
    // The shipped bundle (for the themes) and a data folder of its own.
    const auto root = test::makeTempDir("time-zones");
    ScopedDataFolder dataGuard(root.string());
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader and the theme are both set before the controller is built, so its widgets
        // start out in the theme that is pictured. The lambda copies theme, as the loop variable
        // ends with each pass.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        TimeZoneCustomizeController controller;
        QAbstractItemModel* model = controller.tableView()->model();
        int london = 0;
        // The bound on the row count ends the search even if no title matches.
        while (london < model->rowCount() &&
               !controller.titleOfRow(london).endsWith(QStringLiteral("Europe/London"))) {
            ++london;
        }
        // The result of setData is not checked here, as a row without a box may refuse the tick;
        // these ticks only give the picture something to show.
        for (const int row : {london + 1, london + 3}) {
            model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        }
        controller.resize(420, 360);
        controller.show();
        controller.tableView()->scrollTo(model->index(london, 0), QAbstractItemView::PositionAtTop);
        // Lets the pending layout, scroll and paint events run before the window is grabbed. The
        // picture is saved for people to look at and is not compared with anything.
        QApplication::processEvents();
        const std::string suffix = theme == ColorTheme::light ? "light" : "dark";
        controller.grab().save(QString::fromStdString(
            (test::artefactFolder("properties") / ("time-zones-" + suffix + ".png")).string()));
    }
    // The reader is global and would outlive this test, so it is emptied here; otherwise later
    // tests would go on reading the dark theme.
    installColorThemeReader({});
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace quantelo
