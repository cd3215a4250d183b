/*
 * Checks the table of product requests: its cells, order, colours, period and cancel button.
 * Nothing reaches a server: the test world collects history requests and sent messages, and a test
 * answers a request by calling its stored completion. Live status updates come in as notifications
 * instead. Work put on the main queue runs only when the queue is drained, so the helpers settle()
 * the page before a test reads it. The page's items() keep the order of arrival, while shown()
 * gives the sorted rows of the table.
 */
#include "ProductsTestSupport.h"
#include "support/ManualMainQueue.h"
#include "support/TestPaths.h"

#include "controls/buttons/Alert.h"
#include "controls/inputs/KXPopUpButton.h"
#include "messages/products/ProductRequestViewController.h"
#include "messages/products/ProductView.h"
#include "messages/products/ProductsRequestRowItem.h"
#include "messages/products/ProductsRequestTableAdapter.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using RequestAnswer = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;

// An argument of nullopt leaves that field unset in the message, which is how the tests make
// records without a status or a time.
RequestAnswer requestAnswer(std::optional<std::int32_t> productID, std::optional<ProductRequestType> type,
                            std::optional<ProductRequestStatus> status, std::optional<std::int64_t> time,
                            std::optional<std::string> comment = std::nullopt) {
    auto message = std::make_shared<ProductSubscriptionManagementResponseMessage>();
    message->productID = productID;
    message->productRequestType = type;
    message->productRequestStatus = status;
    message->productRequestTime = time;
    message->comment = std::move(comment);
    return message;
}

class ProductRequestViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ColorManager::applyTheme(ColorTheme::light);
        // The products as the cache knows them. A record's product and time are compared with
        // these: product 1 is pending since 5000 and product 3 since 6000, while product 2 is
        // already approved. Changing a time here changes which rows can be cancelled.
        world.store({{.id = 1,
                      .name = "Level 2",
                      .type = ProductRequestType::subscribe,
                      .status = ProductRequestStatus::processing,
                      .time = 5000},
                     {.id = 2,
                      .name = "News",
                      .type = ProductRequestType::subscribe,
                      .status = ProductRequestStatus::approved,
                      .time = 3000},
                     {.id = 3,
                      .name = "Depth",
                      .type = ProductRequestType::unsubscribe,
                      .status = ProductRequestStatus::processing,
                      .time = 6000}});
        page = std::make_unique<ProductRequestViewController>(world.context);
        // Takes the place of showing the question: the alert is only remembered, and the test that
        // gets one answers and deletes it.
        page->presentConfirmation = [this](Alert& alert) { asked = &alert; };
        page->resize(700, 300);
        page->loadViewIfNeeded();
    }
    void TearDown() override {
        // The page goes first and the queue is drained after it, so that work it left behind runs
        // while the queue and the world still exist.
        page.reset();
        queue->drain();
        ColorManager::applyTheme(ColorTheme::light);
    }

    // Answers the last history request.
    void answerHistory(const std::vector<RequestAnswer>& answers, std::size_t which = SIZE_MAX) {
        // SIZE_MAX stands for the latest request; another value picks an earlier one, as the test
        // of a superseded answer does. With no request made, size() - 1 wraps round and at()
        // throws.
        const std::size_t index = which == SIZE_MAX ? world.historyCompletions.size() - 1 : which;
        world.historyCompletions.at(index)(answers, std::nullopt);
        settle();
    }
    // The main queue and the table's queued row changes, until both are quiet.
    void settle() {
        // A queued task can post Qt events and an event can queue a task, so the two are run in
        // turn. Three rounds are the fixed limit; a longer chain of work would need more.
        for (int i = 0; i < 3; ++i) {
            queue->drain();
            QCoreApplication::processEvents();
        }
    }
    // Gives the text of one cell. A missing cell and a cell without a string both come out as "",
    // so an expected "" does not tell them apart. The column has to exist, as it is used
    // unchecked.
    std::string text(const RowItem& row, const char* column) {
        const auto item = adapter()->columnsDictionary.column(column);
        CellItem* cell = row.cellFor(*item);
        return cell != nullptr ? cell->stringValue().value_or("") : std::string();
    }
    std::shared_ptr<ProductsRequestTableAdapter> adapter() {
        return std::dynamic_pointer_cast<ProductsRequestTableAdapter>(page->quickTable()->adapter());
    }
    // The rows as the table shows them.
    std::vector<RowItemPtr> shown() { return adapter()->filteredArrayRowItems.toVector(); }
    // Posts the update as a session notification, the way the page hears of changes it did not ask
    // for, and settles so that the caller can read the rows at once.
    void postUpdate(const RequestAnswer& update) {
        world.context.notifications->post(
            Notification(std::string(SessionNotification::productStatusUpdate()), update));
        settle();
    }

    // Fields are built in this order and destroyed in reverse, so the queue is there before world
    // and page and outlasts both.
    test::ScopedManualMainQueue queue;
    test::ProductsWorld world;
    std::unique_ptr<ProductRequestViewController> page;
    // Stays null until the page asks for a confirmation, so null also proves that no question was
    // put.
    Alert* asked = nullptr;
};

TEST_F(ProductRequestViewControllerTest, CellsOfTheRecords) {
    // The period 0 to 10000 takes in each time used below.
    page->loadRequests(0, 10000);
    answerHistory(
        {requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::processing, 5000, "queued"),
         requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::processing, 4000),
         requestAnswer(9, ProductRequestType::subscribe, ProductRequestStatus::processing, 5000),
         requestAnswer(2, ProductRequestType::unsubscribe, std::nullopt, std::nullopt),
         requestAnswer(3, ProductRequestType::unsubscribe, ProductRequestStatus::processing, 6000)});
    // Records with an unknown product or without a time are kept as rows too.
    ASSERT_EQ(page->items().size(), 5U);
    const auto& items = page->items();
    // row is an index into items(), and so into the list of answers above, not a row as sorted on
    // screen.
    struct Case {
        std::size_t row;
        std::string product;
        std::string type;
        std::string status;
        bool cancel;
    };
    // The first two rows differ only in time: 5000 is the time the cache holds for product 1 and
    // 4000 is not, so only row 0 gets a cancel.
    const std::vector<Case> cases = {
        // The product's current pending request: cancellable.
        {0, "Level 2", localized("products.type.subscribe"), localized("products.status.processing"), true},
        // An older request time of the same product: no cancel.
        {1, "Level 2", localized("products.type.subscribe"), localized("products.status.processing"), false},
        // A product the cache does not know: no name, no cancel.
        {2, "", localized("products.type.subscribe"), localized("products.status.processing"), false},
        {3, "News", localized("products.type.unsubscribe"), "", false},
        // An unsubscribe on its way, the product's own: cancellable, as the
        // platform takes its cancel and the product's card offers it.
        {4, "Depth", localized("products.type.unsubscribe"), localized("products.status.processing"), true},
    };
    const auto cancel = adapter()->columnsDictionary.column(ProductsRequestTableAdapter::cancelColumn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const RowItem& row = *items[c.row];
        EXPECT_EQ(text(row, ProductsRequestTableAdapter::productColumn), c.product);
        EXPECT_EQ(text(row, ProductsRequestTableAdapter::requestTypeColumn), c.type);
        EXPECT_EQ(text(row, ProductsRequestTableAdapter::requestStatusColumn), c.status);
        // The cancel column is read through its type and not its text: a row that can be cancelled
        // has the close type, another row has some other type.
        EXPECT_EQ(cancel->asInformative()->typeFor(row) == InformativeColumnType::close, c.cancel);
    }
    // The cards offer a cancel where the table does: the same rule.
    EXPECT_EQ(ProductView::buttonState(*world.products.at(1)), ProductView::ButtonState::cancelRequest);
    EXPECT_EQ(ProductView::buttonState(*world.products.at(2)), ProductView::ButtonState::subscribed);
    EXPECT_EQ(ProductView::buttonState(*world.products.at(3)), ProductView::ButtonState::cancelRequest);
    // A missing time is shown as a localized word, unlike the missing status of the same record,
    // which gives an empty cell.
    EXPECT_EQ(text(*items[3], ProductsRequestTableAdapter::dateTimeColumn), localized("nothing"));
    // The column is hidden at first, but its cells are filled all the same, as the next line
    // shows.
    EXPECT_TRUE(adapter()->columnsDictionary.column(ProductsRequestTableAdapter::commentColumn)->hidden);
    EXPECT_EQ(text(*items[0], ProductsRequestTableAdapter::commentColumn), "queued");

    // Newest first; a record without a time sorts first ascending.
    ASSERT_EQ(shown().size(), 5U);
    // Without any sorting by the test the order is 6000, 5000, 5000, 4000 and then the record
    // without a time. The front row is therefore the last answer given, the one for Depth.
    EXPECT_EQ(ProductsRequestTableAdapter::responseOf(*shown().front())->productRequestTime, 6000);
    EXPECT_FALSE(ProductsRequestTableAdapter::responseOf(*shown().back())->productRequestTime);
    page->quickTable()->sortByColumn(ProductsRequestTableAdapter::dateTimeColumn, true);
    settle();
    // Turning the order round moves the record without a time from the last place to the first.
    EXPECT_FALSE(ProductsRequestTableAdapter::responseOf(*shown().front())->productRequestTime);

    // Status and type cells take the palette's colours, others none.
    const Colors& colors = Colors::shared();
    auto status = adapter()->columnsDictionary.column(ProductsRequestTableAdapter::requestStatusColumn);
    auto type = adapter()->columnsDictionary.column(ProductsRequestTableAdapter::requestTypeColumn);
    auto product = adapter()->columnsDictionary.column(ProductsRequestTableAdapter::productColumn);
    QuickTable& table = *page->quickTable();
    // A processing request takes the colour entry named for new ones. Only the first colour of the
    // pair is checked here and below.
    EXPECT_EQ(page->quickTableCellColors(table, *status, *items[0]).first,
              colors.color(ColorEntry::productStatusNew));
    EXPECT_EQ(page->quickTableCellColors(table, *type, *items[3]).first,
              colors.color(ColorEntry::productRequestTypeUnsubscribe));
    // The same status column as above, but this record has no status, so it gets no colour.
    EXPECT_FALSE(page->quickTableCellColors(table, *status, *items[3]).first);
    EXPECT_FALSE(page->quickTableCellColors(table, *product, *items[0]).first);
}

TEST_F(ProductRequestViewControllerTest, StatusUpdatesJoinThePeriodTheyFallIn) {
    // Before the first load no real time is inside the period.
    postUpdate(requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, 0));
    EXPECT_TRUE(page->items().empty());

    page->loadRequests(1000, 2000);
    // An empty answer still counts as the answer. Without it the history would be outstanding and
    // the updates below would be held back.
    answerHistory({});
    struct Case {
        std::int64_t time;
        bool added;
    };
    // Both ends belong to the period: 1000 and 2000 are added, while 999 and 2001, one step
    // outside, are not.
    for (const Case c : {Case{1000, true}, Case{2000, true}, Case{999, false}, Case{2001, false}}) {
        SCOPED_TRACE(c.time);
        const std::size_t before = page->items().size();
        postUpdate(requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, c.time));
        // The count is compared with the one just before the post, so each case stands by itself
        // whatever the earlier ones added.
        EXPECT_EQ(page->items().size(), before + (c.added ? 1 : 0));
    }
    // Two answers of one request are two rows; one without a time is none.
    postUpdate(requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, 1500));
    postUpdate(requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, 1500));
    postUpdate(requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, std::nullopt));
    // Two rows from the loop, at 1000 and 2000, and two from the equal updates at 1500 make 4.
    // Equal records are not merged.
    EXPECT_EQ(page->items().size(), 4U);
    EXPECT_EQ(shown().size(), 4U);
}

TEST_F(ProductRequestViewControllerTest, ASupersededAnswerIsDroppedAndWaitingUpdatesFollowTheAnswer) {
    // Two loads without an answer between them leave two completions: index 0 for the period 0 to
    // 100, index 1 for 1000 to 2000.
    page->loadRequests(0, 100);
    page->loadRequests(1000, 2000);
    // An update while the history is out waits for it.
    postUpdate(requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, 1500));
    EXPECT_TRUE(page->items().empty());
    answerHistory({requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::processing, 1200)},
                  1);
    // The held update comes behind the history: 1200 from the answer first, then the waiting 1500.
    ASSERT_EQ(page->items().size(), 2U);
    EXPECT_EQ(page->items()[1]->response()->productRequestTime, 1500);
    // The first period's late answer changes nothing.
    answerHistory({requestAnswer(2, ProductRequestType::subscribe, ProductRequestStatus::approved, 50)}, 0);
    EXPECT_EQ(page->items().size(), 2U);
}

TEST_F(ProductRequestViewControllerTest, CancelIsConfirmedAndSentOnlyForTheCurrentRequest) {
    page->loadRequests(0, 10000);
    answerHistory({requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::processing, 5000),
                   requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::processing, 4000)});
    // The row of time 4000 is not the product's current request, which is 5000, so a click on its
    // button cell asks nothing.
    page->quickTableButtonCellClicked(*page->items()[1]);
    EXPECT_EQ(asked, nullptr);
    page->quickTableButtonCellClicked(*page->items()[0]);
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->message.value_or(QString()).contains(QStringLiteral("Level 2")));
    // The question alone sends nothing; the message goes out only from the completion handler,
    // called next in place of the user's yes.
    EXPECT_TRUE(world.sent.empty());
    asked->completionHandler();
    ASSERT_EQ(world.sent.size(), 1U);
    EXPECT_EQ(world.sent[0].productID, 1);
    EXPECT_EQ(world.sent[0].type, ProductRequestType::cancel);
    EXPECT_FALSE(world.sent[0].documents);
    // The replaced presentConfirmation left the alert with the test, so the test has to delete it.
    delete asked;
}

TEST_F(ProductRequestViewControllerTest, DefaultPeriodIsTheFirstDailyOne) {
    // Moves away from the first entry, so that the return to index 0 below is the work of
    // reloadDefaultPeriod.
    page->datePeriodControl()->popupButton->selectItemAtIndex(1);
    // Lets work queued by the selection finish before the requests are counted, so that it cannot
    // be taken for the reload's own.
    queue->drain();
    const std::size_t before = world.historyRequests.size();
    page->reloadDefaultPeriod();
    // The reload asks for the history exactly once, though it also resets the period control.
    ASSERT_EQ(world.historyRequests.size(), before + 1);
    EXPECT_EQ(page->datePeriodControl()->popupButton->currentIndex(), 0);
    EXPECT_EQ(page->datePeriodControl()->periodType, DatePeriodControl::PeriodType::daily);
    const auto [from, to] = page->datePeriodControl()->dateInterval(DatePeriodControl::PeriodType::daily);
    // The request starts where the control's daily interval starts, in milliseconds since the
    // epoch, and the page reports the same start.
    EXPECT_EQ(world.historyRequests.back().first, from.toMSecsSinceEpoch());
    EXPECT_EQ(page->fromDate(), from.toMSecsSinceEpoch());
}

TEST_F(ProductRequestViewControllerTest, PicturesOfTheTable) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        // A fresh page in each round, built after the theme is applied, in place of the fixture's
        // page. It is a local and is gone before the next theme is set.
        ProductRequestViewController shownPage(world.context);
        shownPage.resize(720, 220);
        shownPage.loadViewIfNeeded();
        shownPage.loadRequests(0, 1797400000000);
        // The request just made by shownPage is the last in the list, so back() answers this page
        // and not the fixture's.
        world.historyCompletions.back()(
            {requestAnswer(1, ProductRequestType::subscribe, ProductRequestStatus::processing, 5000),
             requestAnswer(2, ProductRequestType::subscribe, ProductRequestStatus::approved, 3000),
             requestAnswer(2, ProductRequestType::unsubscribe, ProductRequestStatus::rejected, 4000),
             requestAnswer(1, ProductRequestType::cancel, ProductRequestStatus::canceled, 2000)},
            std::nullopt);
        queue->drain();
        shownPage.show();
        settle();
        // Four answers for two products give four rows: the table lists requests, not products,
        // and keeps the canceled one too.
        EXPECT_EQ(shownPage.quickTable()->rowsCount(), 4);
        const QImage shot = shownPage.grab().toImage();
        // The picture is meant for people to look at; the test asks only that it is not empty.
        ASSERT_FALSE(shot.isNull());
        shot.save(QString::fromStdString(
            (test::artefactFolder("messages") /
             (std::string("products-requests-") + (theme == ColorTheme::light ? "light" : "dark") + ".png"))
                .string()));
    }
}

} // namespace
} // namespace quantelo
