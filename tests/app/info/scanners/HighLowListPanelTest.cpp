// The high and low list over a fake scanner port: which rows each side keeps,
// the exchange checks, the row limits, clearing and searching, the link of a
// clicked row, the saved choice, the settings and a reconnection.

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/CheckedPopUpButton.h"
#include "controls/inputs/SelectorObject.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/HighLowListTableAdapter.h"
#include "info/scanners/HighLowListViewController.h"
#include "instruments/SymbolInfo.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/model/IntDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/panel/PanelScannerStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>

#include "foundation/dates/FormatType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace quantelo {
namespace {

// Runs the real list panel against an in-memory scanner store and checks what it shows, saves and
// asks for. The fixture hands the fake to a panel through the context; the panel's subscribe call
// leaves its receiver in the fake, and deliver() then sends rows to that receiver from a second
// thread. The results reach the widgets through the main queue, so a test has to process events
// before it looks, which shows() and settle() do. The row filter is also tested alone, without a
// panel. The last test writes pictures for both themes.
class FakeHighLowScanners final : public PanelScannerStore {
public:
    std::vector<Available> availableAlgorithms(AlgorithmType,
                                               const std::vector<std::int64_t>&) const override {
        return {};
    }
    std::vector<Available> availableAlgorithmsOfTypes(const std::vector<AlgorithmType>&) const override {
        return {};
    }
    // A later subscription replaces the receiver, so with two panels alive the rows go to the one
    // that subscribed last. The log of types keeps growing, and the tests count it.
    void subscribe(AlgorithmType type, const Receiver& receiver) override {
        subscriptions.push_back(type);
        current = receiver;
    }
    void subscribeToAlgorithms(const std::vector<std::int64_t>&, const Receiver&) override {}
    void unsubscribe(const Receiver&) override { ++unsubscriptions; }

    // Delivers from another thread, as the store does.
    void deliver(const AlgorithmDelegate::Infos& infos, AlgorithmSubType subType) {
        // The lock holds the receiver alive for the whole call. With no live receiver the
        // assertion records a failure and leaves this function, but not the calling test.
        const auto receiver = current.lock();
        ASSERT_TRUE(receiver);
        // The join means the receiver's call has returned when deliver() does, so two deliveries
        // cannot overlap. The shown rows may still lag behind, as they wait for the main queue.
        std::thread([receiver, infos, subType] { receiver->algorithmInfosChanged(infos, subType); }).join();
    }

    std::vector<AlgorithmType> subscriptions;
    int unsubscriptions = 0;
    // Weak, so the fake does not keep a receiver alive after its panel is gone.
    std::weak_ptr<AlgorithmDelegate> current;
};

std::shared_ptr<AlgorithmInfo> row(const std::string& name, std::uint64_t priority,
                                   const std::string& exchange) {
    // Increased before use, so the first row gets 501. Two rows with the same name are still
    // different instruments, even "A" sent twice in one test. The counter runs on across tests, so
    // no expectation may rest on a particular id.
    static std::int32_t next = 500;
    ++next;
    // The tradable and the instrument id are the same number here; a test that must tell them
    // apart sets its own SymbolID.
    auto info = std::make_shared<AlgorithmInfo>(40, SymbolID(1, next, false, next));
    info->algorithmName = "Highs and lows";
    info->instrumentName = name;
    info->priority = priority;
    info->mdExchangeName = exchange;
    return info;
}

// Keeps the order of the rows, so a comparison with the result checks the sorting as well as the
// choice of rows.
std::vector<std::string> names(const highLowRows::Infos& rows) {
    std::vector<std::string> made;
    for (const auto& info : rows) {
        made.push_back(info->instrumentName);
    }
    return made;
}

// Each side's rows: the exchange and instrument filters, the limit's
// delivered order, the priority ranking (unsigned, stable) and the cut.
TEST(HighLowRowsTest, TheKeptRowsFollowTheFiltersAndTheLimit) {
    // One row more than the default limit, so that exactly one has to go. All the R rows share
    // priority 5, which leaves their delivered order to decide between them.
    highLowRows::Infos hundredAndOne;
    for (int index = 0; index < 100; ++index) {
        hundredAndOne.push_back(row("R" + std::to_string(index), 5, "SIM"));
    }
    // Placed in the middle, so it can come first through its priority alone. Read as a signed
    // number, 2^63 would be negative and would rank last instead.
    hundredAndOne.insert(hundredAndOne.begin() + 50, row("TOP", std::uint64_t{1} << 63, "SIM"));
    const auto a = row("A", 1, "SIM");
    const auto b = row("B", 3, "XET");
    const auto c = row("C", 3, "SIM");
    const auto d = row("D", 2, "SIM");
    // Delivered as A 1, B 3, C 3, D 2. Ranked by priority with ties in delivered order, that is B,
    // C, D, A.
    const highLowRows::Infos four{a, b, c, d};

    struct Case {
        const char* what;
        highLowRows::Infos rows;
        std::size_t limit;
        std::set<std::string> exchanges;
        // Without a value the rows are not filtered by instrument.
        std::optional<std::unordered_set<SymbolID>> checked;
        std::vector<std::string> expected;
    };
    // The filters must come before the cut. With SIM alone and limit 2, B goes first, leaving A 1,
    // C 3 and D 2, of which C and D stay. Cutting first would keep B and C, and then lose B to the
    // exchange filter, leaving a single row.
    const std::vector<Case> cases{
        {"within the limit: delivered order", four, 4, {"SIM", "XET"}, std::nullopt, {"A", "B", "C", "D"}},
        {"over the limit: by priority, ties delivered",
         four,
         3,
         {"SIM", "XET"},
         std::nullopt,
         {"B", "C", "D"}},
        {"limit 1: the first of the highest", four, 1, {"SIM", "XET"}, std::nullopt, {"B"}},
        {"an unchecked exchange's rows go first", four, 2, {"SIM"}, std::nullopt, {"C", "D"}},
        {"no exchange: nothing", four, 100, {}, std::nullopt, {}},
        {"checked instruments only",
         four,
         100,
         {"SIM", "XET"},
         std::unordered_set<SymbolID>{a->infoSymbolID, d->infoSymbolID},
         {"A", "D"}},
    };
    for (const auto& each : cases) {
        HighLowChoices choices;
        // The limit is set for the lows, so the call below has to ask for that side; the highs
        // have a limit of their own.
        choices.maxNumberOfRowsLow = each.limit;
        choices.checkedSymbolIDs = each.checked;
        EXPECT_EQ(
            names(highLowRows::keptRows(each.rows, choices, each.exchanges, HighLowSide::lows, nullptr)),
            each.expected)
            << each.what;
    }

    // Left at its defaults, which shows that the highs' limit starts at 100. TOP takes the first
    // place and R0 to R98 the other 99, so R99 falls out.
    HighLowChoices hundred;
    const auto kept = highLowRows::keptRows(hundredAndOne, hundred, {"SIM"}, HighLowSide::highs, nullptr);
    ASSERT_EQ(kept.size(), 100U);
    EXPECT_EQ(kept.front()->instrumentName, "TOP") << "2^63 ranks above the rest";
    EXPECT_EQ(kept[1]->instrumentName, "R0");
    EXPECT_EQ(kept.back()->instrumentName, "R98") << "the last delivered of the lowest is dropped";
}

class HighLowListPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before the queue and before any widget.
        test::testApplication();
        // Work the panels hand to the main queue runs on the widgets' thread.
        mainQueue = std::make_unique<ScopedQtMainQueue>();
        // Done before a panel is built, since the tests compare its texts word for word.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The rows' times are searched too: read in UTC, they hold no "A".
        FormatType::setGlobalTimeZone("UTC");
        // A new, empty dictionary for each test, so a symbol is known only if the test itself puts
        // it there.
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        context.lookups = SessionLookups::over(cache);
        // Set after the lookups are assigned, because that assignment replaces the whole object
        // and would drop these callbacks. They record the id and fetch nothing, so an unknown
        // symbol stays unknown until the test adds it.
        context.lookups.requests.requestInstrument = [this](std::int32_t id) {
            requestedByInstrumentID.push_back(id);
        };
        context.lookups.requests.requestInstrumentByTradableID = [this](std::int64_t id) {
            requested.push_back(id);
        };
        context.scanners = scanners;
    }

    // Builds a panel either from a saved state or as a new one. The state is read before the view
    // is loaded, so the view comes up with the restored choice. On return the subscription is
    // made, but no row has been delivered to this panel.
    std::unique_ptr<HighLowListViewController> makePanel(const nlohmann::json* saved = nullptr) {
        auto panel = std::make_unique<HighLowListViewController>(context);
        if (saved != nullptr) {
            panel->initFromDecoder(*saved);
        } else {
            panel->isNewController = true;
        }
        panel->resize(700, 300);
        panel->loadViewIfNeeded();
        return panel;
    }

    // Waits until the side shows the names.
    static bool shows(HighLowListViewController& panel, HighLowSide side,
                      const std::vector<std::string>& wanted) {
        // Processing events lets the queued deliveries run; the short sleep keeps the loop from
        // spinning. Names and order must match exactly. A list that already matches returns true
        // in the first pass, and after three seconds without a match the answer is false.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            QApplication::processEvents();
            if (names(panel.shownInfos(side)) == wanted) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Gives queued work at least 100 ms (20 rounds of 5 ms) to finish. Needed before checking that
    // something did not change, or a late update could arrive after the check; shows() cannot do
    // this, as it stops at the first match.
    static void settle() {
        for (int round = 0; round < 20; ++round) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Lists the picker's entries in its own order, which the tests expect to be sorted by name:
    // NEW, SIM, XET.
    static std::vector<std::pair<std::string, bool>> checks(HighLowListViewController& panel) {
        std::vector<std::pair<std::string, bool>> made;
        for (const auto& value : panel.exchangePicker()->values) {
            made.emplace_back(value->key, value->selected);
        }
        return made;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeHighLowScanners> scanners = std::make_shared<FakeHighLowScanners>();
    // A pointer, because the queue is made in SetUp after the application, while a plain member
    // would be built together with the fixture.
    std::unique_ptr<ScopedQtMainQueue> mainQueue;
    PanelContext context;
    // Ids asked for by tradable id; the list below holds those asked for by instrument id, so a
    // test can tell which way a request went.
    std::vector<std::int64_t> requested;
    std::vector<std::int32_t> requestedByInstrumentID;
};

// A fresh panel subscribes and waits; the first delivery checks its new
// exchanges and shows its rows; after one uncheck a new exchange arrives
// unchecked and its rows stay hidden; other sub-types change nothing.
TEST_F(HighLowListPanelTest, DeliveriesFillTheSidesUnderTheExchangeChecks) {
    const auto panel = makePanel();
    EXPECT_EQ(scanners->subscriptions, (std::vector<AlgorithmType>{AlgorithmType::highLow}));
    EXPECT_FALSE(panel->waitingLabel(HighLowSide::lows)->isHidden());
    EXPECT_EQ(panel->waitingLabel(HighLowSide::lows)->text(), "Waiting for data…");

    // No exchange is known yet and none has been unchecked, so both arrive checked and both rows
    // show.
    scanners->deliver({row("A", 1, "SIM"), row("B", 2, "XET")}, AlgorithmSubType::low);
    EXPECT_TRUE(shows(*panel, HighLowSide::lows, {"A", "B"}));
    EXPECT_TRUE(panel->waitingLabel(HighLowSide::lows)->isHidden());
    scanners->deliver({row("H", 1, "SIM")}, AlgorithmSubType::high);
    EXPECT_TRUE(shows(*panel, HighLowSide::highs, {"H"}));
    settle();
    EXPECT_EQ(checks(*panel), (std::vector<std::pair<std::string, bool>>{{"SIM", true}, {"XET", true}}));

    // The set passed is what stays checked. XET is missing from it, so B disappears without a new
    // delivery.
    panel->selectionChanged(*panel->exchangePicker(), {"SIM"});
    EXPECT_TRUE(shows(*panel, HighLowSide::lows, {"A"}));
    // The choice is now partial, so NEW is added unchecked and N stays hidden, although its
    // priority is higher than A's.
    scanners->deliver({row("A", 1, "SIM"), row("N", 2, "NEW")}, AlgorithmSubType::low);
    EXPECT_TRUE(shows(*panel, HighLowSide::lows, {"A"})) << "a new exchange arrives unchecked";
    settle();
    EXPECT_EQ(checks(*panel),
              (std::vector<std::pair<std::string, bool>>{{"NEW", false}, {"SIM", true}, {"XET", false}}));

    // A sub-type that belongs to neither side. Taken for a high, it would replace H with G.
    scanners->deliver({row("G", 1, "SIM")}, AlgorithmSubType::gainers);
    settle();
    EXPECT_EQ(names(panel->shownInfos(HighLowSide::highs)), (std::vector<std::string>{"H"}));
    EXPECT_TRUE(panel->allExchanges().contains("SIM"));

    // With nothing checked the side is empty and the waiting text returns, even though rows have
    // been delivered.
    panel->selectionChanged(*panel->exchangePicker(), {});
    EXPECT_TRUE(shows(*panel, HighLowSide::lows, {}));
    EXPECT_FALSE(panel->waitingLabel(HighLowSide::lows)->isHidden());
}

// A limit change rebuilds its own side only; clear-table empties the active
// side, the next delivery refills it; the search text filters both tables
// and the bar counts the lows.
TEST_F(HighLowListPanelTest, LimitsClearingAndSearchActOnTheirSide) {
    const auto panel = makePanel();
    scanners->deliver({row("AA", 1, "SIM"), row("AB", 3, "SIM"), row("C", 2, "SIM")}, AlgorithmSubType::low);
    scanners->deliver({row("AH", 1, "SIM"), row("AI", 2, "SIM")}, AlgorithmSubType::high);
    ASSERT_TRUE(shows(*panel, HighLowSide::lows, {"AA", "AB", "C"}));
    ASSERT_TRUE(shows(*panel, HighLowSide::highs, {"AH", "AI"}));

    // The active table decides which settings are listed: with the left one, the lows' limit comes
    // last.
    panel->setActiveQuickTable(panel->quickTableLeft());
    // This list owns the property that the raw pointer below refers to, so it must live as long as
    // the pointer is used. The pointer goes on changing the lows' limit after the right table
    // becomes active.
    auto properties = panel->getProperties();
    auto* limit = dynamic_cast<IntDynProperty*>(properties.back().get());
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->key, std::optional<std::string>(HighLowListViewController::kRowsLimitLow));
    EXPECT_FALSE(limit->setValue(0)) << "the minimum is 1";
    // The priorities are AA 1, AB 3 and C 2, so a limit of 1 leaves AB.
    ASSERT_TRUE(limit->setValue(1));
    EXPECT_TRUE(shows(*panel, HighLowSide::lows, {"AB"}));
    settle();
    EXPECT_EQ(names(panel->shownInfos(HighLowSide::highs)), (std::vector<std::string>{"AH", "AI"}));

    panel->setActiveQuickTable(panel->quickTableRight());
    // Takes effect within the call: the next lines look without processing events.
    panel->clearTableViewMenuItemClicked();
    EXPECT_TRUE(panel->shownInfos(HighLowSide::highs).empty());
    EXPECT_EQ(names(panel->shownInfos(HighLowSide::lows)), (std::vector<std::string>{"AB"}));
    scanners->deliver({row("AJ", 1, "SIM")}, AlgorithmSubType::high);
    EXPECT_TRUE(shows(*panel, HighLowSide::highs, {"AJ"}));

    // The rows cut by the limit were kept aside. Raising it brings them back without a delivery,
    // and in delivered order again, since three rows fit within 100.
    ASSERT_TRUE(limit->setValue(100));
    ASSERT_TRUE(shows(*panel, HighLowSide::lows, {"AA", "AB", "C"}));
    settle();
    // AA and AB match and C does not; on the other side AJ is the one row left since the clearing.
    // The bar shows 2, the lows' count, and not the sum of 3.
    panel->applySearchText("A");
    EXPECT_EQ(panel->quickTableLeft()->adapter()->filteredArrayRowItems.size(), 2U);
    EXPECT_EQ(panel->quickTableRight()->adapter()->filteredArrayRowItems.size(), 1U);
    EXPECT_EQ(panel->toolBar()->filterView()->filteredRowsCount, 2);
}

// With neither table active the settings list the lows' colours and limit,
// then the highs'; each limit once; the key is then the panel's name.
TEST_F(HighLowListPanelTest, TheSettingsFollowTheActiveTable) {
    const auto panel = makePanel();
    // Reads the settings afresh on each call, since the list depends on the table that is active
    // at that moment.
    const auto keys = [&] {
        std::vector<std::string> made;
        for (const auto& property : panel->getProperties()) {
            made.push_back(property->key.value_or(""));
        }
        return made;
    };
    const auto all = keys();
    const auto low = std::find(all.begin(), all.end(), HighLowListViewController::kRowsLimitLow);
    const auto high = std::find(all.begin(), all.end(), HighLowListViewController::kRowsLimitHigh);
    ASSERT_NE(low, all.end());
    ASSERT_NE(high, all.end());
    EXPECT_LT(low, high);
    EXPECT_EQ(std::count(all.begin(), all.end(), "property.totalColors"), 0);
    EXPECT_EQ(panel->propertiesKey(), "High/Low List");
    // From here the highs alone are listed, and the key changes with them from the panel's name to
    // the side's.
    panel->setActiveQuickTable(panel->quickTableRight());
    const auto highs = keys();
    EXPECT_EQ(std::count(highs.begin(), highs.end(), HighLowListViewController::kRowsLimitLow), 0);
    EXPECT_EQ(highs.back(), HighLowListViewController::kRowsLimitHigh);
    EXPECT_EQ(panel->propertiesKey(), "New highs");
    EXPECT_EQ(panel->tableMenu()->actions().front()->text(), "Clear table");
    (void)panel->encoded();
    EXPECT_EQ(panel->activeQuickTable(), nullptr) << "a save leaves neither table active";
}

// A partial choice comes back exactly and later exchanges stay unchecked;
// with every exchange checked no key is written and all come back checked;
// a broken toolbar or exchange entry refuses the restore.
TEST_F(HighLowListPanelTest, TheExchangeChoiceSurvivesARestart) {
    // Declared outside the block, so the first panel is gone before the others are restored;
    // whatever comes back must have come through the JSON.
    nlohmann::json partial;
    nlohmann::json everything;
    {
        const auto panel = makePanel();
        scanners->deliver({row("A", 1, "SIM"), row("B", 1, "XET")}, AlgorithmSubType::low);
        ASSERT_TRUE(shows(*panel, HighLowSide::lows, {"A", "B"}));
        // Saved while both exchanges are checked. The missing keys stand for "everything checked",
        // so they must not be confused with an empty choice.
        everything = panel->encoded();
        panel->selectionChanged(*panel->exchangePicker(), {"XET"});
        partial = panel->encoded();
    }
    EXPECT_FALSE(everything.contains("selectedExchanges"));
    EXPECT_FALSE(everything.contains("allExchanges"));
    ASSERT_TRUE(everything.contains("toolBar"));
    EXPECT_TRUE(partial.contains("quickTableLeft"));

    // SIM is listed unchecked before any delivery, so the saved state holds the known exchanges as
    // well as the checked ones.
    const auto restored = makePanel(&partial);
    EXPECT_EQ(restored->selectedExchanges(), (std::set<std::string>{"XET"}));
    EXPECT_EQ(checks(*restored), (std::vector<std::pair<std::string, bool>>{{"SIM", false}, {"XET", true}}));
    // SIM was saved as unchecked and NEW was not known at the time of saving, so B alone is shown.
    scanners->deliver({row("A", 1, "SIM"), row("B", 1, "XET"), row("N", 1, "NEW")}, AlgorithmSubType::low);
    EXPECT_TRUE(shows(*restored, HighLowSide::lows, {"B"}));

    // The earlier panel is still alive, but this one subscribes later and so receives the next
    // delivery.
    const auto again = makePanel(&everything);
    scanners->deliver({row("A", 1, "SIM"), row("B", 1, "XET")}, AlgorithmSubType::low);
    EXPECT_TRUE(shows(*again, HighLowSide::lows, {"A", "B"}));

    // The second entry takes over a valid toolbar, so that its failure can come only from the
    // exchange entry, a plain string here.
    for (const auto& broken : {nlohmann::json{{"toolBar", 3}},
                               nlohmann::json{{"toolBar", everything["toolBar"]}, {"allExchanges", "SIM"}}}) {
        HighLowListViewController panel(context);
        EXPECT_THROW(panel.initFromDecoder(broken), std::exception) << broken.dump();
    }
}

// A known row links at once; an unknown one is asked for and links once
// when announced; a later known click stays.
TEST_F(HighLowListPanelTest, AClickLinksTheRowsSymbol) {
    const auto panel = makePanel();
    const auto knownRow = row("K", 1, "SIM");
    const auto known = test::SymbolBuilder()
                           .id(knownRow->infoSymbolID)
                           .instrumentID(knownRow->infoSymbolID.instrumentID())
                           .shared();
    // Must be in the dictionary before the click, or the panel would ask for the symbol instead of
    // linking it.
    cache->symbolsDictionary.get()->setValue(known, known->symbolID());
    panel->rowClicked(knownRow);
    EXPECT_EQ(panel->selectedSymbol(), known);

    // Its tradable and instrument ids differ, as USD/JPY's do in the demo.
    const auto unknownRow = row("U", 1, "SIM");
    // Two different numbers show which id the request uses: 1003 must arrive by tradable id, and
    // 103 must not be asked for by instrument id.
    unknownRow->infoSymbolID = SymbolID(1, 1003, false, 103);
    panel->rowClicked(unknownRow);
    EXPECT_EQ(requested, std::vector<std::int64_t>{1003});
    EXPECT_TRUE(requestedByInstrumentID.empty());
    EXPECT_EQ(panel->selectedSymbol(), known);
    const auto unknown = test::SymbolBuilder()
                             .id(unknownRow->infoSymbolID)
                             .instrumentID(unknownRow->infoSymbolID.instrumentID())
                             .shared();
    // Stored before the notification is posted. The notification names no symbol, so the panel has
    // to find it in the dictionary when it is told.
    cache->symbolsDictionary.get()->setValue(unknown, unknown->symbolID());
    context.notifications->post(StoreNotification::instrumentNew());
    QApplication::processEvents();
    EXPECT_EQ(panel->selectedSymbol(), unknown);
    // The unknown symbol is now in the dictionary, so a wait left over from the earlier click
    // would link it again at the next announcement and undo this choice.
    panel->rowClicked(knownRow);
    context.notifications->post(StoreNotification::instrumentNew());
    QApplication::processEvents();
    EXPECT_EQ(panel->selectedSymbol(), known) << "the user's later choice stays";
}

// A connection stop, then two finished transfers within 500 ms: both sides
// empty at once and one subscription follows.
TEST_F(HighLowListPanelTest, AReconnectionSubscribesOnceAfterThePause) {
    const auto panel = makePanel();
    scanners->deliver({row("A", 1, "SIM")}, AlgorithmSubType::low);
    ASSERT_TRUE(shows(*panel, HighLowSide::lows, {"A"}));
    // Taken after the first subscription, so that the check at the end counts just what the
    // reconnection adds.
    const std::size_t before = scanners->subscriptions.size();
    context.notifications->post(SessionNotification::connectionStop());
    QApplication::processEvents();
    panel->updateAfterReconnect();
    // No events are processed in between, so the rows must be gone when the call returns.
    EXPECT_TRUE(panel->shownInfos(HighLowSide::lows).empty());
    panel->updateAfterReconnect();
    QElapsedTimer clock;
    clock.start();
    // Longer than the 500 ms pause, with events processed so that a timer can fire. Subscribing on
    // each of the two calls would add 2 here and not 1.
    while (clock.elapsed() < 800) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(scanners->subscriptions.size(), before + 1);
}

// Pictures, light and dark: the waiting text and both sides with rows (in
// the "scanners" test artefacts).
TEST_F(HighLowListPanelTest, PicturesInBothThemes) {
    const auto folder = test::artefactFolder("scanners");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Captures the theme by value, because the reader stays installed after this pass of the
        // loop has ended.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        // The class's first use writes its colours, in the theme of the time, as its
        // defaults: each theme's picture starts without them.
        for (const std::string& stored : {generalPropertiesFolder(), userPropertiesFolder()}) {
            // With an error code, a folder that does not exist gives an empty range instead of an
            // exception.
            std::error_code ignored;
            for (const auto& file : std::filesystem::directory_iterator(stored, ignored)) {
                if (file.path().filename().string().find("HighLowListViewController") != std::string::npos) {
                    std::filesystem::remove(file.path(), ignored);
                }
            }
        }
        const auto panel = makePanel();
        panel->show();
        QApplication::processEvents();
        panel->grab().save(QString::fromStdString((folder / ("highlow-waiting" + suffix)).string()));
        // The price and change are filled in before the delivery, so that the picture has numbers
        // in those columns.
        auto low = row("EUR/USD", 2, "SIM");
        low->lastPrice = 1.0842;
        low->changeInPercent = -0.31;
        scanners->deliver({low, row("AAPL", 1, "NASDAQ")}, AlgorithmSubType::low);
        scanners->deliver({row("GBP/USD", 1, "SIM")}, AlgorithmSubType::high);
        ASSERT_TRUE(shows(*panel, HighLowSide::highs, {"GBP/USD"}));
        ASSERT_TRUE(shows(*panel, HighLowSide::lows, {"EUR/USD", "AAPL"}));
        settle();
        panel->grab().save(QString::fromStdString((folder / ("highlow-rows" + suffix)).string()));
    }
    // The reader and the theme are not part of the fixture and would carry over into later tests,
    // so they are set back.
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
