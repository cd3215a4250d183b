// The event log's columns and the window of one event: the columns the
// branding leaves, the texts of a row, the window's two modes, its copy,
// printing and close all.

#include "EventLogTestSupport.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/TransientPopover.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableAdapter.h"
#include "reports/EventMessageTableAdapter.h"
#include "reports/EventMessageTableViewController.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

using test::eventLogEntry;
using test::eventLogMillis;

// Keeps the order of orderedColumns(), so a comparison with the result checks the sequence of the
// columns as well as which ones are there.
std::vector<std::string> eventLogColumnIds(const EventLogTableAdapter& adapter) {
    std::vector<std::string> ids;
    for (const auto& column : adapter.columnsDictionary.orderedColumns()) {
        ids.push_back(column->identifier);
    }
    return ids;
}

// Sets the event before the view loads, so the first load already sees its rows and texts. A null
// event is allowed. The caller owns the window and must drop it before the world whose context it
// was built on.
std::unique_ptr<EventMessageTableViewController> eventWindow(test::EventLogWorld& world,
                                                             std::shared_ptr<const EventItem> event) {
    auto window = std::make_unique<EventMessageTableViewController>(world.context);
    window->eventItem = std::move(event);
    window->loadViewIfNeeded();
    return window;
}

// GoogleTest makes a new fixture for each test, so every test starts with its own temporary
// folder, cache and context.
class EventMessageTableViewControllerTest : public ::testing::Test {
protected:
    test::EventLogWorld world;
};

TEST_F(EventMessageTableViewControllerTest, TheColumnsAndTextsOfTheEventLogTable) {
    // With nothing in the list of left-out columns all four appear. The cache supplier gives null
    // here, and setUp(false) leaves the adapter without rows.
    const auto allColumns =
        std::make_shared<EventLogTableAdapter>([] { return nullptr; }, std::vector<EventLogInfoData>{});
    allColumns->setUp(false);
    const EventLogTableAdapter& all = *allColumns;
    EXPECT_EQ(eventLogColumnIds(all),
              (std::vector<std::string>{"panel.EventLog.Type", "panel.EventLog.Date", "panel.EventLog.Action",
                                        "panel.EventLog.Message"}));
    EXPECT_TRUE(all.arrayRowItems.empty());
    // The list names the columns to leave out, not those to keep: date and message go, Type and
    // Action remain in their order.
    const auto some = std::make_shared<EventLogTableAdapter>(
        [] { return nullptr; },
        std::vector<EventLogInfoData>{EventLogInfoData::date, EventLogInfoData::message});
    some->setUp(false);
    EXPECT_EQ(eventLogColumnIds(*some),
              (std::vector<std::string>{"panel.EventLog.Type", "panel.EventLog.Action"}));

    // Of these types only system has a category of its own. An error, the null type and an account
    // closing all read "Trading".
    struct Case {
        EventType type;
        const char* category;
    };
    for (const Case& c : {Case{EventType::system, "System"}, Case{EventType::error, "Trading"},
                          Case{EventType::null, "Trading"}, Case{EventType::closeAccount, "Trading"}}) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(EventLogTableAdapter::categoryText(*eventLogEntry(c.type, "E", 0)), c.category);
    }
    // 1500 ms after the epoch is one and a half seconds past midnight on 1 January 1970. The cell
    // keeps the raw 1500 as its number and shows "1/1/70 00:00:01.500" as its text, which holds
    // only under the en_US locale and the UTC zone set by the world.
    auto event = eventLogEntry(EventType::filled, "Order filled", 1500);
    const auto row = EventLogRowItem::make(event, all.columnsDictionary);
    const auto date = all.columnsDictionary.column("panel.EventLog.Date");
    EXPECT_EQ(row->cellItem(*date)->realValue(), std::optional<double>(1500));
    EXPECT_EQ(row->cellItem(*date)->stringValue(), std::optional<std::string>("1/1/70 00:00:01.500"));
    EXPECT_EQ(row->cellItem(*all.columnsDictionary.column("panel.EventLog.Action"))->stringValue(),
              std::optional<std::string>("Order filled"));

    // The session's list makes the rows of loadRows.
    auto cache = std::make_shared<DataCache>();
    // Here setUp(true) fills the rows from the cache the supplier hands out, so one cached event
    // must give exactly one row. The adapters above were set up with false.
    cache->eventItems.set({event});
    const auto loaded =
        std::make_shared<EventLogTableAdapter>([cache] { return cache; }, std::vector<EventLogInfoData>{});
    loaded->setUp(true);
    EXPECT_EQ(loaded->arrayRowItems.size(), 1u);
}

TEST_F(EventMessageTableViewControllerTest, TheWindowShowsTheRowsOrElseTheText) {
    const std::int64_t at = eventLogMillis(14, 3, 5, 123);
    struct Case {
        const char* name;
        std::optional<std::vector<EventKeyValue>> rows;
        std::optional<std::string> information;
        std::optional<std::string> content;
        bool textMode;
        QString shown;
    };
    // The cases fix the order of choice. Rows win as soon as one has a value, then comes the
    // content, then the information text. In the first case one row has no value and the other an
    // empty one, which counts the same, so the window falls back to the text. With nothing to show
    // it stays in table mode and copies an empty string.
    const std::vector<Case> cases = {
        {"rows without a value and a text",
         std::vector<EventKeyValue>{eventRow("event_Instrument", std::nullopt),
                                    eventRow("event_Comment", "")},
         "The order was rejected", std::nullopt, true, QStringLiteral("The order was rejected")},
        {"the content before the text", std::nullopt, "Information", "Content", true,
         QStringLiteral("Content")},
        {"rows and a text", std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD")}, "Ignored",
         std::nullopt, false, QStringLiteral("Instrument: EURUSD")},
        {"neither", std::nullopt, std::nullopt, std::nullopt, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = eventLogEntry(EventType::reject, "Order rejected", at, c.rows);
        // Both texts go onto the event before eventWindow(), because the window chooses its mode
        // when it loads.
        event->informationText = c.information;
        event->eventContent = c.content;
        auto window = eventWindow(world, event);
        EXPECT_EQ(window->isTextMode(), c.textMode);
        // The window is never shown here, so isVisible() would be false in both modes. isHidden()
        // tells whether the table itself was hidden.
        EXPECT_EQ(window->quickTable()->isHidden(), c.textMode);
        EXPECT_EQ(window->copyText().toStdString(), c.shown.toStdString());
        if (c.textMode) {
            EXPECT_EQ(window->textField()->text(), c.shown);
        } else {
            // The height is the row height times the number of row items, cut to a whole number.
            // The case with neither rows nor text has no items and so gives 0.
            EXPECT_EQ(window->tableHeight(),
                      static_cast<int>(window->quickTable()->rowHeight() *
                                       static_cast<double>(window->adapter()->arrayRowItems.size())));
        }
        EXPECT_EQ(window->name().toStdString(), "Order rejected");
    }
}

TEST_F(EventMessageTableViewControllerTest, CopyGivesOneLinePerRowAndTheDateRowShowsTheEventsDate) {
    const std::int64_t at = eventLogMillis(14, 3, 5, 123);
    // Each row stands for one rule of the copied text: a translated label with its value, a date
    // row whose own value gives way to the event's date, a key without a translation that is
    // printed as it is, and a row without a value that is dropped. Four rows therefore give three
    // lines.
    auto event = eventLogEntry(EventType::filled, "Order filled", at,
                               std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD"),
                                                          eventRow("event_Date_Time", "whatever it held"),
                                                          eventRow("event_no_translation", "7"),
                                                          eventRow("event_Side", std::nullopt)});
    auto window = eventWindow(world, event);
    // The date part is built with the formatter itself, with locale and zone spelled out, so the
    // test checks which date is shown and in which styles without fixing the formatter's exact
    // output.
    const QString expected = QStringLiteral("Instrument: EURUSD\n") +
                             QString::fromStdString(localized("event_Date_Time")) + QStringLiteral(": ") +
                             QString::fromStdString(FormatType::stringFromDate(
                                 dateFromMilliseconds(at), std::nullopt, std::nullopt,
                                 FormatType::Style::medium, FormatType::Style::short_, "en_US", "UTC")) +
                             QStringLiteral("\nevent_no_translation: 7");
    EXPECT_EQ(window->copyText().toStdString(), expected.toStdString());
    // Line breaks stand between the lines only, so the last one has none after it.
    EXPECT_FALSE(window->copyText().endsWith(QLatin1Char('\n')));
    window->copyAction();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected.toStdString());

    // An entry whose date row has no value skips it like any row.
    auto empty = eventLogEntry(EventType::filled, "Empty", at,
                               std::vector<EventKeyValue>{eventRow("event_Date_Time", "")});
    EXPECT_EQ(eventWindow(world, empty)->copyText(), QString());
    // A window without an event still loads and has a table of no height.
    EXPECT_EQ(eventWindow(world, nullptr)->tableHeight(), 0);
}

TEST_F(EventMessageTableViewControllerTest, CloseAllShutsEveryEventWindowAndHidesInAPopover) {
    auto event = eventLogEntry(EventType::filled, "Filled", eventLogMillis(9),
                               std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD")});
    // A window of its own (the detached window's stand-in) and a popover.
    QWidget detached;
    // Created with detached as its parent, so the controller counts as visible only once detached
    // is shown.
    auto* inWindow = new EventMessageTableViewController(world.context, &detached);
    inWindow->eventItem = event;
    inWindow->loadViewIfNeeded();
    detached.show();
    auto* inPopoverContent = new EventMessageTableViewController(world.context);
    inPopoverContent->eventItem = event;
    inPopoverContent->loadViewIfNeeded();
    // QPointer turns null when the popover is deleted, so the last check can accept a popover that
    // closed by hiding as well as one that closed by being destroyed.
    QPointer<TransientPopover> popover = new TransientPopover(inPopoverContent);
    popover->showRelativeTo(detached, QRect(10, 10, 1, 1), PopoverEdge::maxY);
    // Both controllers are on screen at this point, so the difference comes from where they sit:
    // the button is offered in a window and hidden in a popover.
    EXPECT_TRUE(inWindow->closeAllButton()->isVisible());
    EXPECT_FALSE(inPopoverContent->closeAllButton()->isVisible());

    // The click goes to the first controller only. That the popover closes too shows that the
    // action reaches the other event views and not just its own window.
    inWindow->closeAllButton()->click();
    EXPECT_FALSE(detached.isVisible());
    EXPECT_TRUE(!popover || !popover->isVisible());
}

TEST_F(EventMessageTableViewControllerTest, PrintPutsTheTableOrTheTextOnThePage) {
    const auto folder = test::makeTempDir("eventprint");
    auto rows = eventLogEntry(EventType::filled, "Filled", eventLogMillis(9),
                              std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD")});
    auto text = eventLogEntry(EventType::warning, "Warning", eventLogMillis(9));
    // This entry has no rows, so the text puts its window in text mode, while the entry above
    // prints from table mode.
    text->informationText = "Margin is low";
    for (const auto& event :
         {std::shared_ptr<const EventItem>(rows), std::shared_ptr<const EventItem>(text)}) {
        SCOPED_TRACE(event->title);
        auto window = eventWindow(world, event);
        window->resize(380, 120);
        // The title names the file, so the two runs write Filled.pdf and Warning.pdf and neither
        // can pass on the other's output.
        const std::string path = (folder / (event->title + ".pdf")).string();
        int asked = 0;
        // Takes the place of the print dialog: it sends the printer to a PDF file and returns true
        // to go on. The counter shows that one click asks exactly once.
        window->askPrinter = [&](QPrinter& printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        };
        window->printButton()->click();
        EXPECT_EQ(asked, 1);
        // ASSERT stops the test here, since file_size() throws for a path that does not exist.
        ASSERT_TRUE(std::filesystem::exists(path));
        // A lower bound on the size only; what is drawn on the page is not examined.
        EXPECT_GT(std::filesystem::file_size(path), 500u);
    }
    // Cancelled: nothing printed.
    auto window = eventWindow(world, rows);
    // Returning false is the answer of a cancelled dialog, and printAction() must then come back
    // without printing.
    window->askPrinter = [](QPrinter&) { return false; };
    window->printAction();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quantelo
