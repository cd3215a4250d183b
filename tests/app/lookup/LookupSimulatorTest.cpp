// End to end over the accounts scenario: after a logon to the simulated
// platform the account lookup shows the scenario's group tree, and the
// instrument selector and the instrument lookup of a user with unfixed lists
// search on the trade node (which answers from the scenario's catalogue) and
// load a series' strikes.

#include "LookupTestSupport.h"

#include "cache/DataCache.h"
#include "cache/SymbolBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/accounts/AccountLookupViewController.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "session/Session.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "tables/small/KXOutlineView.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// The rows under an index, "name{children}" each.
std::string rows(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    // Recurses through column 0, so a group of two accounts reads as name{first second} and a leaf
    // has no braces. The default parent is the invalid index, which Qt models take as the root.
    std::string text;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        text += (text.empty() ? "" : " ") + index.data().toString().toStdString();
        if (model.rowCount(index) > 0) {
            text += "{" + rows(model, index) + "}";
        }
    }
    return text;
}

// Starts the simulator and logs on anew for each test, so a test can expect exact counts of the
// messages received.
class LookupSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::lookupApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("accounts.json"));
        // A fatal check inside logOn would only leave logOn itself. The wrapper ends SetUp as
        // well, and GoogleTest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(logOn("accounts", "lookup-test"));
    }
};

TEST_F(LookupSimulatorTest, TheAccountLookupShowsTheScenariosGroupTree) {
    const auto cache = test::session().dataCache();
    // The nine accounts are the leaves of the tree expected below: four under Brokerage, two under
    // Desk, two under Solo and one linked. Loading the lookup sooner could build the tree from
    // only some of them.
    ASSERT_TRUE(waitFor([&] { return cache->accountsDictionary.count() == 9; }, 10s));
    AccountLookupViewController lookup([cache] { return cache; });
    lookup.type = AccountLookupType::multiSelect;
    lookup.load();
    EXPECT_TRUE(lookup.showCurrency()) << "USD and EUR accounts";
    EXPECT_EQ(rows(*lookup.outlineView->model()),
              "Brokerage{Pro{P-Fund [USD] P-MAM [USD]} Retail{retail1{R-USD [USD]} retail2{R-EUR [EUR]}}} "
              "Desk{desk1{D-One [USD]} desk2{D-Two [USD]}} Solo{DEMO-1001 DEMO-1002 [EUR]} "
              "Linked accounts{D-Linked [USD]}");
}

TEST_F(LookupSimulatorTest, AnUnfixedListSearchAsksTheTradeNodeAndOpensASeries) {
    const auto cache = test::session().dataCache();
    ASSERT_TRUE(cache->user.get());
    ASSERT_TRUE(cache->user.get()->isUseUnfixedList);
    // The request methods are called on SymbolBox itself. The cast gives null if the session holds
    // another kind of box, and the check then stops the test here instead of inside a lambda.
    const auto box = std::dynamic_pointer_cast<SymbolBox>(test::session().symbolBox());
    ASSERT_TRUE(box);
    InstrumentSelectorServices services;
    services.dataCache = [cache] { return cache; };
    // Holds box by value, so the box stays alive for as long as the selector can make a request.
    services.requestInstrumentList = [box](const InstrumentListRequestParams& params,
                                           InstrumentSelectorServices::ListCompletion completion) {
        box->requestInstrumentList(params, std::move(completion));
    };
    services.loadOptionSeries = [box](std::int64_t contractID,
                                      const std::shared_ptr<const Instrument>& instrument,
                                      InstrumentSelectorServices::SeriesCompletion completion) {
        box->loadOptionSeries(contractID, instrument, std::move(completion));
    };
    QWidget window;
    window.setGeometry(100, 100, 420, 80);
    // The window deletes the selector as its child. It stands on the stack after the cache and the
    // services, so it is destroyed before them.
    auto* view = new SelectInstrumentView(services, &window);
    view->setGeometry(10, 10, 260, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    view->textEdit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Set by hand, so the test does not depend on the window system making the window active in
    // time.
    view->isInFocuse = true;

    const auto shown = [view] {
        std::vector<std::string> texts;
        if (view->intellisencePanel && view->intellisencePanel->isVisible()) {
            for (const auto& row : view->intellisencePanel->objectArray) {
                texts.push_back(row->string().toStdString());
            }
        }
        return texts;
    };
    // Runs the Qt queue on each poll, because answers reach the selector through it and a plain
    // wait could run out with the answer still queued. The whole list is compared, so an extra row
    // fails too.
    const auto waitShown = [&](const std::vector<std::string>& rows) {
        return waitFor(
            [&] {
                QApplication::processEvents();
                return shown() == rows;
            },
            10s);
    };
    view->textEdit->setText("OPTX");
    view->search("OPTX");
    // Waiting for the count to reach 1 also makes sure the loop below has a message to check; with
    // none it would pass without testing anything.
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::instrumentListRequest) == 1; }, 10s));
    for (const auto& received : sim_->received()) {
        if (received.message->type() == static_cast<int16_t>(rawValue(MessageID::instrumentListRequest))) {
            EXPECT_EQ(getString(*received.message, FieldID::name).value_or(""), "OPTX") << "the typed text";
        }
    }
    ASSERT_TRUE(waitShown({"X"})) << "the answered option's underlier row";
    const auto click = [view](const std::string& text) {
        for (const auto& row : view->intellisencePanel->objectArray) {
            if (row->string().toStdString() == text) {
                view->didSelectIntellisenseObject(*view->intellisencePanel, row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << text;
    };
    click("X");
    ASSERT_EQ(shown().size(), 2U) << "its series placeholder";
    // Takes the series row's text from the list, at position 1 below the underlier at 0, so the
    // test does not fix how a series is named.
    click(shown()[1]);
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::instrumentStrikesRequest) == 1; }, 10s));
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            // Four rows are the underlier, the series and the two strikes that hold OPTX, which
            // therefore stand at positions 2 and 3.
            return shown().size() == 4;
        },
        10s));
    // The answered strikes that hold the text (not ZZZ), the call first.
    const auto rows = shown();
    EXPECT_NE(rows[2].find("OPTX Dec26 C100"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("OPTX Dec26 P100"), std::string::npos) << rows[3];
    for (const auto& received : sim_->received()) {
        if (received.message->type() == static_cast<int16_t>(rawValue(MessageID::instrumentStrikesRequest))) {
            EXPECT_EQ(getInt64(*received.message, FieldID::contractID), 9100);
        }
    }
}

// Keeps the answers of a multiple choice. Each call adds one entry to both vectors, so sets[i] and
// all[i] belong to the same answer and the size tells how often the lookup answered. A single
// choice is not recorded.
class LookupAnswerRecorder final : public QObject, public InstrumentLookupViewControllerDelegate {
public:
    void didSelectSymbols(InstrumentLookupViewController&, const std::unordered_set<SymbolID>& symbols,
                          bool allSelected) override {
        sets.push_back(symbols);
        all.push_back(allSelected);
    }
    void didSelectSymbol(InstrumentLookupViewController&, const SymbolID&) override {}
    std::vector<std::unordered_set<SymbolID>> sets;
    std::vector<bool> all;
};

// The names of the tree's symbols.
std::set<std::string> lookupSymbolNames(InstrumentLookupViewController& lookup, const DataCache& cache,
                                        const std::vector<std::shared_ptr<const SymbolInfo>>& extra = {}) {
    std::set<std::string> names;
    for (const SymbolID& id : lookup.mainFilteredObject().symbolIDs) {
        auto symbol = cache.symbolsDictionary.get()->valueForKey(id).value_or(nullptr);
        // The cache wins, and extra serves only ids the cache lacks. An id found in neither
        // becomes a question mark and its tradable id, so 42 gives ?42; it stays visible in the
        // result and fails a check on the text.
        for (const auto& known : extra) {
            if (!symbol && known && known->symbolID() == id) {
                symbol = known;
            }
        }
        names.insert(symbol ? symbol->fullSymbolName() : "?" + std::to_string(id.tradableID()));
    }
    return names;
}

// Opens every closed row that has rows beneath (a series included, which asks for its strikes).
void openEveryRow(QTreeView& outline, const QModelIndex& parent = {}) {
    QAbstractItemModel& model = *outline.model();
    // The row count is read again on every pass, so rows added at this level while one is being
    // opened are visited too. A row is opened before its children are.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.rowCount(index) > 0) {
            outline.expand(index);
            openEveryRow(outline, index);
        }
    }
}

TEST_F(LookupSimulatorTest, TheLookupOfAnUnfixedListShowsTheServersInstrumentsAndStrikes) {
    const auto cache = test::session().dataCache();
    const auto box = std::dynamic_pointer_cast<SymbolBox>(test::session().symbolBox());
    ASSERT_TRUE(box);
    InstrumentLookupServices services;
    services.dataCache = cache;
    services.requestInstrumentList = [box](const InstrumentListRequestParams& params,
                                           SessionLookups::SymbolRequests::ListCompletion completion) {
        box->requestInstrumentList(params, std::move(completion));
    };
    services.loadOptionSeries = [box](std::int64_t contractID,
                                      const std::shared_ptr<const Instrument>& instrument,
                                      SessionLookups::SymbolRequests::SeriesCompletion completion) {
        box->loadOptionSeries(contractID, instrument, std::move(completion));
    };
    InstrumentLookupViewController lookup(services, InstrumentLookupType::multiSelect);
    ASSERT_TRUE(lookup.isUnfixedList);
    // True once no request is out, which includes the case that none was made. A caller that
    // expects a request has to make sure of it separately.
    const auto settle = [&] {
        return waitFor(
            [&] {
                QApplication::processEvents();
                return !lookup.requestInProcess();
            },
            10s);
    };
    // Lets any request made while the lookup was built finish first, so its answer cannot mix with
    // the search that follows.
    ASSERT_TRUE(settle());

    // "EUR": the server's answer merged with the cache's symbols that hold the text.
    lookup.filterView->searchField()->setText("EUR");
    // Calls the timer's handler directly, so the search starts now and not when the timer runs
    // out.
    lookup.textFilterTimerFired();
    ASSERT_TRUE(settle());
    const auto eur = lookupSymbolNames(lookup, *cache);
    // An empty set would let the loop below pass without checking a single name.
    ASSERT_FALSE(eur.empty());
    for (const auto& name : eur) {
        EXPECT_NE(name.find("EUR"), std::string::npos) << name;
    }
    EXPECT_TRUE(eur.contains("EUR/USD"));

    // "OPTX": the catalogue's option series comes as a placeholder; opening it loads its strikes.
    const std::size_t listsBefore = receivedCount(MessageID::instrumentListRequest);
    lookup.filterView->searchField()->setText("OPTX");
    lookup.textFilterTimerFired();
    ASSERT_TRUE(
        waitFor([&] { return receivedCount(MessageID::instrumentListRequest) == listsBefore + 1; }, 10s));
    ASSERT_TRUE(settle());
    // A placeholder is a row of the tree but has no entry in symbolIDs, so the set is empty while
    // the outline still has rows to open.
    EXPECT_TRUE(lookup.mainFilteredObject().symbolIDs.empty()) << "only the series placeholder so far";
    ASSERT_GT(lookup.outlineView->outlineView()->model()->rowCount(), 0);
    openEveryRow(*lookup.outlineView->outlineView());
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::instrumentStrikesRequest) == 1; }, 10s));
    // The wait above only watches the server's side. This one runs the queue until the answered
    // strikes have reached the tree as well.
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return lookup.mainFilteredObject().symbolIDs.size() == 2;
        },
        10s))
        << "the call and the put hold the text; ZZZ does not";
    for (const auto& received : sim_->received()) {
        if (received.message->type() == static_cast<int16_t>(rawValue(MessageID::instrumentStrikesRequest))) {
            EXPECT_EQ(getInt64(*received.message, FieldID::contractID), 9100);
        }
    }
}

TEST_F(LookupSimulatorTest, ACheckBoxLookupReturnsTheCheckedSet) {
    const auto cache = test::session().dataCache();
    InstrumentLookupServices services;
    services.dataCache = cache;
    InstrumentLookupViewController lookup(services, InstrumentLookupType::checkBoxes);
    // A copy taken while everything is checked, so unchecking cannot alter it. The expected answer
    // is this set less the symbols of the first exchange.
    const auto all = lookup.mainFilteredObject().symbolIDs.set();
    ASSERT_GE(all.size(), 2U);
    // Everything starts checked; unchecking the first exchange leaves the others.
    auto* firstExchange = lookup.mainFilteredObject().sortedArray.front();
    firstExchange->setChecked(false);
    lookup.updateCheckState();
    std::unordered_set<SymbolID> expected = all;
    for (const SymbolID& id : firstExchange->symbolIDs) {
        expected.erase(id);
    }
    LookupAnswerRecorder client;
    lookup.setDelegate(&client);
    // The delegate must be set before this call. The answer arrives within it, as the recorder is
    // read next without running the queue.
    lookup.addSymbolAction();
    ASSERT_EQ(client.sets.size(), 1U);
    EXPECT_EQ(client.sets.front(), expected);
    // One exchange is unchecked, so the answer must not claim that everything is selected.
    EXPECT_FALSE(client.all.front());
}

} // namespace
} // namespace quantelo
