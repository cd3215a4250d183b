/*
 * Checks two decisions about panels, whether the user may open one more and whether a stored one
 * may come back, and then the placeholder that stands in for a locked panel. Both decisions read
 * the account's rules and count what is in an open list, which a helper class fills with real tabs
 * and windows. They read the same limit lists differently: an empty list refuses a new panel but
 * sets no limit at restore. The placeholder tests work on real files, since the stored bytes must
 * pass through unchanged.
 */
#include "../KindPanels.h"
#include "../WorkspaceTestSupport.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PanelPermission.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Open panels of the test: charts docked in tabs and in windows, plus a
// chart placeholder, which never counts.
class OpenChartPanels {
public:
    OpenChartPanels(int docked, int detached, bool withPlaceholder) {
        for (int i = 0; i < docked; ++i) {
            dock(std::make_unique<test::ChartPanelViewController>());
        }
        for (int i = 0; i < detached; ++i) {
            windows_.push_back(std::make_unique<TabWindowController>(&open));
            windows_.back()->setContentViewController(new test::ChartPanelViewController());
            open.appendWindow(windows_.back().get());
        }
        if (withPlaceholder) {
            WindowObject record;
            // The record names a chart, so the placeholder would take up a place if panels were
            // counted by the kind in their record.
            record.contentClassName = "ChartPanelViewController";
            record.id = 900;
            testing::internal::CaptureStdout(); // the placeholder finds no data
            dock(std::make_unique<LockPanelViewController>(record, "/nonexistent-folder"));
            testing::internal::GetCapturedStdout();
        }
        // The lambda keeps this object's address, so the object must stay where it was built while
        // the list can still raise alerts.
        open.limitAlert = [this](const QString& name) { alerts.push_back(name.toStdString()); };
    }

    // Declared before items_ and windows_, so it is destroyed after them: both hold things
    // registered here by bare pointer, and the windows were also given this list's address.
    OpenPanels open;
    std::vector<std::string> alerts;

private:
    // The tab owns its panel.
    void dock(std::unique_ptr<BaseViewController> panel) {
        auto item = std::make_unique<TabItem>(panel.release());
        open.appendTab(item.get());
        items_.push_back(std::move(item));
    }

    std::vector<std::unique_ptr<TabItem>> items_;
    std::vector<std::unique_ptr<TabWindowController>> windows_;
};

TEST(PanelLimitTest, ANewPanelIsCountedAgainstTheFirstNumberOfItsKindsList) {
    test::workspaceApplication();
    struct Row {
        const char* what;
        std::optional<std::vector<std::int64_t>> chartLimits; // none: no main account
        int docked;
        int detached;
        bool placeholder;
        bool expected;
    };
    for (const Row& row : {
             // A panel passes while docked plus detached is below the limit. With a limit of 2,
             // one docked and one detached make 2 and refuse, while one docked and a placeholder
             // still count as 1 and pass. Only -1 lifts the limit; -3 refuses like 0.
             Row{"-1 allows any number", std::vector<std::int64_t>{-1}, 5, 3, false, true},
             Row{"0 refuses every one", std::vector<std::int64_t>{0}, 0, 0, false, false},
             Row{"2 with one open", std::vector<std::int64_t>{2, 9}, 1, 0, false, true},
             Row{"2 with two docked", std::vector<std::int64_t>{2}, 2, 0, false, false},
             Row{"2 with one docked, one detached", std::vector<std::int64_t>{2}, 1, 1, false, false},
             Row{"2 with one open and a placeholder", std::vector<std::int64_t>{2}, 1, 0, true, true},
             Row{"a negative limit other than -1", std::vector<std::int64_t>{-3}, 0, 0, false, false},
             Row{"an empty list", std::vector<std::int64_t>{}, 0, 0, false, false},
             Row{"no main account", std::nullopt, 0, 0, false, false},
         }) {
        OpenChartPanels panels(row.docked, row.detached, row.placeholder);
        Account main;
        if (row.chartLimits) {
            main.rules.chartPanelCount = *row.chartLimits;
        }
        test::ChartPanelViewController candidate;
        // The candidate is in no tab or window, so it does not count itself: with a limit of 2 and
        // one open, the comparison is 1 against 2.
        EXPECT_EQ(canOpenPanel(candidate, &panels.open, row.chartLimits ? &main : nullptr), row.expected)
            << row.what;
        // Every refusal of a limited kind names the kind.
        EXPECT_EQ(panels.alerts, row.expected ? std::vector<std::string>{}
                                              : std::vector<std::string>{localized("panel.chart")})
            << row.what;
    }
}

TEST(PanelLimitTest, OtherKindsPassAndUnnamedPanelsOrAMissingRootAreRefusedSilently) {
    test::workspaceApplication();
    OpenChartPanels panels(0, 0, false);
    Account main; // every limit list empty
    test::FakePanel symbolInfo("SymbolInfoViewController");
    test::FakePanel unnamed("");
    test::WatchListTableViewController watchlist;

    EXPECT_TRUE(canOpenPanel(symbolInfo, &panels.open, &main));
    EXPECT_TRUE(canOpenPanel(symbolInfo, nullptr, nullptr));
    EXPECT_FALSE(canOpenPanel(unnamed, &panels.open, &main));
    // Without the open list there is nowhere to raise the alert, so this refusal is silent; the
    // same kind and account do alert further down, where the list is passed.
    EXPECT_FALSE(canOpenPanel(watchlist, nullptr, &main));
    EXPECT_TRUE(panels.alerts.empty());
    EXPECT_FALSE(canOpenPanel(watchlist, &panels.open, &main));
    EXPECT_EQ(panels.alerts, std::vector<std::string>{localized("panel.watchlist")});
}

TEST(PanelRestorePermissionTest, TheFirstContainedKindsFlagAndLimitDecide) {
    test::workspaceApplication();
    struct Row {
        const char* className;
        std::vector<std::int64_t> chartLimits;
        bool allowChart;
        bool allowReports;
        int openCharts;
        bool expected;
        // Comes after expected, so in the two notification rows the last two booleans are the
        // expected result and then this flag; the other rows leave it out and get true.
        bool allowNotifications = true;
    };
    // The flag and the limit must both agree: allowChart false refuses even with an empty limit
    // list, and a limit of 0 refuses even with the flag set. A kind outside the table and an empty
    // name pass whatever the rules say.
    for (const Row& row : {
             Row{"ChartPanelViewController", {2}, true, true, 1, true},
             Row{"ChartPanelViewController", {2}, true, true, 2, false},
             Row{"ChartPanelViewController", {}, true, true, 7, true},   // empty: no limit at restore
             Row{"ChartPanelViewController", {-1}, true, true, 7, true}, // negative: no limit
             Row{"ChartPanelViewController", {0}, true, true, 0, false},
             Row{"ChartPanelViewController", {}, false, true, 0, false},
             Row{"ReportViewController", {}, true, false, 0, false},
             Row{"ReportViewController", {}, true, true, 0, true},
             Row{"SymbolInfoViewController", {0}, false, false, 3, true}, // outside the table
             Row{"NotificationsViewController", {}, true, true, 0, false, false},
             Row{"NotificationsViewController", {}, true, true, 0, true, true},
             Row{"", {0}, false, false, 0, true},
         }) {
        // Every row has a placeholder open as well: a limit of 2 with one chart allows another,
        // which would fail if the placeholder counted as the second.
        OpenChartPanels panels(row.openCharts, 0, true);
        Account main;
        main.rules.chartPanelCount = row.chartLimits;
        main.rules.allowChart = row.allowChart;
        main.rules.allowReports = row.allowReports;
        main.rules.allowNotifications = row.allowNotifications;
        EXPECT_EQ(mayRestorePanel(row.className, panels.open, main), row.expected)
            << row.className << " with " << row.openCharts << " open";
    }
}

class LockPanelTest : public ::testing::Test {
protected:
    LockPanelTest() { test::workspaceApplication(); }

    static WindowObject chartRecord(std::int64_t id) {
        WindowObject record;
        record.contentClassName = "ChartPanelViewController";
        record.id = id;
        return record;
    }

    test::WorkspaceFolders folders_;
};

TEST_F(LockPanelTest, TheLockedPanelsBytesAreWrittenBackUnchangedUnderANewID) {
    // Not what the encoder would write: spacing and key order must survive.
    const std::string stored = "{\"z\":1,   \"a\": [1,2]}\n";
    test::writeTextFile(folders_.workspace() / "ChartPanelViewController(7).json", stored);

    LockPanelViewController placeholder(chartRecord(7), folders_.workspace().string());
    placeholder.loadViewIfNeeded();
    EXPECT_EQ(placeholder.lockedControllerData, stored);
    // Two names for one object: registryName gives the kind it stands for, which the save records,
    // while panelClassName gives its own class.
    EXPECT_EQ(registryName(&placeholder), "ChartPanelViewController");
    EXPECT_EQ(placeholder.name(), QString::fromStdString(localized("panel.menu.Chart")));
    EXPECT_EQ(panelClassName(placeholder), "LockPanelViewController");

    WorkspaceManager manager;
    // The save takes maxID itself as the new id, so the file becomes (12) rather than (13) or the
    // old (7).
    manager.maxID = 12;
    const std::filesystem::path out = folders_.data() / "Saved";
    WindowObject saved;
    ASSERT_TRUE(saveController(saved, placeholder, manager, out.string()));
    EXPECT_EQ(saved.contentClassName, "ChartPanelViewController");
    EXPECT_EQ(saved.id, 12);
    EXPECT_EQ(test::folderContents(out),
              (std::map<std::string, std::string>{{"ChartPanelViewController(12).json", stored}}));
}

TEST_F(LockPanelTest, WithoutItsFileTheBundleGivesTheDataElseNone) {
    struct Row {
        const char* bundleFile; // nullptr: none
        std::optional<std::string> expected;
    };
    for (const Row& row : {
             Row{"ChartPanelViewController(3).json", "by id"},
             Row{"ChartPanelViewController.json", "by class"},
             Row{nullptr, std::nullopt},
         }) {
        // Emptied for each row, so the by-id file of the first row cannot answer for the by-class
        // row.
        std::filesystem::remove_all(folders_.bundle());
        std::filesystem::create_directories(folders_.bundle());
        if (row.bundleFile != nullptr) {
            test::writeTextFile(folders_.bundle() / row.bundleFile, *row.expected);
        }
        testing::internal::CaptureStdout();
        LockPanelViewController placeholder(chartRecord(3), folders_.workspace().string());
        // The line is printed in all three rows, since it reports the missing workspace file even
        // when the bundle then supplies the data.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "### CONTROLLER NO LOCAL DATA\n");
        EXPECT_EQ(placeholder.lockedControllerData, row.expected);
    }
}

TEST_F(LockPanelTest, AClassOutsideTheTableReadsNoFileAndKeepsTheBaseName) {
    WindowObject record;
    record.contentClassName = "../ChartPanelViewController";
    record.id = 3;
    // Lies exactly where joining the bundle folder, the class name and ".json" would lead, so
    // using the name as a path would find "{}" and fail the nullopt check.
    test::writeTextFile(folders_.bundle() / "../ChartPanelViewController.json", "{}");
    testing::internal::CaptureStdout();
    LockPanelViewController placeholder(record, folders_.workspace().string());
    testing::internal::GetCapturedStdout();
    placeholder.loadViewIfNeeded();
    EXPECT_EQ(placeholder.lockedControllerData, std::nullopt);
    EXPECT_EQ(placeholder.tableName, std::nullopt);
    EXPECT_EQ(registryName(&placeholder), std::nullopt);
}

} // namespace
} // namespace quantelo
