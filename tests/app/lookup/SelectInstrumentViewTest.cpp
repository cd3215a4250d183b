/*
 * Drives the instrument field without a server: symbols come from an in-memory cache, and the
 * services are closures that record requests or answer from the fixture's members. Tests choose,
 * step, type or post a session event, then compare the view's text and selection with what the
 * recording host was told. A second fixture builds the same view through the session's look-ups,
 * to show that delays, settings, the current symbol and the symbol info opener reach it. Symbols
 * must be in the cache before the view is made, or be brought in by a reload, and stepping reports
 * only after a pause, which the tests wait out.
 */
#include "LookupTestSupport.h"
#include "tree/TreeTestSymbols.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/InstrumentListRequestParams.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/tree/FilteredMainObject.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "session/connection/SessionNotification.h"
#include "support/SymbolBuilder.h"
#include "workspace/panel/BaseViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::treeInstrument;
using test::treeSymbol;

class RecordingHost final : public QObject, public SelectInstrumentViewDelegate {
public:
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override {
        selected.push_back(symbol ? symbol->fullSymbolName() : "<none>");
    }
    void instrumentConfirmed(const std::shared_ptr<const SymbolInfo>& symbol) override {
        confirmed.push_back(symbol ? symbol->fullSymbolName() : "<none>");
    }
    std::vector<std::string> selected;
    std::vector<std::string> confirmed;
};

// A cache with one account and the named symbols (each its own instrument on
// route 7), services over it, and a host.
class SelectInstrumentViewTest : public ::testing::Test {
protected:
    // Sets up the account that makes symbols visible: its rules admit instrument group 0 and route
    // 7, the route on which add() places its symbols. It must run before makeView, which hands the
    // services to the view.
    void SetUp() override {
        test::lookupApplication();
        auto account = std::make_shared<Account>();
        account->accountID = 1;
        account->rules.visibilityInstrumentGroup = {0};
        account->rules.visibilityRoutes = {7};
        cache->accountsDictionary.setValue(account, 1);
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        services.dataCache = [this] { return cache; };
        // The closures read the fixture's members when called, so a test may change delays or the
        // cache afterwards. An id without an entry has a delay of 0, meaning no delay.
        services.quoteDelay = [this](const SymbolID& id) {
            const auto found = delays.find(id.tradableID());
            return found == delays.end() ? std::int64_t{0} : found->second;
        };
        services.requestInstrument = [this](std::int32_t id) { requested.push_back(id); };
        services.notifications = center;
    }

    // Files the symbol by id and by full name; typed names are the reason for the second. The
    // running number is both instrument id and symbol id, so the first symbol of a test is
    // SymbolID(7, 1, false, 1). Views made earlier do not list it until they reload.
    std::shared_ptr<const SymbolInfo> add(const std::string& name,
                                          KXInstrumentType type = KXInstrumentType::equities) {
        const auto id = static_cast<std::int32_t>(++next);
        const auto symbol = treeSymbol(treeInstrument(id, type, name), SymbolID(7, id, false, id), name);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->symbolByName.modify([&](auto& all) { all[name] = symbol; });
        return symbol;
    }

    std::unique_ptr<SelectInstrumentView> makeView() {
        auto view = std::make_unique<SelectInstrumentView>(services);
        view->resize(200, 22);
        // Attached after construction, so the host's lists do not depend on what the constructor
        // does when it picks its first symbol.
        view->setDelegate(&host);
        return view;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    InstrumentSelectorServices services;
    std::map<std::int64_t, std::int64_t> delays;
    std::vector<std::int32_t> requested;
    RecordingHost host;
    int next = 0;
};

// Plain order compares character codes, so capitals come before small letters: A, B, b. The
// symbols are added in the reverse order to show that the list is sorted and not merely kept as
// entered.
TEST_F(SelectInstrumentViewTest, ANewSelectorShowsTheFirstVisibleInstrumentInPlainNameOrder) {
    EXPECT_EQ(makeView()->textEdit->text(), "") << "empty cache";
    add("b");
    add("B");
    add("A");
    // No route: visible to no account.
    const auto hidden = test::SymbolBuilder()
                            .id(SymbolID(7, 99))
                            .instrument(treeInstrument(99, KXInstrumentType::forex))
                            .with([](SymbolInfo::Fields& f) { f.defaultFullSymbolName = "0HIDDEN"; })
                            .shared();
    // The name begins with a digit, which sorts before "A". If the symbol were offered, it would
    // be the one shown first, so the checks below would notice.
    cache->symbolsDictionary.get()->setValue(hidden, hidden->symbolID());

    const auto view = makeView();
    EXPECT_EQ(view->textEdit->text(), "A");
    std::vector<std::string> names;
    for (const auto& symbol : view->allAvailableObjects()) {
        names.push_back(symbol->fullSymbolName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "b"}));
    EXPECT_TRUE(host.selected.empty()) << "shown silently";
}

// Stepping clamps at both ends and does not wrap round. Each row starts from a fresh view, since
// the position is kept in the view.
TEST_F(SelectInstrumentViewTest, ArrowsStepThroughTheListAndStopAtItsEnds) {
    const auto a = add("A");
    add("B");
    const auto c = add("C");
    struct Case {
        const char* what;
        std::optional<SymbolID> start;
        std::vector<int> steps;
        std::string shown;
        int index;
    };
    // Indexes count from 0 in the list A, B, C. The third row goes A, B, C and back to B, which is
    // index 1.
    const std::vector<Case> cases{
        {"down at the last keeps it", c->symbolID(), {1}, "C", 2},
        {"up at the first keeps it", a->symbolID(), {-1}, "A", 0},
        {"down then up", a->symbolID(), {1, 1, -1}, "B", 1},
        {"a selection outside the list: the stored position, unmoved", SymbolID(9, 9), {1}, "A", 0},
    };
    for (const auto& c : cases) {
        const auto view = makeView();
        // Set silently, so only the steps move the view from here.
        view->setup(c.start, true);
        for (const int step : c.steps) {
            view->stepSymbol(step);
        }
        // Read with no wait: this field's text follows each step at once and only the report to
        // the host is delayed. The account field differs, as its text waits too.
        EXPECT_EQ(view->textEdit->text().toStdString(), c.shown) << c.what;
        EXPECT_EQ(view->currentIndex(), c.index) << c.what;
    }
}

// With nothing to offer, a step must leave the index at -1 and the selection empty rather than
// reach into an empty list.
TEST_F(SelectInstrumentViewTest, AnEmptyListSelectsNothingAndALaterStepScansTheNewList) {
    const auto view = makeView();
    view->stepSymbol(1);
    EXPECT_EQ(view->currentIndex(), -1);
    EXPECT_EQ(view->selectedSymbolID(), std::nullopt);

    add("A");
    const auto b = add("B");
    add("C");
    // The view was made over an empty cache, so the three symbols are unknown to its list until
    // this call.
    view->reloadAvailableSymbols();
    view->setup(b->symbolID(), true);
    // Counting on from a stored -1 would give index 0, "A". Starting from where B is found, index
    // 1, gives 2, "C".
    view->stepSymbol(1);
    EXPECT_EQ(view->textEdit->text(), "C") << "found by the scan, not the stored -1";
}

TEST_F(SelectInstrumentViewTest, StepsReportOnceAfterThePauseAndNotInTheOwnPopover) {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        add(name);
    }
    const auto view = makeView();
    // The view starts on A, so three steps lead to D. They are 50 ms apart, less than the pause,
    // and so must end in one report, not three.
    for (int i = 0; i < 3; ++i) {
        view->selectNextItem();
        QTest::qWait(50);
    }
    EXPECT_TRUE(host.selected.empty()) << "not before the pause";
    QTest::qWait(400);
    EXPECT_EQ(host.selected, std::vector<std::string>{"D"});
    // Stepping only selects; it does not count as confirming a choice.
    EXPECT_TRUE(host.confirmed.empty());

    QWidget popover;
    popover.show();
    // Set by hand to put the view in the state it has inside its own popover. The count then has
    // to stay at the one report made before.
    view->ownPopover = &popover;
    view->selectNextItem();
    QTest::qWait(400);
    EXPECT_EQ(host.selected.size(), 1U) << "nothing while shown in its own popover";
}

TEST_F(SelectInstrumentViewTest, ClearingAndChoosingReportAsTheirRoadSays) {
    const auto a = add("A");
    const auto view = makeView();
    view->setup(std::nullopt, false);
    EXPECT_TRUE(host.selected.empty());
    QTest::qWait(400);
    EXPECT_EQ(host.selected, std::vector<std::string>{"<none>"});

    // A direct choice needs no wait: both lists are checked immediately. That the confirmed list
    // holds A alone shows that the clear before it was never confirmed.
    view->selectSymbol(a->symbolID());
    EXPECT_EQ(host.selected, (std::vector<std::string>{"<none>", "A"}));
    EXPECT_EQ(host.confirmed, std::vector<std::string>{"A"});

    // An id the cache does not know: nothing selected, the text kept, nothing told.
    view->selectSymbol(SymbolID(3, 333));
    EXPECT_EQ(view->selectedSymbol(), nullptr);
    EXPECT_EQ(view->textEdit->text(), "A");
    EXPECT_EQ(host.selected.size(), 2U);
}

// A typed full name is taken from the cache and reported at once. Only with an unfixed list is a
// typed number treated as an instrument id and asked for.
TEST_F(SelectInstrumentViewTest, EnterTakesAFullNameOrAsksForAnIdInUnfixedLists) {
    add("A");
    const auto b = add("B");
    const auto view = makeView();
    view->textEdit->setText("B");
    view->commitInput();
    EXPECT_EQ(view->selectedSymbolID(), b->symbolID());
    EXPECT_EQ(host.selected, std::vector<std::string>{"B"});

    auto user = std::make_shared<UserMessage>();
    // Set after the view exists, so the view has to look at the user when Enter is handled, not
    // when it is built.
    user->isUseUnfixedList = true;
    cache->user.set(user);
    // A sign is accepted in front. "12a" is refused for its trailing letter and "99999999999"
    // because it is above 2147483647, the largest 32-bit id, which leaves three requests out of
    // five texts.
    for (const char* text : {"1234", "-7", "+5", "12a", "99999999999"}) {
        view->textEdit->setText(text);
        view->commitInput();
    }
    EXPECT_EQ(requested, (std::vector<std::int32_t>{1234, -7, 5}));
    // Still the one report for B: asking for an id selects nothing by itself.
    EXPECT_EQ(host.selected.size(), 1U);
}

TEST_F(SelectInstrumentViewTest, DelayedQuotesMarkFollowsTheDelayAndTheHover) {
    const auto a = add("A");
    // Entered before the view is made, so the mark is there from the start. The value is in
    // minutes and appears as such in the tooltip.
    delays[a->symbolID().tradableID()] = 15;
    const auto view = makeView();
    // isVisible() is false for any child of a window that is not shown, so the visibility checks
    // below need this.
    view->show();
    ASSERT_NE(view->delayQuote(), nullptr);
    EXPECT_EQ(view->delayQuote()->toolTip(), "Quotes are delayed by 15 minutes");
    EXPECT_TRUE(view->delayQuote()->isVisible());
    ASSERT_NE(view->typePlate(), nullptr);
    EXPECT_EQ(view->typePlate()->text(), "EQ");

    // The events are sent straight to the view, so no real pointer is needed. The mark and the
    // list button take turns: the button shows during the hover, the mark otherwise.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_FALSE(view->delayQuote()->isVisible());
    EXPECT_TRUE(view->rightBtn->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_TRUE(view->delayQuote()->isVisible());
    EXPECT_FALSE(view->rightBtn->isVisible());

    delays.clear();
    // Emptying the map changes nothing in the view until this call. With no delay left the mark is
    // gone altogether, not just hidden, so a pointer from delayQuote() should not be kept across
    // an update.
    view->updateDelayedQuotesIndicator();
    EXPECT_EQ(view->delayQuote(), nullptr);
}

TEST_F(SelectInstrumentViewTest, TheEndOfATransferTellsTheHostOnce) {
    const auto a = add("A");
    const auto view = makeView();
    // Shown silently, so the single "A" in the host's list can come only from the transfer. A
    // second report would make the comparison fail.
    view->setup(a->symbolID(), true);
    center->post(SessionNotification::didFinishTransfer());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.selected, std::vector<std::string>{"A"});
}

// A panel that hosts a selector, filed under the name given.
class HostPanel final : public BaseViewController, public SelectInstrumentViewDelegate {
public:
    explicit HostPanel(std::string holder) : holder_(std::move(holder)) {}
    // The view points into holder_, so it is valid only as long as the panel lives.
    std::string_view holderClassName() const override { return holder_; }
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>&) override {}

private:
    std::string holder_;
};

// A holder name that the selector knows becomes the prefix of both object names; an unknown one
// must leave them untouched.
TEST_F(SelectInstrumentViewTest, APanelHostNamesTheFieldAndTheListButton) {
    const auto a = add("A");
    struct Case {
        const char* holder;
        QString field; // empty: the names stay as they were
        QString button;
    };
    const std::vector<Case> cases = {
        {"MarketDepthTableViewController", "MarketDepthTableViewController_selectSymbolField",
         "MarketDepthTableViewController_selectSymbolBtn"},
        {"NoSuchPanel", "", ""},
    };
    for (const Case& c : cases) {
        // Declared before the view so that it is destroyed after it, as the view keeps the panel
        // as its delegate.
        HostPanel panel(c.holder);
        const auto view = makeView();
        // The names are taken before the panel becomes delegate, as the measure for the row in
        // which nothing may change.
        const QString fieldBefore = view->textEdit->objectName();
        const QString buttonBefore = view->rightBtn->objectName();
        // Takes the place of the recording host that makeView attached.
        view->setDelegate(&panel);
        view->setup(a->symbolID(), true);
        EXPECT_EQ(view->textEdit->objectName(), c.field.isEmpty() ? fieldBefore : c.field) << c.holder;
        EXPECT_EQ(view->rightBtn->objectName(), c.button.isEmpty() ? buttonBefore : c.button) << c.holder;
    }
}

// Covers ownership, layout, focus and placement in one go, then the two ways the popover changes
// reporting: stepping stays silent, and a choice closes it.
TEST_F(SelectInstrumentViewTest, InItsOwnPopoverTheSelectorHasACaptionAndTheFocus) {
    const auto a = add("A");
    add("B");
    QWidget anchor;
    anchor.resize(300, 200);
    anchor.show();
    auto view = makeView();
    // Ownership has to be given up before the call, because the selector becomes a child of the
    // popover and Qt deletes children with their parent. Keeping the unique_ptr would delete it
    // twice.
    SelectInstrumentView* shown = view.release(); // the popover owns it from now on
    shown->showInPopover(anchor, PopoverEdge::maxY, 10, 20);
    // Fatal, since the popover is dereferenced from here on.
    ASSERT_TRUE(shown->ownPopover);
    QWidget* popover = shown->ownPopover;
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(shown->parentWidget(), popover);
    // Only direct children are searched, so a label inside the selector itself cannot be mistaken
    // for the caption.
    const auto* caption = popover->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), localized("symbolsLookup.Tooltip.Text"));
    // The caption shows whole, wider than the selector; both centred across.
    const int whole = QFontMetrics(caption->font()).horizontalAdvance(caption->text());
    EXPECT_GE(caption->width(), whole);
    EXPECT_GE(caption->geometry().left(), 0);
    // QRect::right() is the last pixel inside, hence the width less one.
    EXPECT_LE(caption->geometry().right(), popover->width() - 1);
    // The wider of the selector (200) and the caption sets the width, plus 50. A caption of 260
    // would give 310 by 72, and one of 200 or less gives 250 by 72.
    EXPECT_EQ(popover->size(), QSize(std::max(200, caption->width()) + 50, 72));
    EXPECT_NEAR(shown->geometry().center().x(), popover->width() / 2, 1);
    // QRect::bottom() is the last row inside the caption, so one more is the first row below it,
    // where the selector has to begin.
    EXPECT_EQ(caption->geometry().bottom() + 1, shown->geometry().top()) << "directly above the selector";
    EXPECT_EQ(QApplication::focusWidget(), shown->textEdit);
    // Below the rectangle (10, 20, anchor's size), centred across it (the
    // offscreen platform may add a window frame of a few pixels).
    const QPoint at = anchor.mapFromGlobal(popover->frameGeometry().topLeft());
    // The rectangle covers x from 10 to 309, so its centre is 159; a popover 250 wide would start
    // at 34. Its lower edge is 20 + 200 = 220, which the next line checks.
    EXPECT_NEAR(at.x(), QRect(10, 20, 300, 200).center().x() - popover->width() / 2, 2);
    EXPECT_NEAR(at.y(), 220, 2);

    // Stepping reports nothing there; a plain choice closes it.
    shown->stepSymbol(1);
    QTest::qWait(400);
    EXPECT_TRUE(host.selected.empty());
    // A choice by id closes the popover and clears ownPopover, which also ends the silence that
    // stepping keeps while it is set.
    shown->selectSymbol(a->symbolID());
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(shown->ownPopover);
}

// What a panel's selector gets from the shell through its look-ups: quote
// delays, the symbol info opener, the series settings and the current symbol.
class SessionLookupsSelectorTest : public SelectInstrumentViewTest {
protected:
    // The session's news the selectors follow.
    const std::shared_ptr<NotificationCenter> notifications = std::make_shared<NotificationCenter>();

    // Builds look-ups whose closures all end in this fixture's members. The settings, the current
    // symbol and the delays are read at each call, so a test can change them while a view is
    // alive.
    SessionLookups lookups() {
        SessionLookups made = SessionLookups::over(cache);
        made.requests.requestInstrument = [this](std::int32_t id) { requested.push_back(id); };
        made.requests.requestInstrumentList = [this](const InstrumentListRequestParams& params,
                                                     SessionLookups::SymbolRequests::ListCompletion done) {
            sentParams.push_back(params);
            // The completion is kept and not run, so a request stays open until the test answers
            // it itself.
            listCompletions.push_back(std::move(done));
        };
        made.selector.quoteDelay = services.quoteDelay;
        made.selector.showSymbolInfo = [this](const std::shared_ptr<const SymbolInfo>& symbol,
                                              const std::shared_ptr<const Account>& account,
                                              QWidget* window) {
            // Writes symbol and account as one text: "A@1" for account 1, or "A@toolbar" when no
            // account is passed.
            opened.push_back(symbol->fullSymbolName() + "@" +
                             (account ? std::to_string(account->accountID) : std::string("toolbar")));
            openedOver.push_back(window);
        };
        made.selector.searchSettings = [this] { return settings; };
        made.selector.currentSymbol = [this] { return current; };
        // This is the fixture's own centre, not the base class's center, so tests on these
        // look-ups have to post here to be heard.
        made.notifications = notifications;
        return made;
    }

    InstrumentSearchSettings settings;
    std::optional<SymbolID> current;
    std::vector<InstrumentListRequestParams> sentParams;
    std::vector<SessionLookups::SymbolRequests::ListCompletion> listCompletions;
    std::vector<std::string> opened;
    std::vector<QWidget*> openedOver;
};

TEST_F(SessionLookupsSelectorTest, ThePanelsSelectorShowsTheDelayAndItsPlateOpensSymbolInfo) {
    const auto a = add("A");
    delays[a->symbolID().tradableID()] = 15;
    // A copy, so that allowing symbol info on the main account leaves the rules of account 1 in
    // the dictionary as they were. SetUp always enters account 1, so there is an object to copy.
    auto main = std::make_shared<Account>(*cache->accountsDictionary.valueForKey(1).value_or(nullptr));
    main->rules.allowSymbolInfo = true;
    cache->setMainUsersAccount(main);

    QWidget window;
    window.resize(300, 40);
    // The window owns the view as its parent, so there is no unique_ptr here.
    auto* view = new SelectInstrumentView(lookups(), &window);
    view->setGeometry(0, 0, 200, 22);
    view->setDelegate(&host);
    view->setup(a->symbolID(), true);
    window.show();
    ASSERT_NE(view->delayQuote(), nullptr) << "the session's delay reaches the selector";
    EXPECT_EQ(view->delayQuote()->toolTip(), "Quotes are delayed by 15 minutes");

    ASSERT_NE(view->typePlate(), nullptr);
    // Clicked once before the account closure is set and once after. The first opens without an
    // account, the second for account 1, so the closure is asked at the click.
    QTest::mouseClick(view->typePlate(), Qt::LeftButton);
    view->accountIDClosure = [] { return std::optional<std::int64_t>(1); };
    QTest::mouseClick(view->typePlate(), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"A@toolbar", "A@1"}));
    // The opener is given the window that holds the selector, not the selector itself.
    EXPECT_EQ(openedOver, (std::vector<QWidget*>{&window, &window}));
}

TEST_F(SessionLookupsSelectorTest, TheLookupOpenedFromTheSelectorGetsTheDelaysAndTheOpener) {
    const auto a = add("A");
    add("B");
    delays[a->symbolID().tradableID()] = 15;
    const auto view = std::make_unique<SelectInstrumentView>(lookups());
    view->setDelegate(&host);
    view->accountIDClosure = [] { return std::optional<std::int64_t>(1); };
    view->setup(a->symbolID(), true);
    std::map<std::string, std::int64_t> treeDelays;
    // rightButtonPressed() does not return until the lookup is closed, so the checks inside the
    // lookup are queued first and run from its event loop. Closing the dialog at the end is what
    // lets the test go on.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* lookup = modal->findChild<InstrumentLookupViewController*>();
        ASSERT_NE(lookup, nullptr);
        // The tree has four levels: exchange, type, group and instrument. Only the last carries
        // the delay, so all are walked to collect it by name.
        for (const auto* exchange : lookup->mainFilteredObject().sortedArray) {
            for (const auto* type : exchange->sortedArray) {
                for (const auto* group : type->sortedArray) {
                    for (const auto* instrument : group->sortedArray) {
                        // Despite its name this is a number, not a flag: the delay itself, 15 for
                        // A and 0 for B.
                        treeDelays[instrument->name] = instrument->isDelayedQuotes;
                    }
                }
            }
        }
        // The info button opens the one selected symbol for the host's account.
        lookup->revealSymbol(*a);
        lookup->infoButton->click();
        modal->close();
    });
    view->rightButtonPressed();
    EXPECT_EQ(treeDelays, (std::map<std::string, std::int64_t>{{"A", 15}, {"B", 0}}));
    EXPECT_EQ(opened, std::vector<std::string>{"A@1"});
}

TEST_F(SessionLookupsSelectorTest, AClearedSelectorTakesTheCurrentSymbolAfterATransfer) {
    add("A");
    const auto b = add("B");
    const auto view = std::make_unique<SelectInstrumentView>(lookups());
    view->setDelegate(&host);
    // Cleared silently, so the host's lists are still empty when the first transfer ends.
    view->setup(std::nullopt, true);
    notifications->post(SessionNotification::didFinishTransfer());
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.selected.empty()) << "no current symbol: nothing to take";

    // The same event now has a different outcome, as the current symbol is asked for at each
    // transfer. Taking it counts as a full choice and is both reported and confirmed.
    current = b->symbolID();
    notifications->post(SessionNotification::didFinishTransfer());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->textEdit->text(), "B");
    EXPECT_EQ(host.selected, std::vector<std::string>{"B"}) << "the host is told";
    EXPECT_EQ(host.confirmed, std::vector<std::string>{"B"});
}

TEST_F(SessionLookupsSelectorTest, ServerSearchesCarryTheUsersSeriesSettingsAsTheyChange) {
    auto user = std::make_shared<UserMessage>();
    // With an unfixed list the search goes to the server, which is why a request appears in
    // sentParams.
    user->isUseUnfixedList = true;
    cache->user.set(user);
    const auto view = std::make_unique<SelectInstrumentView>(lookups());
    // Assigned after the view was made, so a copy taken at construction would still carry the
    // defaults and fail the checks.
    settings = {"MMyy", false, "/"};
    view->search("ES");
    ASSERT_EQ(sentParams.size(), 1U);
    EXPECT_EQ(sentParams[0].dateFormat, "MMyy");
    EXPECT_FALSE(sentParams[0].useLongCP);
    EXPECT_EQ(sentParams[0].optionSeparator, "/");

    // The user changes them: the next request carries the new ones.
    listCompletions[0]({}, sentParams[0], std::nullopt);
    QCoreApplication::processEvents();
    settings = {"ddMMyy", true, "-"};
    view->search("NQ");
    ASSERT_EQ(sentParams.size(), 2U);
    EXPECT_EQ(sentParams[1].dateFormat, "ddMMyy");
    EXPECT_TRUE(sentParams[1].useLongCP);
    EXPECT_EQ(sentParams[1].optionSeparator, "-");
}

TEST_F(SelectInstrumentViewTest, AnUnfixedListFallsBackToTheLastAnswersSymbols) {
    auto user = std::make_shared<UserMessage>();
    user->isUseUnfixedList = true;
    cache->user.set(user);
    // A series placeholder of the last server answer; the cache does not hold it.
    const auto placeholder = treeSymbol(treeInstrument(321, KXInstrumentType::options, "ES options"),
                                        SymbolID(7, 4321, false, 321), "ES MAR", [](SymbolInfo::Fields& f) {
                                            // Marks the symbol as a general option of a series,
                                            // neither call nor put; together with series and
                                            // underlier this makes it the placeholder.
                                            f.optionType = SymbolOptionType::option;
                                            f.optionSerrie = "MAR";
                                            f.underlier = std::string("ES");
                                        });
    const auto view = makeView();
    // Hands the answer in directly, as if the server had replied to a search for "ES".
    view->instrumnetListResponseWithSymbols({placeholder}, "ES");
    // The cache does not know this id, yet the selection holds because the last answer is searched
    // as well. Without an unfixed list an unknown id ends with nothing selected.
    view->selectSymbol(placeholder->symbolID());
    EXPECT_EQ(view->selectedSymbol(), placeholder);
    EXPECT_EQ(requested, std::vector<std::int32_t>{321}) << "its instrument is asked for";
    EXPECT_TRUE(host.selected.empty()) << "reported when the instrument arrives";
}

} // namespace
} // namespace quantelo
