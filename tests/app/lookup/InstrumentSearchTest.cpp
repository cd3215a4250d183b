/*
 * Drives a SelectInstrumentView with typed text and chosen rows, and checks the rows its
 * suggestion panel lists. The fixture puts recorders in place of the two server calls, so a test
 * sees what was asked and later gives the answer by calling the kept completion itself. A search
 * over a fixed list asks the server nothing; with isUseUnfixedList set, requests go out as well.
 * Answers are handled on the main queue, so a test has to run the event loop between giving an
 * answer and reading the rows.
 */
#include "LookupTestSupport.h"
#include "tree/TreeTestSymbols.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "lookup/suggest/SerieObject.h"
#include "lookup/suggest/UnderlierObject.h"
#include "messages/LogonMessage.h"
#include "session/connection/SessionNotification.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::treeInstrument;
using test::treeSymbol;
using Symbols = std::vector<std::shared_ptr<const SymbolInfo>>;

constexpr std::int64_t kDec = 1798675200000; // 2027-01-01
constexpr std::int64_t kMar = 1806451200000; // 2027-04-01

// A cache with a logged-in user, a shown selector over it, and the list and
// series requests it makes (their completions kept for the test to answer).
class InstrumentSearchTest : public ::testing::Test {
protected:
    // The application comes first because no widget can exist without one, and the services are
    // filled before the selector is built from them. The waits for exposure and activation matter
    // because Qt gives keyboard focus only within an active window, and the not-found mark is
    // checked on a focused field.
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        cache->user.set(user);
        services.dataCache = [this] { return cache; };
        services.notifications = center;
        services.requestInstrumentList = [this](const InstrumentListRequestParams& params,
                                                InstrumentSelectorServices::ListCompletion completion) {
            // The records stay in step: completions[i] answers the request whose text is sent[i].
            // lastParams holds just the newest request, so it must be read before the next one
            // goes out.
            sent.push_back(params.searchText);
            lastParams = params;
            completions.push_back(std::move(completion));
        };
        services.loadOptionSeries = [this](std::int64_t contractID, const std::shared_ptr<const Instrument>&,
                                           InstrumentSelectorServices::SeriesCompletion completion) {
            seriesAsked.push_back(contractID);
            seriesCompletions.push_back(std::move(completion));
        };
        window = std::make_unique<QWidget>();
        window->resize(800, 80);
        view = new SelectInstrumentView(services, window.get());
        view->setGeometry(10, 10, 200, 22);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view->textEdit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(view->isInFocuse);
    }

    // An ordinary symbol; `exchange` is its instrument's trading exchange.
    std::shared_ptr<const SymbolInfo> plain(const std::string& name, const std::string& overview = "",
                                            const std::string& exchange = "CME", bool inCache = true) {
        // The counter also advances for symbols kept out of the cache, so the ids it gives do not
        // repeat within a test: the first symbol gets 1, the second 2, whichever helper makes
        // them.
        const auto id = ++next;
        auto instrument = std::make_shared<Instrument>(*treeInstrument(id, KXInstrumentType::futures, name));
        instrument->tradingEx = exchange;
        const auto symbol =
            treeSymbol(instrument, SymbolID(7, id, false, id), name, [&](SymbolInfo::Fields& f) {
                if (!overview.empty()) {
                    f.defaultOverview = overview;
                }
            });
        if (inCache) {
            cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        }
        return symbol;
    }

    // An option of underlier tradable id 500 ("ES" underlier text) in a series.
    std::shared_ptr<const SymbolInfo> option(const std::string& name, const std::string& series,
                                             std::int64_t maturity, double strike, SymbolOptionType type,
                                             bool inCache = true, std::int64_t tradable = 0) {
        const auto id = ++next;
        // One instrument serves every option made here. Passing the same tradable twice, such as
        // 77, gives two objects with one SymbolID, while their contractID still differs because
        // that is 4000 plus the counter.
        static const auto instrument = treeInstrument(900, KXInstrumentType::options, "ES options");
        const auto symbol = treeSymbol(instrument, SymbolID(7, tradable != 0 ? tradable : id, false, 900),
                                       name, [&](SymbolInfo::Fields& f) {
                                           f.underlierContractTradableID = 500;
                                           f.underlier = std::string("ES");
                                           f.optionSerrie = series;
                                           f.maturityDate = maturity;
                                           f.strikePrice = strike;
                                           f.optionType = type;
                                           f.contractID = 4000 + id;
                                       });
        if (inCache) {
            cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        }
        return symbol;
    }

    // The shown rows: symbols by name, underliers "U:" and series "S:".
    std::vector<std::string> shown() const {
        std::vector<std::string> rows;
        if (!view->intellisencePanel || !view->intellisencePanel->isVisible()) {
            return rows;
        }
        for (const auto& row : view->intellisencePanel->objectArray) {
            const std::string text = row->string().toStdString();
            rows.push_back(row->underlier() ? "U:" + text : row->serie() ? "S:" + text : text);
        }
        return rows;
    }

    // Calls the selector's row handler directly, without a mouse event; the panel must already
    // exist. The text is compared whole and without the prefix that shown() adds. It returns right
    // after the call because opening a row changes the array being walked.
    void click(const std::string& text) {
        for (const auto& row : view->intellisencePanel->objectArray) {
            if (row->string().toStdString() == text) {
                view->didSelectIntellisenseObject(*view->intellisencePanel, row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << text;
    }

    void type(const QString& text) {
        // The field is filled as well as searched, because an answer builds rows only when it
        // belongs to the text the field reads at that moment.
        view->textEdit->setText(text);
        view->search(text);
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    // The cache is given this same object, so a flag that a test sets on it after SetUp counts
    // from the next search on.
    std::shared_ptr<UserMessage> user = std::make_shared<UserMessage>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    InstrumentSelectorServices services;
    std::unique_ptr<QWidget> window;
    SelectInstrumentView* view = nullptr;
    std::vector<std::string> sent;
    InstrumentListRequestParams lastParams;
    std::vector<InstrumentSelectorServices::ListCompletion> completions;
    std::vector<std::int64_t> seriesAsked;
    std::vector<InstrumentSelectorServices::SeriesCompletion> seriesCompletions;
    std::int32_t next = 0;
};

// Seven symbols become three rows: ESZ4 matches by name, SX5E by its description, ZZZ not at all,
// and the four options fold into one underlier row. Opening that row gives 3 + 2 = 5 rows, and
// opening DEC adds its three contracts.
TEST_F(InstrumentSearchTest, LocalSearchMatchesNamesAndDescriptionsAndGroupsOptions) {
    plain("ESZ4");
    plain("SX5E", "Estoxx 50");
    plain("ZZZ", "", "ESX"); // only its exchange holds the text
    // The type argument decides the order, not the letter in the name: this C4000 is a put, so it
    // ends up below C4000c, the call at the same strike.
    option("ES 1226 C4000", "DEC", kDec, 4000, SymbolOptionType::putVanilla);
    option("ES 1226 C4000c", "DEC", kDec, 4000, SymbolOptionType::callVanilla);
    option("ES 1226 C3900", "DEC", kDec, 3900, SymbolOptionType::putVanilla);
    option("ES 0327 C4000", "MAR", kMar, 4000, SymbolOptionType::callVanilla);
    type("es");

    // One underlier row for the four options, named after the option's
    // underlier text: its contract is not in the cache.
    const auto rows = shown();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ESZ4"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "SX5E"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "U:ES"), rows.end());
    const auto underlierRow = std::find_if(view->baseObjects().begin(), view->baseObjects().end(),
                                           [](const auto& row) { return row->underlier() != nullptr; });
    ASSERT_NE(underlierRow, view->baseObjects().end());
    const auto& built = (*underlierRow)->underlier()->symbol;
    ASSERT_NE(built, nullptr);
    // The underlier's symbol is built from the options: its tradable id is their
    // underlierContractTradableID, and the instrument id is -1 because no cached contract could
    // supply one.
    EXPECT_EQ(built->symbolID().tradableID(), 500);
    EXPECT_EQ(built->symbolID().instrumentID(), -1);
    EXPECT_EQ(built->fullSymbolName(), "ES");

    click("ES");
    EXPECT_EQ(shown().size(), 5U) << "the two series open under the underlier";
    const auto afterUnderlier = shown();
    const auto at = std::find(afterUnderlier.begin(), afterUnderlier.end(), "U:ES") - afterUnderlier.begin();
    EXPECT_EQ(afterUnderlier[at + 1], "S:DEC") << "earlier maturity first";
    EXPECT_EQ(afterUnderlier[at + 2], "S:MAR");
    click("DEC");
    const auto afterSeries = shown();
    // With the underlier at position at, DEC sits at at + 1 and its contracts fill at + 2 to at +
    // 4, which pushes MAR down to at + 5.
    EXPECT_EQ(std::vector<std::string>(afterSeries.begin() + at + 2, afterSeries.begin() + at + 5),
              (std::vector<std::string>{"ES 1226 C3900", "ES 1226 C4000c", "ES 1226 C4000"}))
        << "by strike, the call first at an equal strike";
    EXPECT_TRUE(sent.empty()) << "a fixed list asks the server nothing";

    // A contract row chooses it and closes the list.
    click("ES 1226 C3900");
    EXPECT_EQ(view->textEdit->text(), "ES 1226 C3900");
    EXPECT_FALSE(view->intellisencePanel->isVisible());
}

// The search keeps the symbols' upper-cased texts between keystrokes: every
// change of the cache's symbols is seen by the next search.
TEST_F(InstrumentSearchTest, EachSearchSeesTheCacheAsItStands) {
    plain("ESZ4");
    const auto leaving = plain("ESM5");
    type("es");
    auto rows = shown();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"ESM5", "ESZ4"}));

    plain("NQZ4", "Nasdaq futures"); // added: its description holds the text
    cache->symbolsDictionary.get()->removeValue(leaving->symbolID());
    // YMZ4 is replaced before the next search runs, so ESU5 turns up only if the search reads the
    // symbol now stored under that id.
    const auto renamed = plain("YMZ4");
    cache->symbolsDictionary.get()->setValue(
        treeSymbol(renamed->instrument(), renamed->symbolID(), "ESU5", [](SymbolInfo::Fields&) {}),
        renamed->symbolID()); // replaced under its id with a name that holds it
    type("es");
    rows = shown();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"ESU5", "ESZ4", "NQZ4"}));
}

TEST_F(InstrumentSearchTest, NothingFoundNobodyLoggedInAndTheWidthCap) {
    plain("ESZ4");
    type("qq");
    EXPECT_TRUE(shown().empty());
    ASSERT_TRUE(view->errorText.has_value()) << "the not-found mark while focused";
    EXPECT_EQ(view->errorText->toStdString(), "The symbol does not exist");

    // Nobody logged in: the search leaves everything as it was.
    type("es");
    ASSERT_EQ(shown(), std::vector<std::string>{"ESZ4"});
    cache->user.set(nullptr);
    // ESH5 would match, so its absence shows that the search stopped early and left the old row
    // standing.
    plain("ESH5");
    type("es");
    EXPECT_EQ(shown(), std::vector<std::string>{"ESZ4"});
    cache->user.set(user);

    // A very long name: 600 points wide, unless the field is wider.
    plain("ES" + std::string(150, 'W'));
    type("es");
    EXPECT_EQ(view->intellisencePanel->width(), 600);
    view->resize(700, 22);
    type("es");
    EXPECT_EQ(view->intellisencePanel->width(), 700);
    // Short names: the field's width.
    view->resize(200, 22);
    type("esz");
    EXPECT_EQ(view->intellisencePanel->width(), 200);
}

// Takes one selector through the requests A, APP, Q, QU and R. One is out at a time, and text
// typed meanwhile replaces the text that waits, so APP overwrites AP. The waiting one goes out
// when the current one is answered or freed by the end of a transfer.
TEST_F(InstrumentSearchTest, UnfixedListsKeepOneRequestInFlightAndOneWaiting) {
    user->isUseUnfixedList = true;
    type("A");
    type("AP");
    type("APP");
    EXPECT_EQ(sent, std::vector<std::string>{"A"});
    EXPECT_TRUE(view->requestInProcess());
    ASSERT_TRUE(view->instrumentListRequestParams());
    EXPECT_EQ(view->instrumentListRequestParams()->searchText, "APP");
    EXPECT_TRUE(lastParams.allowFakeOptionSeries);
    EXPECT_TRUE(lastParams.checkDataCache);
    EXPECT_EQ(lastParams.exchangeList, (std::set<std::string>{""}));
    EXPECT_EQ(lastParams.instrumentTypeList->count(KXInstrumentType::unknown), 0U);

    // The answer to A: recorded, builds no rows (the field reads APP), sends APP.
    completions[0]({plain("APPLE", "", "X", false)}, lastParams, std::nullopt);
    EXPECT_EQ(sent.size(), 1U) << "the answer is handled on the main queue";
    QCoreApplication::processEvents();
    EXPECT_EQ(sent, (std::vector<std::string>{"A", "APP"})) << "AP is never sent";
    EXPECT_TRUE(shown().empty());
    ASSERT_TRUE(view->lastProcessedInstrumentListRequestParams());
    EXPECT_EQ(view->lastProcessedInstrumentListRequestParams()->searchText, "A");

    // The answer to APP: a contract the cache holds as well is listed once,
    // and a placeholder series is listed though it does not hold the text.
    const auto cached = option("APP 1226 C10", "DEC", kDec, 10, SymbolOptionType::callVanilla, true, 77);
    const auto sameContract =
        option("APP 1226 C10", "DEC", kDec, 10, SymbolOptionType::callVanilla, false, 77);
    const auto placeholder = option("ZZ MAR", "MAR", kMar, -1, SymbolOptionType::option, false);
    completions[1]({sameContract, placeholder, plain("APPX", "", "X", false)}, lastParams, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->requestInProcess());
    // APPLE is absent although it holds the text: it came only in the answer to A and was not put
    // in the cache. Rows are built from the current answer and the cache.
    EXPECT_EQ(shown(), (std::vector<std::string>{"APPX", "U:ES"}));
    click("ES");
    EXPECT_EQ(shown(), (std::vector<std::string>{"APPX", "U:ES", "S:DEC", "S:MAR"}));
    click("DEC");
    EXPECT_EQ(shown(), (std::vector<std::string>{"APPX", "U:ES", "S:DEC", "APP 1226 C10", "S:MAR"}));

    // Opening the placeholder's series asks for its strikes; the answered
    // ones that hold the field's text are listed, by strike.
    click("MAR");
    // Only MAR asks, since all it has is the placeholder, while DEC already has a contract. The
    // placeholder is the fourth symbol made in this test, so its contract id is 4000 + 4 = 4004.
    EXPECT_EQ(seriesAsked, std::vector<std::int64_t>{*placeholder->fields().contractID});
    const auto high = option("APP 0327 C20", "MAR", kMar, 20, SymbolOptionType::callVanilla, false);
    const auto low = option("APP 0327 P15", "MAR", kMar, 15, SymbolOptionType::putVanilla, false);
    const auto other = option("XYZ 0327 C30", "MAR", kMar, 30, SymbolOptionType::callVanilla, false);
    // The answer comes in the order 20, 30, 15. XYZ lacks APP and is dropped, the others are
    // listed as 15 then 20, and the placeholder gets no row of its own.
    seriesCompletions[0]({high, other, low});
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), (std::vector<std::string>{"APPX", "U:ES", "S:DEC", "APP 1226 C10", "S:MAR",
                                                 "APP 0327 P15", "APP 0327 C20"}));

    // The end of a transfer frees a request that never came back, and so
    // does the give-up pause; a late answer to a given-up request is dropped.
    view->listRequestGiveUpMs = 50;
    type("Q");
    EXPECT_TRUE(view->requestInProcess());
    type("QU");
    center->post(SessionNotification::didFinishTransfer());
    QCoreApplication::processEvents();
    EXPECT_EQ(sent.back(), "QU");
    QTest::qWait(150);
    EXPECT_FALSE(view->requestInProcess()) << "given up";
    type("R");
    EXPECT_EQ(sent.back(), "R");
    const auto before = view->baseObjects().size();
    // The completions are those of A, APP, Q, QU and R, so size() - 2 picks QU, which was given
    // up. No wait may be added between typing R and the last check, or R would be given up too
    // after its 50 ms.
    completions[completions.size() - 2]({plain("QUEST", "", "X", false)}, lastParams, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->baseObjects().size(), before);
    EXPECT_TRUE(view->requestInProcess()) << "R is still in flight";
}

TEST_F(InstrumentSearchTest, ACompletionAfterTheSelectorIsGoneDoesNothing) {
    user->isUseUnfixedList = true;
    type("ES");
    ASSERT_EQ(completions.size(), 1U);
    // Deleting a child widget takes it out of its parent, so the window will not delete it again.
    // The completion lives on in the fixture's vector, and the test passes if calling it and
    // running the queue touch nothing of the deleted selector.
    delete view;
    view = nullptr;
    completions[0]({plain("ESZ4", "", "X", false)}, lastParams, std::nullopt);
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
} // namespace quantelo
