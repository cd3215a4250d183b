#include "LookupTestSupport.h"
#include "tree/TreeTestSymbols.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "lookup/SelectInstrumentView.h"
#include "messages/LogonMessage.h"
#include "session/connection/SessionNotification.h"
#include "support/SymbolBuilder.h"
#include "workspace/panel/BaseViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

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
    void SetUp() override {
        test::lookupApplication();
        auto account = std::make_shared<Account>();
        account->accountID = 1;
        account->rules.visibilityInstrumentGroup = {0};
        account->rules.visibilityRoutes = {7};
        cache->accountsDictionary.setValue(account, 1);
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        services.dataCache = [this] { return cache; };
        services.quoteDelay = [this](const SymbolID& id) {
            const auto found = delays.find(id.tradableID());
            return found == delays.end() ? std::int64_t{0} : found->second;
        };
        services.requestInstrument = [this](std::int32_t id) { requested.push_back(id); };
        services.notifications = center;
    }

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
    const std::vector<Case> cases{
        {"down at the last keeps it", c->symbolID(), {1}, "C", 2},
        {"up at the first keeps it", a->symbolID(), {-1}, "A", 0},
        {"down then up", a->symbolID(), {1, 1, -1}, "B", 1},
        {"a selection outside the list: the stored position, unmoved", SymbolID(9, 9), {1}, "A", 0},
    };
    for (const auto& c : cases) {
        const auto view = makeView();
        view->setup(c.start, true);
        for (const int step : c.steps) {
            view->stepSymbol(step);
        }
        EXPECT_EQ(view->textEdit->text().toStdString(), c.shown) << c.what;
        EXPECT_EQ(view->currentIndex(), c.index) << c.what;
    }
}

TEST_F(SelectInstrumentViewTest, AnEmptyListSelectsNothingAndALaterStepScansTheNewList) {
    const auto view = makeView();
    view->stepSymbol(1);
    EXPECT_EQ(view->currentIndex(), -1);
    EXPECT_EQ(view->selectedSymbolID(), std::nullopt);

    add("A");
    const auto b = add("B");
    add("C");
    view->reloadAvailableSymbols();
    view->setup(b->symbolID(), true);
    view->stepSymbol(1);
    EXPECT_EQ(view->textEdit->text(), "C") << "found by the scan, not the stored -1";
}

TEST_F(SelectInstrumentViewTest, StepsReportOnceAfterThePauseAndNotInTheOwnPopover) {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        add(name);
    }
    const auto view = makeView();
    for (int i = 0; i < 3; ++i) {
        view->selectNextItem();
        QTest::qWait(50);
    }
    EXPECT_TRUE(host.selected.empty()) << "not before the pause";
    QTest::qWait(400);
    EXPECT_EQ(host.selected, std::vector<std::string>{"D"});
    EXPECT_TRUE(host.confirmed.empty());

    QWidget popover;
    popover.show();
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

    view->selectSymbol(a->symbolID());
    EXPECT_EQ(host.selected, (std::vector<std::string>{"<none>", "A"}));
    EXPECT_EQ(host.confirmed, std::vector<std::string>{"A"});

    // An id the cache does not know: nothing selected, the text kept, nothing told.
    view->selectSymbol(SymbolID(3, 333));
    EXPECT_EQ(view->selectedSymbol(), nullptr);
    EXPECT_EQ(view->textEdit->text(), "A");
    EXPECT_EQ(host.selected.size(), 2U);
}

TEST_F(SelectInstrumentViewTest, EnterTakesAFullNameOrAsksForAnIdInUnfixedLists) {
    add("A");
    const auto b = add("B");
    const auto view = makeView();
    view->textEdit->setText("B");
    view->commitInput();
    EXPECT_EQ(view->selectedSymbolID(), b->symbolID());
    EXPECT_EQ(host.selected, std::vector<std::string>{"B"});

    auto user = std::make_shared<UserMessage>();
    user->isUseUnfixedList = true;
    cache->user.set(user);
    for (const char* text : {"1234", "-7", "+5", "12a", "99999999999"}) {
        view->textEdit->setText(text);
        view->commitInput();
    }
    EXPECT_EQ(requested, (std::vector<std::int32_t>{1234, -7, 5}));
    EXPECT_EQ(host.selected.size(), 1U);
}

TEST_F(SelectInstrumentViewTest, DelayedQuotesMarkFollowsTheDelayAndTheHover) {
    const auto a = add("A");
    delays[a->symbolID().tradableID()] = 15;
    const auto view = makeView();
    view->show();
    ASSERT_NE(view->delayQuote(), nullptr);
    EXPECT_EQ(view->delayQuote()->toolTip(), "Quotes are delayed by 15 minutes");
    EXPECT_TRUE(view->delayQuote()->isVisible());
    ASSERT_NE(view->typePlate(), nullptr);
    EXPECT_EQ(view->typePlate()->text(), "EQ");

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_FALSE(view->delayQuote()->isVisible());
    EXPECT_TRUE(view->rightBtn->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_TRUE(view->delayQuote()->isVisible());
    EXPECT_FALSE(view->rightBtn->isVisible());

    delays.clear();
    view->updateDelayedQuotesIndicator();
    EXPECT_EQ(view->delayQuote(), nullptr);
}

TEST_F(SelectInstrumentViewTest, TheEndOfATransferTellsTheHostOnce) {
    const auto a = add("A");
    const auto view = makeView();
    view->setup(a->symbolID(), true);
    center->post(SessionNotification::didFinishTransfer());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.selected, std::vector<std::string>{"A"});
}

// A panel that hosts a selector, filed under the name given.
class HostPanel final : public BaseViewController, public SelectInstrumentViewDelegate {
public:
    explicit HostPanel(std::string holder) : holder_(std::move(holder)) {}
    std::string_view holderClassName() const override { return holder_; }
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>&) override {}

private:
    std::string holder_;
};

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
        HostPanel panel(c.holder);
        const auto view = makeView();
        const QString fieldBefore = view->textEdit->objectName();
        const QString buttonBefore = view->rightBtn->objectName();
        view->setDelegate(&panel);
        view->setup(a->symbolID(), true);
        EXPECT_EQ(view->textEdit->objectName(), c.field.isEmpty() ? fieldBefore : c.field) << c.holder;
        EXPECT_EQ(view->rightBtn->objectName(), c.button.isEmpty() ? buttonBefore : c.button) << c.holder;
    }
}

TEST_F(SelectInstrumentViewTest, InItsOwnPopoverTheSelectorHasACaptionAndTheFocus) {
    const auto a = add("A");
    add("B");
    QWidget anchor;
    anchor.resize(300, 200);
    anchor.show();
    auto view = makeView();
    SelectInstrumentView* shown = view.release(); // the popover owns it from now on
    shown->showInPopover(anchor, PopoverEdge::maxY, 10, 20);
    ASSERT_TRUE(shown->ownPopover);
    QWidget* popover = shown->ownPopover;
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(shown->parentWidget(), popover);
    EXPECT_EQ(popover->size(), QSize(250, 72));
    const auto* caption = popover->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), localized("symbolsLookup.Tooltip.Text"));
    EXPECT_EQ(caption->geometry().bottom() + 1, shown->geometry().top()) << "directly above the selector";
    EXPECT_EQ(QApplication::focusWidget(), shown->textEdit);
    // Below the rectangle (10, 20, anchor's size), centred across it (the
    // offscreen platform may add a window frame of a few pixels).
    const QPoint at = anchor.mapFromGlobal(popover->frameGeometry().topLeft());
    EXPECT_NEAR(at.x(), QRect(10, 20, 300, 200).center().x() - 125, 2);
    EXPECT_NEAR(at.y(), 220, 2);

    // Stepping reports nothing there; a plain choice closes it.
    shown->stepSymbol(1);
    QTest::qWait(400);
    EXPECT_TRUE(host.selected.empty());
    shown->selectSymbol(a->symbolID());
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(shown->ownPopover);
}

} // namespace
} // namespace quantelo
