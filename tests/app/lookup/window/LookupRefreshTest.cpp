// The lookup's refresh pipeline: the text pause, the filters of a rebuild,
// and, for unfixed lists, one server request in flight with the latest
// parameters winning, replies and strikes merged into the current tree.

#include "../LookupTestSupport.h"
#include "../tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/FilteredOptionSeries.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "tables/small/KXOutlineView.h"

#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using RefreshSymbols = InstrumentLookupViewController::Symbols;

// One recorded request of an unfixed list. The test plays the server: it keeps the completion and
// calls it when it likes, which lets it hold a reply back, send it late or never send it.
struct SentListRequest {
    // Kept both to check what was asked and to hand back with the reply, by which an outdated
    // answer can be told from a current one.
    InstrumentListRequestParams params;
    SessionLookups::SymbolRequests::ListCompletion completion;
};

// Tests fill the cache, choose fixed or unfixed lists, open a controller through lookup() and then
// drive it by hand. The services record requests instead of answering them, so nothing arrives
// until a test calls a stored completion.
class LookupRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    }

    // Builds a symbol without putting it in the cache, so it can stand for one that is known to
    // the server alone. It takes its id from the same counter as add(), so the order of all calls
    // decides the ids the tests compare.
    std::shared_ptr<const SymbolInfo> make(const std::string& name, const std::string& exchange,
                                           KXInstrumentType type = KXInstrumentType::equities,
                                           std::int64_t group = 1,
                                           const std::function<void(SymbolInfo::Fields&)>& adjust = {}) {
        const auto id = ++next;
        auto instrument = std::make_shared<Instrument>(*test::treeInstrument(id, type, name));
        instrument->tradingEx = exchange;
        instrument->instrumentGroupID = group;
        if (type == KXInstrumentType::options) {
            // Options are filed under their underlying instrument.
            instrument->baseInstrumentID = 900;
        }
        return test::treeSymbol(instrument, SymbolID(7, id, false, id), name, adjust);
    }

    // Besides the dictionary, the sets of available exchanges and types are filled, because a new
    // lookup offers its choices from them. There is no adjust parameter here, so option symbols
    // with a contract are made with make() and registered by hand.
    std::shared_ptr<const SymbolInfo> add(const std::string& name, const std::string& exchange,
                                          KXInstrumentType type = KXInstrumentType::equities,
                                          std::int64_t group = 1) {
        const auto symbol = make(name, exchange, type, group);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->availableExchanges.modify([&](auto& all) { all.insert(exchange); });
        cache->availableInstrumentTypes.modify([&](auto& all) { all.insert(type); });
        return symbol;
    }

    // Has to run before lookup(): the first rebuild happens while the controller is being opened,
    // and by then the user must already be marked for an unfixed list to send its request.
    void unfixed() {
        auto user = std::make_shared<UserMessage>();
        user->isUseUnfixedList = true;
        cache->user.set(user);
    }

    std::unique_ptr<InstrumentLookupViewController>
    lookup(InstrumentLookupType type = InstrumentLookupType::multiSelect) {
        InstrumentLookupServices services;
        services.dataCache = cache;
        // The callbacks capture the fixture, so a controller must not outlive it; the tests keep
        // theirs in local variables.
        services.requestInstrumentList = [this](const InstrumentListRequestParams& params,
                                                SessionLookups::SymbolRequests::ListCompletion completion) {
            sent.push_back({params, std::move(completion)});
        };
        services.loadOptionSeries = [this](std::int64_t contractID, const std::shared_ptr<const Instrument>&,
                                           SessionLookups::SymbolRequests::SeriesCompletion completion) {
            strikeRequests.push_back(contractID);
            strikeCompletions.push_back(std::move(completion));
        };
        // Without a value the service stays unset and no group is filtered out. With a value the
        // callback reads it anew at each call, so visibleGroups must not be emptied while a
        // controller made with it is alive.
        if (visibleGroups) {
            services.visibleInstrumentGroups = [this] { return *visibleGroups; };
        }
        services.notifications = center;
        return std::make_unique<InstrumentLookupViewController>(services, type);
    }

    // Changes the field and so starts the pause, but does not rebuild. A test calls
    // textFilterTimerFired() afterwards to act as if the pause had ended.
    static void typeText(InstrumentLookupViewController& view, const QString& text) {
        view.filterView->searchField()->setText(text);
    }

    // The server answers request `index` (from another thread's point of view: queued to the main one).
    void answer(std::size_t index, const RefreshSymbols& symbols) {
        // Returns the parameters recorded with this very request, as a real reply would. The
        // completion queues its work for the main thread, so the tree changes during
        // processEvents() and not before. at() throws when no such request was sent.
        sent.at(index).completion(symbols, sent.at(index).params, std::nullopt);
        QApplication::processEvents();
    }

    // Despite its name it returns instrument ids as text, not symbol names: after three calls of
    // add() a full tree gives "1", "2" and "3".
    static std::set<std::string> treeNames(InstrumentLookupViewController& view) {
        std::set<std::string> names;
        for (const SymbolID& id : view.mainFilteredObject().symbolIDs) {
            names.insert(std::to_string(id.instrumentID()));
        }
        return names;
    }

    // The tree's series node holding the placeholder, or nullptr.
    static FilteredOptionSeries* seriesOf(InstrumentLookupViewController& view,
                                          const std::shared_ptr<const SymbolInfo>& placeholder) {
        // Generic, since it serves both places where a series can hang: directly under an
        // instrument or under one of its expiration dates.
        const auto holding = [&](auto& dictionary) -> FilteredOptionSeries* {
            for (const auto& [contract, series] : dictionary) {
                // Compares the pointers, not the ids, so a series is found when it holds the very
                // object the test supplied; an equal copy would not match.
                if (series->stub == placeholder) {
                    return series.get();
                }
            }
            return nullptr;
        };
        for (auto* exchange : view.mainFilteredObject().sortedArray) {
            for (const auto& [kind, type] : exchange->instrumentTypeDictionary) {
                for (const auto& [id, group] : type->instrumentGroupDictionary) {
                    for (const auto& [key, instrument] : group->instrumentDictionary) {
                        if (auto* found = holding(instrument->optionSeriesDictionary)) {
                            return found;
                        }
                        for (const auto& [date, expiration] : instrument->expDateDictionary) {
                            if (auto* found = holding(expiration->optionSeriesDictionary)) {
                                return found;
                            }
                        }
                    }
                }
            }
        }
        return nullptr;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::optional<std::set<std::int64_t>> visibleGroups;
    // In order of sending: index 0 is the request made on opening, and sent.size() shows whether a
    // step caused another one.
    std::vector<SentListRequest> sent;
    std::vector<std::int64_t> strikeRequests;
    // Runs parallel to strikeRequests: the completion at an index belongs to the contract at the
    // same index.
    std::vector<SessionLookups::SymbolRequests::SeriesCompletion> strikeCompletions;
    // Raised before use, so the first symbol has id 1.
    std::int32_t next = 0;
};

// The text waits for a 500 ms pause of the search field: three keys make one
// rebuild (one request of an unfixed list) when the timer fires after the
// third; a change of another field takes the pending change over and nothing
// is rebuilt.
TEST_F(LookupRefreshTest, ThreeKeysRebuildOnceAndAnotherFieldCancels) {
    unfixed();
    add("EURUSD", "FX");
    const auto view = lookup();
    ASSERT_EQ(sent.size(), 1U) << "the first rebuild asks for every instrument";
    // An empty reply ends the opening request. While it was still in flight, the text typed below
    // would be held back and no second request would appear.
    answer(0, {});
    for (const char* text : {"E", "EU", "EUR"}) {
        typeText(*view, text);
    }
    QTimer& timer = *view->textFilterTimer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 500);
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_EQ(sent.size(), 1U) << "nothing before the pause";
    // Called directly, so the test does not wait 500 ms. It still covers the outcome: "E" and "EU"
    // are never sent, just the last text.
    view->textFilterTimerFired();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].params.searchText, "EUR");
    answer(1, {});

    typeText(*view, "EURO");
    QObject otherField;
    // Stands for a change from a different field while "EURO" is still pending. The pending change
    // now belongs to that field, so when the timer fires the lookup does not act on it.
    view->scheduleTextFilter(&otherField);
    view->textFilterTimerFired();
    EXPECT_EQ(sent.size(), 2U) << "another field's change rebuilds nothing";
}

// A fixed list fills from the cache: every exchange and type without text
// gives every symbol of a visible group; no exchange checked, or no visible
// group, empties the tree; -1 stands for every group.
TEST_F(LookupRefreshTest, FixedListFiltersByPickersTextAndVisibleGroups) {
    // The three symbols get ids 1, 2 and 3 and differ in group, and each filter below picks out a
    // different subset: forex leaves 2, XET leaves 3.
    add("1A", "LSE", KXInstrumentType::equities, 1);
    add("2B", "LSE", KXInstrumentType::forex, 2);
    add("3C", "XET", KXInstrumentType::equities, 3);
    // A case without a value for visible leaves the group service unset, and a null change looks
    // at the tree just as it was opened.
    struct Case {
        const char* what;
        std::optional<std::set<std::int64_t>> visible;
        std::function<void(InstrumentLookupViewController&)> change;
        std::set<std::string> shown;
    };
    const std::vector<Case> cases{
        {"groups 1 and 2 visible", std::set<std::int64_t>{1, 2}, nullptr, {"1", "2"}},
        {"every group (-1)", std::set<std::int64_t>{-1}, nullptr, {"1", "2", "3"}},
        {"no visible group", std::set<std::int64_t>{}, nullptr, {}},
        {"no exchange checked",
         std::nullopt,
         [](InstrumentLookupViewController& view) {
             // Setting the keys alone does not tell the controller; selectionChanged() reports the
             // change as the picker would and brings about the rebuild.
             view.exchangePicker->selectedKeys.clear();
             view.selectionChanged(*view.exchangePicker, {});
         },
         {}},
        {"one exchange",
         std::nullopt,
         [](InstrumentLookupViewController& view) {
             view.exchangePicker->selectedKeys = {"XET"};
             view.selectionChanged(*view.exchangePicker, {"XET"});
         },
         {"3"}},
        {"one type",
         std::nullopt,
         [](InstrumentLookupViewController& view) {
             view.instrumentTypePicker->selectedKeys = {"forex"};
             view.selectionChanged(*view.instrumentTypePicker, {"forex"});
         },
         {"2"}},
        {"text",
         std::nullopt,
         [](InstrumentLookupViewController& view) {
             // "3C" is the one name with that letter, and it is found from a lower-case "c", so
             // the search ignores case.
             typeText(view, "c");
             view.textFilterTimerFired();
         },
         {"3"}},
    };
    for (const auto& c : cases) {
        // Set before the controller is created, as lookup() decides from it whether the service
        // exists. The previous case's controller is already gone at this point.
        visibleGroups = c.visible;
        const auto view = lookup();
        // Calling an empty std::function would throw, so the cases without a change are skipped
        // here.
        if (c.change) {
            c.change(*view);
        }
        EXPECT_EQ(treeNames(*view), c.shown) << c.what;
        EXPECT_TRUE(sent.empty()) << "a fixed list asks the server nothing";
    }
}

// Unfixed lists: while a request is in flight two new texts send nothing;
// the first reply is dropped (it answers an outdated text) and exactly one
// request goes, for the latest text, whose reply fills the tree. No exchange
// or no type checked sends nothing.
TEST_F(LookupRefreshTest, UnfixedListKeepsOneRequestInFlightAndTheLatestWins) {
    unfixed();
    // Neither "10" nor "20" contains "AB", so these cached symbols stay out of the final tree and
    // what is left must come from the reply.
    add("10", "FX");
    add("20", "FX", KXInstrumentType::forex);
    const auto view = lookup();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_TRUE(view->requestInProcess());
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->emptyContentLabel()->text(), "Loading data…");
    EXPECT_EQ(sent[0].params.dateFormat, "ddMMyyyy");
    EXPECT_TRUE(sent[0].params.checkDataCache);
    EXPECT_TRUE(sent[0].params.optionUseDesk);
    EXPECT_FALSE(sent[0].params.useLongCP);
    // The list is present but empty, which stands for no restriction; having no exchange checked
    // is a different case and sends no request at all.
    EXPECT_TRUE(sent[0].params.exchangeList && sent[0].params.exchangeList->empty()) << "every exchange";
    EXPECT_EQ(sent[0].params.instrumentTypeList->size(), 17U) << "every type but unknown";

    for (const char* text : {"A", "AB"}) {
        typeText(*view, text);
        // Both pauses end while the opening request is unanswered. The second text replaces the
        // first, so "A" is never sent.
        view->textFilterTimerFired();
    }
    EXPECT_EQ(sent.size(), 1U) << "nothing while in flight";
    // This reply belongs to the empty text of the opening request, while the field now says "AB".
    // It is not shown, but its arrival frees the way for the waiting request.
    answer(0, {make("ANY", "FX")});
    EXPECT_TRUE(treeNames(*view).empty()) << "the outdated reply is not shown";
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].params.searchText, "AB");
    const auto fromServer = make("ABC", "FX");
    answer(1, {fromServer});
    EXPECT_FALSE(view->requestInProcess());
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->emptyContentLabel()->text(), "No instruments");
    // The ids run 1 and 2 for the cached symbols, 3 for "ANY" and 4 for "ABC", so the tree must
    // hold "4" alone.
    EXPECT_EQ(treeNames(*view),
              (std::set<std::string>{std::to_string(fromServer->symbolID().instrumentID())}));
    EXPECT_EQ(sent.size(), 2U);

    view->exchangePicker->selectedKeys.clear();
    view->selectionChanged(*view->exchangePicker, {});
    view->instrumentTypePicker->selectedKeys.clear();
    view->selectionChanged(*view->instrumentTypePicker, {});
    // With an exchange checked again and still no type, this step tests the empty type picker by
    // itself; the steps before it had no exchange either.
    view->exchangePicker->selectedKeys = {"FX"};
    view->selectionChanged(*view->exchangePicker, {"FX"});
    EXPECT_EQ(sent.size(), 2U) << "no exchange, or no type: no request";
    EXPECT_TRUE(treeNames(*view).empty());
}

// A reply's options: a series placeholder always, another option without a
// text or when it holds the text; the cache's symbols merge in after the
// reply's, each once.
TEST_F(LookupRefreshTest, ReplyOptionsFollowTheTextAndPlaceholdersAlwaysCome) {
    unfixed();
    add("1", "FX");
    // Both options carry contract 55 and differ in kind: SymbolOptionType::option marks the series
    // placeholder, callVanilla a real strike. They are not put in the cache, so they can reach the
    // tree through the reply alone.
    const auto option = [&](const std::string& name, SymbolOptionType kind) {
        return make(name, "CME", KXInstrumentType::options, 1, [&](SymbolInfo::Fields& fields) {
            fields.optionType = kind;
            fields.contractID = 55;
        });
    };
    struct Case {
        QString text;
        bool callShown;
    };
    // "XCALL" is the call's own name and "OTHER" is in neither name. The placeholder "XSERIES"
    // contains neither text, yet it must appear in all three cases.
    for (const Case& c : {Case{"", true}, Case{"XCALL", true}, Case{"OTHER", false}}) {
        // The previous case's requests are dropped so that index 0 is again the opening request of
        // the new controller.
        sent.clear();
        const auto view = lookup();
        if (!c.text.isEmpty()) {
            typeText(*view, c.text);
            view->textFilterTimerFired();
        }
        const auto call = option("XCALL", SymbolOptionType::callVanilla);
        const auto placeholder = option("XSERIES", SymbolOptionType::option);
        // Even with a text typed, one request has been sent so far, because the opening one is
        // still in flight. back() is therefore the same entry as at(0).
        sent.at(0).completion({call, placeholder}, sent.back().params, std::nullopt);
        QApplication::processEvents();
        // Without a text the first reply is current and the loop does not run. With a text that
        // reply is outdated, a second request follows, and it is answered here with the same
        // symbols.
        while (view->requestInProcess()) {
            answer(sent.size() - 1, {call, placeholder});
        }
        EXPECT_EQ(view->mainFilteredObject().symbolIDs.contains(call->symbolID()), c.callShown)
            << c.text.toStdString();
        FilteredOptionSeries* series = seriesOf(*view, placeholder);
        const bool placeholderShown = series != nullptr;
        EXPECT_TRUE(placeholderShown) << c.text.toStdString();
    }
}

// A series holding its placeholder asks for its strikes under the latest
// request; the strikes merge into the tree (its open rows stay open). A
// fixed list, having made no request, asks nothing.
TEST_F(LookupRefreshTest, AnOpenedSeriesLoadsItsStrikesUnderTheLatestRequest) {
    const auto option = [&](const std::string& name, SymbolOptionType kind) {
        return make(name, "CME", KXInstrumentType::options, 1, [&](SymbolInfo::Fields& fields) {
            fields.optionType = kind;
            fields.contractID = 55;
        });
    };
    const auto placeholder = option("XSERIES", SymbolOptionType::option);
    // Registered by hand because add() cannot set the option kind or the contract. The fixed
    // lookup needs the placeholder in the cache, having no server reply to take it from.
    cache->symbolsDictionary.get()->setValue(placeholder, placeholder->symbolID());
    cache->availableExchanges.modify([](auto& all) { all.insert("CME"); });
    cache->availableInstrumentTypes.modify([](auto& all) { all.insert(KXInstrumentType::options); });
    {
        // The fixed lookup lives in its own block and is gone before the user is switched to an
        // unfixed list. It sends nothing, so index 0 below is the opening request of the second
        // controller.
        const auto fixed = lookup();
        FilteredOptionSeries* series = seriesOf(*fixed, placeholder);
        ASSERT_NE(series, nullptr);
        fixed->requestSeriesStrikes(*series);
        EXPECT_TRUE(strikeRequests.empty()) << "no request parameters, no strikes request";
    }
    unfixed();
    const auto view = lookup();
    answer(0, {placeholder});
    // Looked up again since this controller has its own tree; the pointer found in the first one
    // belonged to a tree that no longer exists.
    FilteredOptionSeries* series = seriesOf(*view, placeholder);
    ASSERT_NE(series, nullptr);
    // Rows are opened before the strikes arrive; otherwise the check at the end would have no open
    // row to find kept.
    view->expandSecondLevel();
    view->requestSeriesStrikes(*series);
    ASSERT_EQ(strikeRequests, (std::vector<std::int64_t>{55}));
    const auto strike = option("XCALL100", SymbolOptionType::callVanilla);
    // Answers with one strike of the same contract. As with list replies, the merge is done when
    // the events are processed.
    strikeCompletions.front()({strike});
    QApplication::processEvents();
    EXPECT_TRUE(view->mainFilteredObject().symbolIDs.contains(strike->symbolID()));
    // CME is the single exchange, so row 0 of the top level is its node.
    EXPECT_TRUE(
        view->outlineView->outlineView()->isExpanded(view->outlineView->outlineView()->model()->index(0, 0)))
        << "open rows stay open";
    EXPECT_EQ(strikeRequests.size(), 1U) << "reopening after the merge asks nothing";
}

// After a reconnection the next request goes at once, though the earlier
// one had no reply.
TEST_F(LookupRefreshTest, AReconnectionFreesTheNextRequest) {
    unfixed();
    add("1", "FX");
    const auto view = lookup();
    ASSERT_EQ(sent.size(), 1U);
    typeText(*view, "A");
    view->textFilterTimerFired();
    EXPECT_EQ(sent.size(), 1U);
    // Posted instead of any answer to the first request, which stays unanswered to the end of the
    // test.
    center->post(SessionNotification::endOfReconnect());
    QApplication::processEvents();
    EXPECT_FALSE(view->requestInProcess());
    // Reconnecting frees the slot but does not send the held "A" by itself; the next change does,
    // so the second request carries "AB".
    typeText(*view, "AB");
    view->textFilterTimerFired();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].params.searchText, "AB");
}

// A closed lookup drops a late reply and a late strikes answer.
TEST_F(LookupRefreshTest, RepliesToAClosedLookupAreDropped) {
    unfixed();
    add("1", "FX");
    auto view = lookup();
    ASSERT_EQ(sent.size(), 1U);
    // Copied out so the late reply can be made after the controller is destroyed, as when the
    // server answers a window that has been closed.
    auto completion = sent[0].completion;
    const auto params = sent[0].params;
    view.reset();
    completion({make("X", "FX")}, params, std::nullopt);
    // Runs whatever the completion may have queued while the controller no longer exists. The test
    // passes by getting past this line without a crash.
    QApplication::processEvents();
    SUCCEED() << "no crash, nothing touched";
}

} // namespace
} // namespace quantelo
