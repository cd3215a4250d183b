/*
 * Checks how a stored window record becomes a panel: its class name is looked up among the known
 * names, its file is decoded by the kind's factory, and the bundled template takes over when the
 * file is missing or refused. The creation tests share a folder set with one registered fake kind
 * and go through make(), which also captures the console, because the printed messages are part of
 * what is expected. The panels carry their JSON as state, and its "from" entry tells file and
 * template apart. Other tests cover names, display names and modal panels.
 */
#include "../WorkspaceTestSupport.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/JsonFileStore.h"
#include "support/TestPaths.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quantelo {
namespace {

// Binary mode and a plain byte copy allow an exact comparison with what was written. A file that
// cannot be opened gives an empty string.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The holder's name is tried before the table's, and a name must match in full. An unlisted holder
// such as LockPanelViewController falls through to the table, while a "Quantelo." prefix or one
// extra letter leaves no match.
TEST(PanelRegistryNameTest, WholeNamesOnlyHolderFirst) {
    test::WorkspaceFolders folders;
    struct Row {
        const char* holder;
        const char* table;
        std::optional<std::string> expected;
    };
    for (const Row& row : {
             Row{"ChartPanelViewController", "PositionsTableViewController", "ChartPanelViewController"},
             Row{"LockPanelViewController", "PositionsTableViewController", "PositionsTableViewController"},
             Row{"Quantelo.ChartPanelViewController", "", std::nullopt},
             Row{"ChartPanelViewControllerX", "xWatchListTableViewController", std::nullopt},
             Row{"NotificationsViewController", "", std::nullopt}, // a panel kept out of the workspace
         }) {
        test::FakePanel panel(row.holder, row.table);
        EXPECT_EQ(registryName(&panel), row.expected) << row.holder << " / " << row.table;
    }
    EXPECT_EQ(registryName(nullptr), std::nullopt);
    EXPECT_EQ(PanelRegistry::panelRegistryNames().front(), "WatchListTableViewController");
    EXPECT_EQ(PanelRegistry::panelRegistryNames().back(), "MarketConsensusViewController");
    // Registration follows the same rule: the name differs only in the case of its first letter
    // and is refused.
    EXPECT_FALSE(PanelRegistry().registerPanel("chartPanelViewController", {}));
}

// What the add-panel menu and the messages naming a panel show: an English
// name for every panel name, never the class name.
TEST(PanelRegistryNameTest, EveryPanelNameHasAnEnglishDisplayName) {
    // The English texts are read from the resource folder, so the root is set before the first
    // lookup.
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    for (std::string_view name : PanelRegistry::panelNames()) {
        const std::string_view key = workspacePanelDisplayNameKey(name);
        EXPECT_FALSE(key.empty()) << name << " has no display name key";
        // An empty key passes here, because the check above has already reported it and looking it
        // up would add a second, misleading message.
        EXPECT_TRUE(key.empty() ||
                    AppLocale::localizedString(AppLocale(AppLocale::English), std::string(key)).has_value())
            << name << ": \"" << key << "\" has no English text";
        // An unknown name comes back unchanged, as the last check shows, so getting the name
        // itself would mean that no display name was found.
        EXPECT_NE(PanelRegistry::displayName(name), std::string(name));
    }
    EXPECT_EQ(PanelRegistry::displayName("OrderEntryViewController"), "Order entry");
    EXPECT_EQ(PanelRegistry::displayName("NoSuchViewController"), "NoSuchViewController");
}

class PanelCreationTest : public ::testing::Test {
protected:
    PanelCreationTest() {
        folders_.registerFakeKind("ChartPanelViewController");
        // Templates lie in the bundle under the bare class name; a user's file adds the id, as in
        // "ChartPanelViewController(4).json".
        test::writeTextFile(folders_.bundle() / "ChartPanelViewController.json",
                            R"({"panel": "ChartPanelViewController", "from": "template"})");
    }

    // The two optional results are passed on as null when a test does not ask for them, so
    // makeController is also run without them.
    std::unique_ptr<BaseViewController> make(const std::string& name, std::int64_t id, std::string& console,
                                             std::string* keptAside = nullptr, bool* notRead = nullptr) {
        WindowObject record;
        record.contentClassName = name;
        record.id = id;
        // Stdout capture takes one start and one end, so it encloses just the call and nothing in
        // between may return early.
        testing::internal::CaptureStdout();
        std::unique_ptr<BaseViewController> panel = makeController(
            folders_.registry, record, folders_.workspace().string(), keptAside, nullptr, notRead);
        console = testing::internal::GetCapturedStdout();
        return panel;
    }

    // The cast is unchecked and relies on every panel made in these tests being a FakePanel. A
    // state without "from" gives an empty string.
    static std::string origin(const BaseViewController& panel) {
        return static_cast<const test::FakePanel&>(panel).state().value("from", std::string());
    }

    test::WorkspaceFolders folders_;
};

TEST_F(PanelCreationTest, AFileOrElseTheTemplateMakesThePanel) {
    // Apart from its 100,000 nested arrays the text is well-formed and names the right panel, so
    // its depth alone gets it refused.
    const std::string deep = R"({"panel": "ChartPanelViewController", "from": "file", "state": )" +
                             std::string(100'000, '[') + std::string(100'000, ']') + "}";
    const std::string failed = "### CONTROLLER DECODE FAILED 🤬\n";
    struct Row {
        const char* fileText; // nullptr: no file
        const char* expectedOrigin;
        // True whenever the template made the panel, whether the file was missing or refused.
        bool expectedNew;
        const char* expectedConsole;
        bool keptAside; // the file moved to ".bad" (the console then names it)
    };
    // The third row is valid JSON but names another kind. It is treated like broken text:
    // template, failure message and the file moved aside.
    for (const Row& row : {
             Row{R"({"panel": "ChartPanelViewController", "from": "file"})", "file", false, "", false},
             Row{nullptr, "template", true, "### CONTROLLER NO LOCAL DATA\n", false},
             Row{R"({"panel": "OrderEntryViewController"})", "template", true, failed.c_str(), true},
             Row{"not json", "template", true, failed.c_str(), true},
             // Nesting deeper than a stored file may.
             Row{deep.c_str(), "template", true, failed.c_str(), true},
         }) {
        // The deeply nested text is over 200,000 characters long, so the trace shows only the
        // first 60.
        SCOPED_TRACE(row.fileText ? std::string(row.fileText).substr(0, 60) : "no file");
        const auto file = folders_.data() / "Workspace" / "ChartPanelViewController(4).json";
        const std::filesystem::path bad = file.string() + ".bad";
        // All rows share id 4, so the file and its ".bad" form from the row before are removed
        // first.
        std::filesystem::remove(file);
        std::filesystem::remove(bad);
        if (row.fileText != nullptr) {
            test::writeTextFile(file, row.fileText);
        }
        std::string console;
        std::string keptAside;
        std::unique_ptr<BaseViewController> panel = make("ChartPanelViewController", 4, console, &keptAside);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(origin(*panel), row.expectedOrigin);
        EXPECT_EQ(panel->isNewController, row.expectedNew);
        if (!row.keptAside) {
            EXPECT_EQ(console, row.expectedConsole);
            EXPECT_EQ(keptAside, "");
            EXPECT_FALSE(std::filesystem::exists(bad));
            continue;
        }
        // What the next save would write over is kept whole, and named.
        EXPECT_EQ(console, failed + "The unreadable file is kept as " + bad.string() + "\n");
        EXPECT_EQ(keptAside, bad.string());
        // The file is moved, not copied, so the panel's next save finds its place free.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(readText(bad), row.fileText);
    }

    // Without a template the file stays where it is, for the placeholder.
    std::filesystem::remove(folders_.bundle() / "ChartPanelViewController.json");
    const auto file = folders_.data() / "Workspace" / "ChartPanelViewController(6).json";
    test::writeTextFile(file, "not json");
    std::string console;
    std::string keptAside;
    EXPECT_EQ(make("ChartPanelViewController", 6, console, &keptAside), nullptr);
    EXPECT_EQ(console, failed);
    EXPECT_EQ(keptAside, "");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(make("ChartPanelViewController", 5, console), nullptr);
    EXPECT_EQ(console, "### CONTROLLER NO LOCAL DATA\n");
    // Making a panel by name alone, with no record, depends on the template as well.
    EXPECT_EQ(makePanelController(folders_.registry, "ChartPanelViewController"), nullptr);
}

// A kind that reads its file's text itself is given the text instead of the
// document; what it refuses or throws on makes the template's panel.
TEST_F(PanelCreationTest, AKindReadingItsTextIsGivenTheFileText) {
    // The factory is copied out, given a text decoder and registered again under the same name,
    // which replaces the earlier entry.
    PanelFactory factory = *folders_.registry.factory("ChartPanelViewController");
    factory.decodeText = [](const PanelContext&,
                            std::string_view text) -> std::unique_ptr<BaseViewController> {
        if (text.find("throw") != std::string_view::npos) {
            // The exception has to end inside makeController and count as a refusal, the same as
            // the null returned below.
            throw std::runtime_error("unreadable");
        }
        std::optional<nlohmann::json> json = parseJsonText(text);
        if (!json || !json->contains("from")) {
            return nullptr;
        }
        (*json)["read"] = "text";
        return std::make_unique<test::FakePanel>("ChartPanelViewController", std::string(), *json);
    };
    folders_.registry.registerPanel("ChartPanelViewController", std::move(factory));
    struct Row {
        const char* fileText;
        const char* expectedOrigin;
        const char* expectedConsole;
    };
    for (const Row& row : {
             Row{R"({"from": "file"})", "file", ""},
             Row{R"({"panel": "ChartPanelViewController"})", "template",
                 "### CONTROLLER DECODE FAILED 🤬\n"},
             Row{R"({"from": "file", "throw": 1})", "template", "### CONTROLLER DECODE FAILED 🤬\n"},
         }) {
        SCOPED_TRACE(row.fileText);
        test::writeTextFile(folders_.data() / "Workspace" / "ChartPanelViewController(4).json", row.fileText);
        std::string console;
        std::unique_ptr<BaseViewController> panel = make("ChartPanelViewController", 4, console);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(origin(*panel), row.expectedOrigin);
        EXPECT_EQ(static_cast<const test::FakePanel&>(*panel).state().value("read", std::string()), "text");
        // Only the first line is compared, because a second one names the file kept aside. For an
        // empty console find returns npos, and npos + 1 wraps to 0, so the result is the empty
        // string the first row expects.
        EXPECT_EQ(console.substr(0, console.find('\n') + 1), row.expectedConsole);
    }
    // The kind's document decoder must not run at all once a text decoder is present.
    EXPECT_EQ(folders_.decodeCalls, 0);
}

// A stored tab whose state is not found (no file for its id, an id no file
// can have, something there that cannot be read) gets its kind's template
// and the caller is told, so the user can be; a first start, with no folder
// yet, is told nothing. Something unreadable is moved aside, not lost.
TEST_F(PanelCreationTest, AStoredPanelWhoseFileIsNotReadIsItsTemplateAndTold) {
    const auto file = [&](std::int64_t id) {
        return folders_.workspace() / ("ChartPanelViewController(" + std::to_string(id) + ").json");
    };
    struct Row {
        const char* what;
        std::int64_t id;
        // Runs after the workspace folder has been emptied and made again, so a row can add to it
        // or, for the first start, remove it altogether.
        std::function<void()> arrange;
        const char* expectedOrigin;
        bool expectedNotRead;
    };
    const std::vector<Row> rows{
        {"its file", 4,
         [&] { test::writeTextFile(file(4), R"({"panel": "ChartPanelViewController", "from": "file"})"); },
         "file", false},
        {"another tab's file only", 5, [&] { test::writeTextFile(file(0), R"({"from": "file"})"); },
         "template", true},
        {"a negative id (or one beyond every integer)", -1, [] {}, "template", true},
        {"a first start", 4, [&] { std::filesystem::remove_all(folders_.workspace()); }, "template", false},
        {"a folder in place of its file", 4, [&] { std::filesystem::create_directories(file(4) / "inside"); },
         "template", true},
    };
    for (const Row& row : rows) {
        std::filesystem::remove_all(folders_.workspace());
        std::filesystem::create_directories(folders_.workspace());
        row.arrange();
        std::string console;
        // Starts as false, so a call that leaves the flag alone counts as not told.
        bool notRead = false;
        std::unique_ptr<BaseViewController> panel =
            make("ChartPanelViewController", row.id, console, nullptr, &notRead);
        ASSERT_NE(panel, nullptr) << row.what;
        EXPECT_EQ(origin(*panel), row.expectedOrigin) << row.what;
        EXPECT_EQ(notRead, row.expectedNotRead) << row.what;
    }
    // The last row's folder was moved aside with its contents. This holds only while that row
    // stays last, since each row begins by clearing the workspace.
    EXPECT_TRUE(std::filesystem::is_directory(file(4).string() + ".bad/inside"));
}

TEST_F(PanelCreationTest, NamesOutsideTheTableAndEmptySlotsMakeNothingAndReadNothing) {
    // Files a careless join of name and id would reach.
    test::writeTextFile(folders_.data() / "x(1).json", R"({"panel": "ChartPanelViewController"})");
    test::writeTextFile(folders_.data() / "Workspace" / "A" / "B(1).json",
                        R"({"panel": "ChartPanelViewController"})");
    test::writeTextFile(folders_.data() / "Workspace" / "chartpanelviewcontroller(1).json", "{}");
    test::writeTextFile(folders_.data() / "Workspace" / "PositionsTableViewController(1).json", "{}");
    test::writeTextFile(folders_.bundle() / "PositionsTableViewController.json", "{}");
    struct Row {
        const char* name;
        std::int64_t id;
    };
    // The first three names are not in the table: one has the wrong case, and two contain path
    // separators that would lead to the files written above. The fourth is a real panel name whose
    // slot has no factory, so it makes nothing although its file and its template exist.
    for (const Row& row : {Row{"chartpanelviewcontroller", 1}, Row{"../x", 1}, Row{"A/B", 1},
                           Row{"PositionsTableViewController", 1}}) {
        std::string console;
        EXPECT_EQ(make(row.name, row.id, console), nullptr) << row.name;
        // Even the message for missing local data must be absent, which shows that creation
        // stopped before it looked for a file.
        EXPECT_EQ(console, "") << row.name;
    }
    EXPECT_EQ(folders_.decodeCalls, 0);
    EXPECT_EQ(makePanelController(folders_.registry, "../x"), nullptr);
}

TEST_F(PanelCreationTest, ModalPanelsByName) {
    // Every factory is handed the context the shell gave the registry.
    const auto context = std::make_shared<const PanelContext>();
    folders_.registry.setContext(context);
    std::vector<std::string> asked;
    std::vector<const PanelContext*> handed;
    PanelFactory password;
    // One factory serves both password dialogs. It is registered under
    // ChangePasswordViewController and learns from the name argument which of the two was asked
    // for.
    password.makeModal = [&](const PanelContext& given,
                             std::string_view name) -> std::unique_ptr<BaseViewController> {
        asked.emplace_back(name);
        // Only the address is kept. The local shared pointer keeps the context alive to the end of
        // the test, so the comparison still holds after the registry has let go of it.
        handed.push_back(&given);
        return std::make_unique<test::FakePanel>("ChangePasswordViewController");
    };
    folders_.registry.registerPanel("ChangePasswordViewController", std::move(password));
    EXPECT_NE(makeModalController(folders_.registry, "ChangeTradingPasswordViewController"), nullptr);
    EXPECT_NE(makeModalController(folders_.registry, "ChangePasswordViewController"), nullptr);
    folders_.registry.setContext(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"ChangeTradingPasswordViewController",
                                               "ChangePasswordViewController"}));
    EXPECT_EQ(handed, (std::vector<const PanelContext*>{context.get(), context.get()}));
    EXPECT_EQ(makeModalController(folders_.registry, "WithdrawalViewController"), nullptr); // empty slot
    // The chart kind has a factory, but none that makes a modal panel, so the result is null just
    // as for the empty slot.
    EXPECT_EQ(makeModalController(folders_.registry, "ChartPanelViewController"), nullptr); // not a dialog
}

} // namespace
} // namespace quantelo
