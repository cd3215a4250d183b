/*
 * Checks how the workspace list is turned into JSON and back, and how its folder survives saves,
 * failed saves and damaged files. The first tests work on records in memory; the WorkspaceSaveTest
 * fixture saves into and reads from the folders held by folders_. There a save goes through
 * saveTabs, whose callback rebuilds the main window and writes the panels into the folder the
 * manager passes in, before that folder takes the place of "Workspace". Panel numbers count on
 * within one manager, so the file names a test expects depend on what that manager saved before.
 */
#include "../WorkspaceTestSupport.h"

#include "platform/FileTroubles.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WorkspaceManager.h"

#include "support/FileSizeLimit.h"
#include "support/HeardFileTroubles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

#include <sys/stat.h>

namespace quantelo {
namespace {

// Sets the title and nothing else, so mainWindow stays null and the written JSON has no
// "mainWindow" member.
WorkspacePtr titledWorkspace(const std::string& title) {
    auto workspace = std::make_shared<Workspace>();
    workspace->title = title;
    return workspace;
}

// Holds the four members the decoding needs plus the optional "linkActiveKey". The ids 3 and 4
// differ from the default of -1, so a test can tell a value that was read from one that was never
// set.
const char* const kToolbar =
    R"({"leftWidgetKey": "l", "rightWidgetKey": "r", "accountID": 3, "assetID": 4, "linkActiveKey": true})";

// The extra text goes in right before the closing brace, so it must be empty or begin with a
// comma, as in `, "mainWindow": {}`. Anything else makes the whole text invalid JSON, and a test
// that expects a decode failure would then pass for the wrong reason.
std::string workspaceText(const std::string& extra) {
    return std::string(R"({"title": "t", "toolbarPreferences": )") + kToolbar + R"(, "opendWindows": [])" +
           extra + "}";
}

// The list holds several workspaces in memory but its JSON has room for one, under "workspace". A
// round trip therefore loses "two" and "three", while the index is written without being fitted to
// what is left.
TEST(WorkspaceFileTest, ThreeWorkspacesWriteTheFirstWithTheIndexAsItWas) {
    WorkspaceManager manager;
    manager.workspaces = {titledWorkspace("one"), titledWorkspace("two"), titledWorkspace("three")};
    manager.setCurrentWorkspaceIndex(2);
    const nlohmann::json written = manager;
    EXPECT_EQ(written.size(), 2u);
    EXPECT_EQ(written.at("currentWorkspaceIndex"), 2);
    EXPECT_EQ(written.at("workspace").at("title"), "one");
    EXPECT_FALSE(written.at("workspace").contains("mainWindow"));

    const auto read = written.get<WorkspaceManager>();
    ASSERT_EQ(read.workspaces.size(), 1u);
    // Index 2 now points past a list of one. Callers must expect a null current workspace after a
    // successful decode.
    EXPECT_EQ(read.currentWorkspaceIndex(), 2);
    EXPECT_EQ(read.currentWorkspace(), nullptr); // bounds-checked, not the first
    EXPECT_EQ(read.maxID, 0);
}

// Each text is decoded as the record of its row: decodes or not, and what it reads.
TEST(WorkspaceFileTest, DecodingFollowsTheRequiredAndOptionalMembers) {
    // The member is named "workspaces" and holds an array here, so the required "workspace" is
    // absent and the decode throws, although the workspace inside is complete.
    EXPECT_ANY_THROW((void)nlohmann::json::parse(R"({"currentWorkspaceIndex": 0, "workspaces": [)" +
                                                 workspaceText("") + "]}")
                         .get<WorkspaceManager>());
    // A number in quotes is a wrong type and fails the decode. That differs from a real number
    // that fits no integer, which reads as the default in a later test.
    EXPECT_ANY_THROW((void)nlohmann::json::parse(R"({"currentWorkspaceIndex": "0", "workspace": )" +
                                                 workspaceText("") + "}")
                         .get<WorkspaceManager>());

    // A window has no required member: an empty object gives a usable leaf node. The id of -1
    // stands for a node that has no panel file.
    const auto empty = nlohmann::json::parse("{}").get<WindowObject>();
    EXPECT_TRUE(empty.tabs.empty());
    EXPECT_TRUE(empty.subwindows.empty());
    EXPECT_FALSE(empty.vertical);
    EXPECT_FALSE(empty.windowIsOnTop);
    EXPECT_EQ(empty.contentClassName, "");
    EXPECT_EQ(empty.id, -1);
    EXPECT_EQ(empty.contentFrame, QRectF());
    EXPECT_FALSE(empty.isActiveTab);
    // A wrong type in a nested node fails the whole tree.
    EXPECT_ANY_THROW((void)nlohmann::json::parse(R"({"tabs": [{"id": "3"}]})").get<WindowObject>());
    // The second pair has one number instead of two, so the frame has no height and the node is
    // refused rather than given a partial rectangle.
    EXPECT_ANY_THROW((void)nlohmann::json::parse(R"({"contentFrame": [[1, 2], [3]]})").get<WindowObject>());

    // A missing main window is a valid decode with a null pointer. It is restore() that turns this
    // down, as a later test shows.
    const auto noMain = nlohmann::json::parse(workspaceText("")).get<Workspace>();
    EXPECT_EQ(noMain.mainWindow, nullptr);
    EXPECT_TRUE(noMain.toolbarPreferences.storedLinkActive);
    EXPECT_EQ(noMain.toolbarPreferences.widgetAccountID, 3);

    // Leaving out "linkActiveKey" gives false, while leaving out "assetID" just below throws. A
    // member added to the toolbar later has to be optional in the same way, or files saved before
    // it existed stop decoding.
    const auto noLink = nlohmann::json::parse(R"({"leftWidgetKey": "l", "rightWidgetKey": "r", "accountID": 3,
                                                  "assetID": 4})")
                            .get<ToolbarPreferences>();
    EXPECT_FALSE(noLink.storedLinkActive);
    EXPECT_ANY_THROW((void)nlohmann::json::parse(R"({"leftWidgetKey": "l", "rightWidgetKey": "r",
                                                     "accountID": 3})")
                         .get<ToolbarPreferences>());
    // The toolbar as a whole is required in a workspace, even though the main window is not.
    EXPECT_ANY_THROW((void)nlohmann::json::parse(R"({"title": "t", "opendWindows": []})").get<Workspace>());
}

TEST(WorkspaceFileTest, RecordsWriteEveryMemberAndTheFrameAsTwoPairs) {
    WindowObject window;
    window.contentFrame = QRectF(10, 20, 300, 400);
    window.contentClassName = "ChartPanelViewController";
    window.id = 7;
    window.tabs.push_back(std::make_shared<WindowObject>());
    const nlohmann::json written = window;
    // The first pair is the position and the second the size, not the opposite corner: with x 10,
    // y 20, width 300 and height 400, corners would have given [310, 420] as the second pair.
    EXPECT_EQ(written.at("contentFrame"), nlohmann::json::parse("[[10, 20], [300, 400]]"));
    // The default node in "tabs" also has eight members, so values at their defaults are written
    // out and not skipped. A member added to the record changes both counts.
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(written.at("tabs").at(0).size(), 8u);

    const auto back = written.get<WindowObject>();
    EXPECT_EQ(back.contentFrame, window.contentFrame);
    EXPECT_EQ(back.id, 7);
    ASSERT_EQ(back.tabs.size(), 1u);

    // Apart from the link flag these are the defaults of a toolbar never set up, and they are
    // written like any other value.
    ToolbarPreferences toolbar;
    toolbar.storedLinkActive = true;
    const nlohmann::json toolbarJson = toolbar;
    EXPECT_EQ(toolbarJson.at("linkActiveKey"), true);
    EXPECT_EQ(toolbarJson.at("accountID"), -1);
    EXPECT_EQ(toolbarJson.at("leftWidgetKey"), "panel.accounts.Balance");
}

TEST(WorkspaceIndexTest, OnlyAValidOtherIndexNotifies) {
    WorkspaceManager manager;
    manager.workspaces = {titledWorkspace("a"), titledWorkspace("b"), titledWorkspace("c")};
    manager.notifications = std::make_shared<NotificationCenter>();
    int posted = 0;
    const ObserverRegistration observer =
        observe(manager.notifications, std::string(didChangeCurrentWorkspaceNotification),
                [&](const Notification&) { ++posted; });
    // The expected posts are a running total, because the rows share one manager and one counter.
    // Reordering the rows changes what each must expect.
    struct Row {
        int value;
        int expectedIndex;
        int expectedPosts;
    };
    // The manager starts at 0 with three workspaces, so valid indexes are 0 to 2. Row 0 sets the
    // index it already has, 3 is one past the end, -1 is below the start; all three leave the
    // index and the count alone. Row 1 moves the index and posts once.
    for (const Row& row : {Row{0, 0, 0}, Row{3, 0, 0}, Row{-1, 0, 0}, Row{1, 1, 1}}) {
        manager.setCurrentWorkspaceIndex(row.value);
        EXPECT_EQ(manager.currentWorkspaceIndex(), row.expectedIndex) << row.value;
        EXPECT_EQ(posted, row.expectedPosts) << row.value;
    }
}

class WorkspaceSaveTest : public ::testing::Test {
protected:
    // The kind has to be in the registry before a test calls makeController, which finds a panel's
    // factory there by class name.
    WorkspaceSaveTest() { folders_.registerFakeKind("ChartPanelViewController"); }

    // Stores the panels as tabs of the main window.
    bool saveTabs(WorkspaceManager& manager, std::vector<test::FakePanel*> panels) {
        // The callback replaces the main window instead of adding to it, so a second save with
        // fewer panels leaves no tab of the first one behind. Its return value tells the manager
        // whether the new folder may take the old one's place.
        return manager.save([&](Workspace& current, const std::string& folder) {
            current.mainWindow = std::make_shared<WindowObject>();
            bool written = true;
            for (test::FakePanel* panel : panels) {
                auto tab = std::make_shared<WindowObject>();
                // saveController stands to the left of `&&` so that it runs for every panel even
                // after one has failed; the other way round, the first failure would skip the
                // rest. The call also sets the number on both the tab record and the panel.
                written = saveController(*tab, *panel, manager, folder) && written;
                current.mainWindow->tabs.push_back(tab);
            }
            return written;
        });
    }

    // The index is 0 from the start, so this one workspace is the current one. save() needs that:
    // without a current workspace it refuses and never runs the callback.
    static std::shared_ptr<WorkspaceManager> oneWorkspace() {
        auto manager = std::make_shared<WorkspaceManager>();
        manager->workspaces = {titledWorkspace("main")};
        return manager;
    }

    test::WorkspaceFolders folders_;
};

TEST_F(WorkspaceSaveTest, ASecondSaveNumbersOnAndLeavesNoStaleFile) {
    auto manager = oneWorkspace();
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    test::FakePanel other("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    // This panel ends up without a number or a file, yet its tab does not make the save fail.
    test::FakePanel unnamed("SomethingElse");
    ASSERT_TRUE(saveTabs(*manager, {&chart, &other, &unnamed}));
    EXPECT_EQ(chart.id, 0);
    EXPECT_EQ(other.id, 1);
    EXPECT_EQ(unnamed.id, -1);
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    // The numbering goes on from the first save, which used 0 and 1. The same panel thus gets a
    // new file name with each save, and an id taken before a save must not be used to find its
    // file afterwards.
    EXPECT_EQ(chart.id, 2);

    const auto files = test::folderContents(folders_.workspace());
    // The two files are this save's panel and the layout. The panel files 0 and 1 went away with
    // the folder of the first save.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.contains("ChartPanelViewController(2).json"));
    EXPECT_TRUE(files.contains("WorkspaceManager.json"));
    EXPECT_FALSE(std::filesystem::exists(folders_.data() / "Workspace.new"));
    EXPECT_FALSE(std::filesystem::exists(folders_.data() / "Workspace.old"));

    // And it reads back: the layout names the file, the file makes the panel.
    WorkspaceManager next;
    // A separate manager has to get everything from the disk, so nothing left in the first
    // manager's memory can make this pass.
    WorkspacePtr restored = next.restore();
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->mainWindow->tabs.size(), 1u);
    std::unique_ptr<BaseViewController> panel =
        makeController(folders_.registry, *restored->mainWindow->tabs[0]);
    ASSERT_NE(panel, nullptr);
    // False means the panel came from its saved file; a panel that had to start without one
    // reports true.
    EXPECT_FALSE(panel->isNewController);
}

// A panel file kept aside survives the save that replaces the folder.
TEST_F(WorkspaceSaveTest, AKeptAsidePanelFileTravelsIntoTheNextFolder) {
    auto manager = oneWorkspace();
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    test::writeTextFile(folders_.workspace() / "ChartPanelViewController(0).json.bad", "kept bytes");
    // Two saves are needed here: the first carries the copy out of the folder it was put into, the
    // second out of a folder that was itself made by a save.
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    const auto files = test::folderContents(folders_.workspace());
    EXPECT_EQ(files.at("ChartPanelViewController(0).json.bad"), "kept bytes");
    EXPECT_TRUE(files.contains("ChartPanelViewController(2).json"));
    // The plain file 0 was written by this manager's own first save, so it is replaced without a
    // copy, even though the ".bad" file named after it stays.
    EXPECT_FALSE(files.contains("ChartPanelViewController(0).json"));
}

TEST_F(WorkspaceSaveTest, AFailedWriteLeavesTheLastLayoutByteForByte) {
    auto manager = oneWorkspace();
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    const auto before = test::folderContents(folders_.workspace());
    ASSERT_EQ(before.size(), 2u);

    // A text that is not UTF-8 cannot be encoded: the panel's write fails
    // after "Workspace.new" was begun.
    test::FakePanel broken("ChartPanelViewController", {}, {{"panel", std::string("\xff\xfe")}});
    testing::internal::CaptureStdout();
    // The good panel comes first, so its file is already in "Workspace.new" when the second one
    // fails. Clearing up has to remove a folder with content, not just an empty one.
    EXPECT_FALSE(saveTabs(*manager, {&chart, &broken}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "### Save failed\n");
    EXPECT_EQ(test::folderContents(folders_.workspace()), before);
    EXPECT_FALSE(std::filesystem::exists(folders_.data() / "Workspace.new"));
}

// A disk that takes no more refuses a panel's file, or the layout after the
// panels' files: the folder stays byte for byte, no half-written folder is
// left, the error log names the file, and the next save with room writes.
TEST_F(WorkspaceSaveTest, ASaveTheDiskRefusesLeavesTheLastLayoutByteForByte) {
    auto manager = oneWorkspace();
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    const auto before = test::folderContents(folders_.workspace());
    // Room is the largest size in bytes a file may grow to. With 0 the panel's file already fails
    // on its first byte; with 200 the short panel text fits and the longer layout does not. The
    // refused name stops at the bracket because the number in it changes from save to save.
    struct Case {
        const char* what;
        rlim_t room;
        const char* refused;
    };
    for (const Case& c : {Case{"the panel's file", 0, "ChartPanelViewController("},
                          Case{"the layout", 200, "WorkspaceManager.json"}}) {
        test::PipedStandardError errorLog;
        bool saved = true;
        {
            // Growing a file past the limit raises SIGXFSZ, whose default action ends the process,
            // so the signal is dealt with before the limit is set. The inner block ends before any
            // check runs, so the limit does not reach into the reading and comparing below.
            const test::FileSizeSignalAsTheTerminalSetsIt signal;
            test::FileSizeLimit full(c.room);
            saved = saveTabs(*manager, {&chart});
        }
        const std::string errors = errorLog.text();
        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(test::folderContents(folders_.workspace()), before) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folders_.data() / "Workspace.new")) << c.what;
        // The path in the message lies in "Workspace.new", which shows that the refused write was
        // aimed at the folder being built and not at the saved one.
        EXPECT_NE(
            errors.find("### Save failed: " + (folders_.data() / "Workspace.new/").string() + c.refused),
            std::string::npos)
            << c.what << ": " << errors;
    }
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    // The contents must differ now, since the panel's file carries a new number.
    EXPECT_NE(test::folderContents(folders_.workspace()), before);
}

// A save writes what the run read, and carries the rest of the folder on:
// a panel file no tab read (the tab's id names no file) is kept as
// "<file>.bad" beside the panel written in its place, earlier copies and
// other files keep their names, a folder comes whole. A file a tab read is
// the tab's and leaves no copy. The carried files are the old ones linked,
// so the old folder is whole until the new one takes its place.
TEST_F(WorkspaceSaveTest, WhatTheSaveDidNotWriteAndNoPanelReadIsKept) {
    // The registry's context and the test share this manager. That is how a file read while a
    // panel is built becomes known to fileWasRead() below and to the save.
    const auto manager = std::make_shared<WorkspaceManager>();
    auto context = std::make_shared<PanelContext>();
    context->workspaces = manager;
    folders_.registry.setContext(context);
    test::writeTextFile(folders_.bundle() / "ChartPanelViewController.json",
                        R"({"panel": "ChartPanelViewController", "from": "template"})");
    const auto ws = folders_.workspace();
    test::writeTextFile(ws / "ChartPanelViewController(0).json",
                        R"({"panel": "ChartPanelViewController", "drawings": 2})");
    test::writeTextFile(ws / "ChartPanelViewController(3).json",
                        R"({"panel": "ChartPanelViewController", "n": 3})");
    test::writeTextFile(ws / "ChartPanelViewController(3).json.bad", "an older copy");
    test::writeTextFile(ws / "notes.txt", "the user's own");
    test::writeTextFile(ws / "extra" / "inside.json", "in a folder");
    // The id 1e300 fits no integer and reads as -1, so the second tab names no file. The file with
    // number 3 is therefore on disk without any tab that reads it.
    const std::string layout =
        std::string(R"({"currentWorkspaceIndex": 0, "workspace": )") +
        workspaceText(R"(, "mainWindow": {"tabs": [)"
                      R"({"contentClassName": "ChartPanelViewController", "id": 0},)"
                      R"({"contentClassName": "ChartPanelViewController", "id": 1e300}]})") +
        "}";
    test::writeTextFile(ws / "WorkspaceManager.json", layout);
    const auto old = test::folderContents(ws);
    // The inode is taken before the save, while the file still has its first name, to be compared
    // with the carried file afterwards.
    struct stat oldFile {};
    ::stat((ws / "ChartPanelViewController(3).json").c_str(), &oldFile);

    const WorkspacePtr restored = manager->restore();
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->mainWindow->tabs.size(), 2u);
    std::vector<std::unique_ptr<BaseViewController>> panels;
    std::vector<bool> notRead;
    for (const WindowObjectPtr& tab : restored->mainWindow->tabs) {
        bool told = false;
        // The last argument is set when the tab's saved state could not be read. The result is
        // false for tab 0, which has its file, and true for the tab without a usable id, which
        // still gets a panel.
        panels.push_back(makeController(folders_.registry, *tab, ws.string() + "/", nullptr, nullptr, &told));
        ASSERT_NE(panels.back(), nullptr);
        notRead.push_back(told);
    }
    EXPECT_EQ(notRead, (std::vector<bool>{false, true}));
    EXPECT_FALSE(panels[0]->isNewController);
    EXPECT_TRUE(panels[1]->isNewController);
    EXPECT_TRUE(manager->fileWasRead((ws / "ChartPanelViewController(0).json").string()));
    EXPECT_FALSE(manager->fileWasRead((ws / "ChartPanelViewController(3).json").string()));

    test::FakePanel first("ChartPanelViewController", {},
                          {{"panel", "ChartPanelViewController"}, {"drawings", 2}});
    test::FakePanel second("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    // These two panels are written as 0 and 1. File 0 was read by its tab, so the new one simply
    // replaces it; file 3 was not, so the save must keep it under another name.
    ASSERT_TRUE(saveTabs(*manager, {&first, &second}));
    auto files = test::folderContents(ws);
    // "(3).json.bad" is taken by the older copy, so the next free name, with ".2" before ".bad",
    // is used and the older copy is not overwritten.
    EXPECT_EQ(files.at("ChartPanelViewController(3).json.2.bad"), old.at("ChartPanelViewController(3).json"));
    EXPECT_EQ(files.at("ChartPanelViewController(3).json.bad"), "an older copy");
    EXPECT_EQ(files.at("notes.txt"), "the user's own");
    EXPECT_EQ(files.at("extra/inside.json"), "in a folder");
    EXPECT_FALSE(files.contains("ChartPanelViewController(3).json"));
    EXPECT_FALSE(files.contains("ChartPanelViewController(0).json.bad")) << "read by its tab";
    EXPECT_TRUE(files.contains("ChartPanelViewController(0).json"));
    EXPECT_TRUE(files.contains("ChartPanelViewController(1).json"));
    // The seven are the layout, panels 0 and 1, the two copies of file 3, the notes and the file
    // inside "extra".
    EXPECT_EQ(files.size(), 7u);
    struct stat carried {};
    ::stat((ws / "ChartPanelViewController(3).json.2.bad").c_str(), &carried);
    EXPECT_EQ(carried.st_ino, oldFile.st_ino) << "linked, not moved out of the old folder";

    // The next save writes the same panels again: what it carried keeps its
    // names and no copy is made twice.
    ASSERT_TRUE(saveTabs(*manager, {&first, &second}));
    const auto again = test::folderContents(ws);
    // Panels 2 and 3 have taken the place of 0 and 1, so the total stays the same.
    EXPECT_EQ(again.size(), 7u);
    EXPECT_EQ(again.at("ChartPanelViewController(3).json.2.bad"), old.at("ChartPanelViewController(3).json"));
    EXPECT_TRUE(again.contains("ChartPanelViewController(2).json"));
    // The numbering has now reached 3, the number of the file that was kept. Under its plain name
    // the kept file would collide with this panel's.
    EXPECT_TRUE(again.contains("ChartPanelViewController(3).json"));
}

// Something in place of "WorkspaceManager.json" that cannot be read (a
// folder) is told and moved aside, a copy of the whole folder is kept, the
// terminal goes on with the shipped layout, and the save keeps every file it
// did not read.
TEST_F(WorkspaceSaveTest, ALayoutFileThatCannotBeReadKeepsTheFolder) {
    std::vector<std::pair<FileTrouble, std::string>> heard;
    // Troubles still waiting from earlier tests are dropped first, so that the list compared below
    // holds this test's alone.
    test::dropWaitingFileTroubles();
    setFileTroubleListener(
        [&](FileTrouble trouble, const std::string& path) { heard.emplace_back(trouble, path); });
    const auto ws = folders_.workspace();
    std::filesystem::create_directories(ws / "WorkspaceManager.json");
    test::writeTextFile(ws / "ChartPanelViewController(0).json",
                        R"({"panel": "ChartPanelViewController", "drawings": 2})");
    const auto manager = std::make_shared<WorkspaceManager>();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A null result does not leave the manager unusable: it still has a current workspace, and the
    // save further down depends on it.
    EXPECT_EQ(manager->restore(), nullptr);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // The listener holds a reference to the local list, so it has to be taken off before the test
    // ends.
    setFileTroubleListener(nullptr);
    EXPECT_EQ(heard, (std::vector<std::pair<FileTrouble, std::string>>{
                         {FileTrouble::notRead, (ws / "WorkspaceManager.json").string()}}));
    EXPECT_TRUE(std::filesystem::is_directory(ws / "WorkspaceManager.json.bad"));
    EXPECT_TRUE(
        test::folderContents(folders_.data() / "Workspace.bad").contains("ChartPanelViewController(0).json"));

    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    // The folder that stood in for the layout is carried through the save too, under the name it
    // was moved to.
    EXPECT_TRUE(std::filesystem::is_directory(ws / "WorkspaceManager.json.bad"));
    EXPECT_EQ(test::folderContents(ws).at("ChartPanelViewController(0).json.bad"),
              R"({"panel": "ChartPanelViewController", "drawings": 2})");
}

TEST_F(WorkspaceSaveTest, NoCurrentWorkspaceSavesAndDeletesNothing) {
    auto manager = oneWorkspace();
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    const auto before = test::folderContents(folders_.workspace());

    // setCurrentWorkspaceIndex would ignore 4 with a single workspace, so the index is set through
    // the call that takes it as it is. A file read from disk can lead to the same state.
    manager->restoreCurrentWorkspaceIndex(4);
    bool asked = false;
    // The lambda both records that it ran and returns true, so if save() did call it, it would be
    // told that the panels were written.
    EXPECT_FALSE(manager->save([&](Workspace&, const std::string&) { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(test::folderContents(folders_.workspace()), before);

    // Now the index is in order but the list is empty, the other way to have no current workspace.
    manager->workspaces.clear();
    manager->restoreCurrentWorkspaceIndex(0);
    EXPECT_FALSE(manager->save([&](Workspace&, const std::string&) { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(test::folderContents(folders_.workspace()), before);
}

TEST_F(WorkspaceSaveTest, RestoreWithoutAWorkspaceOrMainWindowFails) {
    // The first text has a main window but an index of 1 for its single workspace; the second has
    // index 0 and no main window. Both decode, so the single line on the console comes from
    // restore() and not from the decoder.
    for (const std::string& file :
         {std::string(R"({"currentWorkspaceIndex": 1, "workspace": )") +
              workspaceText(R"(, "mainWindow": {})") + "}",
          std::string(R"({"currentWorkspaceIndex": 0, "workspace": )") + workspaceText("") + "}"}) {
        test::writeTextFile(folders_.workspace() / "WorkspaceManager.json", file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(WorkspaceManager().restore(), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Workspace restore failed\n");
    }
}

// Numbers no integer holds (1e300, -1e300, a fraction, 1e19) in the index,
// the toolbar's ids or a window's id cost the file nothing but those
// values: the start reads the layout, every other window with its id, and
// keeps no copy aside.
TEST_F(WorkspaceSaveTest, NumbersNoIntegerHoldsReadAsTheirDefaultsAndTheLayoutStays) {
    // 1e300 and -1e300 lie far outside any 64-bit range, 2.5 has a fraction, and 1e19 is above the
    // largest signed 64-bit value, about 9.22e18. Each one is put into the index, both toolbar ids
    // and the second tab's id at once.
    for (const char* number : {"1e300", "-1e300", "2.5", "1e19"}) {
        SCOPED_TRACE(number);
        const std::string n(number);
        const std::string toolbar = R"({"leftWidgetKey": "l", "rightWidgetKey": "r", "accountID": )" + n +
                                    R"(, "assetID": )" + n + R"(, "linkActiveKey": true})";
        const std::string mainWindow =
            R"(, "mainWindow": {"tabs": [{"contentClassName": "ChartPanelViewController",
            "id": 3}, {"contentClassName": "ChartPanelViewController", "id": )" +
            n + R"(}]})";
        test::writeTextFile(folders_.workspace() / "WorkspaceManager.json",
                            R"({"currentWorkspaceIndex": )" + n +
                                R"(, "workspace": {"title": "t", "toolbarPreferences": )" + toolbar +
                                R"(, "opendWindows": [])" + mainWindow + "}}");
        WorkspaceManager manager;
        testing::internal::CaptureStdout();
        const WorkspacePtr current = manager.restore();
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_NE(current, nullptr) << console;
        EXPECT_EQ(console.find("DECODE FAILED"), std::string::npos) << console;
        EXPECT_FALSE(std::filesystem::exists(folders_.data() / "Workspace.bad"));
        // The default index of 0 matches the one workspace in the file, which is why restore()
        // succeeds even though the stored index was no use.
        EXPECT_EQ(manager.currentWorkspaceIndex(), 0);
        EXPECT_EQ(current->toolbarPreferences.widgetAccountID, -1);
        EXPECT_EQ(current->toolbarPreferences.assetID, -1);
        ASSERT_EQ(current->mainWindow->tabs.size(), 2u);
        EXPECT_EQ(current->mainWindow->tabs[0]->id, 3);
        EXPECT_EQ(current->mainWindow->tabs[1]->id, -1) << "a node without an id, restored without its panel";
    }
}

TEST_F(WorkspaceSaveTest, AnUnreadableFileIsKeptAsideAndTheBundleDefaultIsUsed) {
    // Valid JSON, but the required "workspace" is missing, so this fails in decoding and not in
    // parsing.
    test::writeTextFile(folders_.workspace() / "WorkspaceManager.json", R"({"workspaces": []})");
    test::writeTextFile(folders_.workspace() / "ChartPanelViewController(0).json", "{}");
    test::writeTextFile(folders_.bundle() / "WorkspaceManager.json",
                        std::string(R"({"currentWorkspaceIndex": 0, "workspace": )") +
                            workspaceText(R"(, "mainWindow": {})") + "}");
    testing::internal::CaptureStdout();
    const std::shared_ptr<WorkspaceManager> manager = WorkspaceManager::load();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("value WorkspaceManager\n### DECODE FAILED"), std::string::npos) << console;
    ASSERT_NE(manager->currentWorkspace(), nullptr);
    EXPECT_NE(manager->currentWorkspace()->mainWindow, nullptr);
    // The whole folder is copied, panel files included, and the original stays where it was; hence
    // both have equal contents.
    EXPECT_EQ(test::folderContents(folders_.data() / "Workspace.bad"),
              test::folderContents(folders_.workspace()));
    // Read again as it was (a run loads its list twice): no second copy.
    testing::internal::CaptureStdout();
    WorkspaceManager::load();
    testing::internal::GetCapturedStdout();
    // A folder that was already kept aside with these contents is not copied again, otherwise each
    // load of a damaged file would fill the disk with one more copy.
    EXPECT_FALSE(std::filesystem::exists(folders_.data() / "Workspace.2.bad"));

    // The next save replaces "Workspace"; the copy stays.
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    EXPECT_TRUE(
        test::folderContents(folders_.data() / "Workspace.bad").contains("ChartPanelViewController(0).json"));

    // Damaged again: a copy of its own beside the first.
    test::writeTextFile(folders_.workspace() / "WorkspaceManager.json", R"({"workspaces": 7})");
    testing::internal::CaptureStdout();
    WorkspaceManager::load();
    testing::internal::GetCapturedStdout();
    // Indexing the map gives an empty text when the file is missing, so a missing copy shows up as
    // a failed comparison and not as an exception.
    EXPECT_EQ(test::folderContents(folders_.data() / "Workspace.2.bad")["WorkspaceManager.json"],
              R"({"workspaces": 7})");
    EXPECT_EQ(test::folderContents(folders_.data() / "Workspace.bad")["WorkspaceManager.json"],
              R"({"workspaces": []})");
}

// A first start (no folder) and a start after an unreadable file without a
// shipped default both go on with a fresh workspace; the quit saves it and
// the next start brings the panel back.
TEST_F(WorkspaceSaveTest, AFirstStartOrAnUnreadableFileGoesOnWithAFreshWorkspaceThatIsSaved) {
    struct Start {
        const char* name;
        const char* file; // WorkspaceManager.json as found, none: no folder
        bool keptAside;
    };
    for (const Start start :
         {Start{"first start", nullptr, false}, Start{"unreadable", "{\"workspaces\": 3}", true}}) {
        // Both folders are removed because the rows share one fixture: the folder saved by the
        // first row would otherwise be found by the second, and an old "Workspace.bad" would
        // falsify the check for a kept copy.
        std::filesystem::remove_all(folders_.workspace());
        std::filesystem::remove_all(folders_.data() / "Workspace.bad");
        if (start.file) {
            test::writeTextFile(folders_.workspace() / "WorkspaceManager.json", start.file);
        }
        const auto manager = std::make_shared<WorkspaceManager>();
        testing::internal::CaptureStdout();
        // Null means there is no main window to rebuild. The current workspace checked below
        // exists all the same, and the save at quit needs it.
        EXPECT_EQ(manager->restore(), nullptr) << start.name;
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(console.find("Cannot copy"), std::string::npos) << start.name << ": " << console;
        if (!start.file) {
            EXPECT_EQ(console, "") << "a missing folder is no error";
        }
        EXPECT_EQ(std::filesystem::exists(folders_.data() / "Workspace.bad"), start.keptAside) << start.name;
        ASSERT_NE(manager->currentWorkspace(), nullptr) << start.name;

        // A panel is added; quitting saves.
        test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
        ASSERT_TRUE(saveTabs(*manager, {&chart})) << start.name;

        // The next start finds it; restoring reloads the same manager.
        const WorkspacePtr again = manager->restore();
        ASSERT_NE(again, nullptr) << start.name;
        ASSERT_EQ(again->mainWindow->tabs.size(), 1u) << start.name;
        EXPECT_EQ(again->mainWindow->tabs[0]->contentClassName, "ChartPanelViewController") << start.name;
        // restore() hands out the very object the manager holds as current, so changes made
        // through the result are the ones the next save writes.
        EXPECT_EQ(manager->currentWorkspace(), again) << start.name;
    }
}

// A window `levels` tabs deep.
std::string nestedWindows(int levels) {
    // One level gives `{"tabs": [{}]}`. Each level opens an object and an array around the
    // innermost empty object, so n levels nest 2n + 1 deep.
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += R"({"tabs": [)";
    }
    text += "{}";
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

// A tree deeper than a stored file may be fails as a whole, in memory or in the
// file read at logon (kept aside like any unreadable file; the terminal goes on
// with a fresh workspace).
TEST_F(WorkspaceSaveTest, ATreeNestedTooDeepFailsAndTheFileIsKeptAside) {
    // 31 levels nest 63 deep and are accepted; 32 levels nest 65 deep and are refused. Changing
    // how windows nest in the JSON moves this border.
    EXPECT_NO_THROW((void)nlohmann::json::parse(nestedWindows(31)).get<WindowObject>());
    EXPECT_ANY_THROW((void)nlohmann::json::parse(nestedWindows(32)).get<WindowObject>());
    // At this depth, decoding one window inside another by recursion could use up the stack, so
    // the tree has to be refused on the way down and not after it was built.
    EXPECT_ANY_THROW((void)nlohmann::json::parse(nestedWindows(20'000)).get<WindowObject>());

    const std::string deep = std::string(R"({"currentWorkspaceIndex": 0, "workspace": )") +
                             workspaceText(R"(, "mainWindow": )" + nestedWindows(20'000)) + "}";
    test::writeTextFile(folders_.workspace() / "WorkspaceManager.json", deep);
    testing::internal::CaptureStdout();
    const std::shared_ptr<WorkspaceManager> manager = WorkspaceManager::load();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("value WorkspaceManager\n### DECODE FAILED"), std::string::npos);
    ASSERT_NE(manager->currentWorkspace(), nullptr);
    // A fresh workspace may have no main window or an empty one. Either is accepted; what matters
    // is that no part of the deep tree was taken over.
    EXPECT_TRUE(manager->currentWorkspace()->mainWindow == nullptr ||
                manager->currentWorkspace()->mainWindow->tabs.empty());
    EXPECT_EQ(test::folderContents(folders_.data() / "Workspace.bad")["WorkspaceManager.json"], deep);
}

TEST_F(WorkspaceSaveTest, ASaveStoppedBetweenItsRenamesIsRecovered) {
    auto manager = oneWorkspace();
    test::FakePanel chart("ChartPanelViewController", {}, {{"panel", "ChartPanelViewController"}});
    ASSERT_TRUE(saveTabs(*manager, {&chart}));
    const auto before = test::folderContents(folders_.workspace());
    // This is the state after the old folder was moved out and before the new one was moved in:
    // the layout exists solely as "Workspace.old".
    std::filesystem::rename(folders_.workspace(), folders_.data() / "Workspace.old");

    // load() has to move the folder back before it reads the layout. If it read first, the missing
    // folder would look like a first start and the saved panels would be lost from view.
    const std::shared_ptr<WorkspaceManager> loaded = WorkspaceManager::load();
    EXPECT_EQ(loaded->workspaces.size(), 1u);
    EXPECT_EQ(test::folderContents(folders_.workspace()), before);
}

} // namespace
} // namespace quantelo
