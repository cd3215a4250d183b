// Pictures of the event log in the light and the dark palette with the
// English string table: the panel with rows of every colour, and the event
// window in table and in text mode. Kept as artefacts ("reports"); the
// checks read the pictures: rows readable on their colours, texts without
// raw keys, buttons with their icons.

#include "EventLogTestSupport.h"

#include "controls/buttons/QLButton.h"
#include "reports/EventLogTableAdapter.h"
#include "reports/EventLogTableViewController.h"
#include "reports/EventMessageTableViewController.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::eventLogEntry;
using test::eventLogMillis;

// A text counts as a key only when it starts with one of the three prefixes: rfind with position 0
// can match nowhere but at the start. "event_Price" is a key, "Order filled" is not, and a key
// further inside a longer text goes unnoticed.
bool looksLikeKey(const std::string& text) {
    return text.rfind("panel.", 0) == 0 || text.rfind("event_", 0) == 0 || text.rfind("Eventlog.", 0) == 0;
}

// The result of the save is dropped, so a picture that cannot be written does not fail the test;
// the checks work on the image in memory.
void saveEventLogPicture(const QImage& picture, const std::string& name) {
    picture.save(QString::fromStdString((test::artefactFolder("reports") / name).string()));
}

class EventLogPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    // The palette and the reader are both set before the change is announced, so whoever reacts to
    // the announcement already finds the new theme. The reader holds its own copy of the
    // parameter.
    void SetUp() override {
        ColorManager::applyTheme(GetParam());
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
    }
    // The theme is state shared by the whole process, so the light one is put back in the same
    // order for the tests that follow.
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }

    test::EventLogWorld world;
};

TEST_P(EventLogPicturesTest, ThePanelShowsEveryKindReadably) {
    // The order matters: a kind's index is also the index of its row in the table, which the
    // colour checks below rely on.
    const std::vector<std::pair<EventType, const char*>> kinds = {
        {EventType::marginCall, "Margin call on account 1001"},
        {EventType::tradeStop, "Trading stopped on account 1001"},
        {EventType::reject, "Order rejected: EURUSD Buy 10000"},
        {EventType::filled, "Order filled: EURUSD Buy 10000 at 1.10020"},
        {EventType::request, "Placing order: EURUSD Buy 10000 Market"},
        {EventType::warning, "Margin warning on account 1001"},
        {EventType::system, "Connected to demo"},
    };
    test::EventLogEvents events;
    for (std::size_t at = 0; at < kinds.size(); ++at) {
        // Newest first: the first kind is the latest.
        events.push_back(eventLogEntry(kinds[at].first, kinds[at].second,
                                       eventLogMillis(9, 30) - static_cast<std::int64_t>(at) * 61'000));
    }
    world.setMemory(events);
    EventLogTableViewController panel(world.context);
    panel.isNewController = true;
    panel.loadViewIfNeeded();
    panel.resize(719, 367);
    panel.show();
    panel.loadEvents(test::eventLogMoment(eventLogMillis(0)),
                     test::eventLogMoment(eventLogMillis(23, 59, 59, 999)));
    // Loading ends only while events are being processed, so the picture has to wait until no load
    // is in flight; otherwise it could show a table without its rows.
    ASSERT_TRUE(world.drainUntil([&] { return panel.loadsInFlight() == 0; }));
    panel.quickTable()->layoutColumns();
    QCoreApplication::processEvents();
    const QImage picture = panel.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    saveEventLogPicture(picture, "event-log-panel-" + themeName() + ".png");

    for (const auto& column : panel.adapter()->columnsDictionary.orderedColumns()) {
        EXPECT_FALSE(looksLikeKey(column->title)) << column->title;
    }
    EXPECT_FALSE(looksLikeKey(panel.titleLabel()->text().toStdString()));
    // The table is grabbed by itself because the rows' rectangle is in the table's coordinates,
    // not the panel's.
    const QImage table = panel.quickTable()->grab().toImage();
    const QRectF rows = panel.quickTable()->rowsRect();
    const double height = panel.quickTable()->rowHeight();
    // Checked before the loop, since a missing row would let the strips below measure empty
    // background.
    ASSERT_EQ(panel.quickTable()->displayRows().size(), kinds.size());
    // The text part of each row (the Type, Date and Action columns).
    const int width = static_cast<int>(panel.quickTable()->visibleColumns().back().x);
    for (std::size_t at = 0; at < kinds.size(); ++at) {
        SCOPED_TRACE(kinds[at].second);
        // Two pixels are left out above and below, keeping the neighbours' colours out of the
        // strip. With rows 20 high, the second strip starts 22 below the top of the rows and is 16
        // high.
        const QRect row(0, static_cast<int>(rows.top() + height * static_cast<double>(at)) + 2, width,
                        static_cast<int>(height) - 4);
        const test::PaintedColours colours = test::paintedColours(table, row);
        EXPECT_GE(colours.ratio(), 3.0);
        // Only these two kinds fill the row with red. Comparing names compares the colours as
        // #rrggbb, without their alpha.
        if (kinds[at].first == EventType::marginCall || kinds[at].first == EventType::tradeStop) {
            EXPECT_EQ(QColor(colours.background).name(),
                      Colors::shared().color(ColorEntry::eventLogRedColor).name());
        }
    }
}

TEST_P(EventLogPicturesTest, TheEventWindowInTableAndInTextMode) {
    // This event has key and value rows and no information text; the next has only the information
    // text. Between them they lead the window into its two modes.
    auto rows = eventLogEntry(EventType::filled, "Order filled", eventLogMillis(14, 3, 5, 123),
                              std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD"),
                                                         eventRow("event_Date_Time", "x"),
                                                         eventRow("event_Quantity_filled", "10000"),
                                                         eventRow("event_Price", "1.10020")});
    auto text = eventLogEntry(EventType::warning, "Margin warning", eventLogMillis(14));
    text->informationText = "The margin of account 1001 is below the warning level. Please deposit on your "
                            "account or close positions.";
    for (const auto& [event, name] : {std::pair{rows, "table"}, std::pair{text, "text"}}) {
        SCOPED_TRACE(name);
        QWidget detached;
        // The window belongs to the detached widget, which deletes it at the end of each turn of
        // the loop.
        auto* window = new EventMessageTableViewController(world.context, &detached);
        window->eventItem = event;
        window->loadViewIfNeeded();
        detached.resize(window->size());
        detached.show();
        // Showing a top-level widget may change its size, so the window takes the size the widget
        // really has by then.
        window->resize(detached.size());
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        saveEventLogPicture(picture, std::string("event-window-") + name + "-" + themeName() + ".png");
        for (QLButton* button : {window->printButton(), window->copyButton()}) {
            EXPECT_FALSE(button->image().isNull()) << "an icon on every button";
            EXPECT_TRUE(button->isEnabled());
            EXPECT_FALSE(looksLikeKey(button->toolTip().toStdString()));
        }
        EXPECT_TRUE(window->closeAllButton()->isVisible());
        EXPECT_FALSE(looksLikeKey(window->closeAllButton()->text().toStdString()));
        EXPECT_FALSE(looksLikeKey(window->copyText().toStdString()));
        const QWidget* shown = window->isTextMode() ? static_cast<QWidget*>(window->textField())
                                                    : static_cast<QWidget*>(window->quickTable());
        // A widget's geometry is relative to its parent, so it fits this picture only while the
        // table or text field sits directly in the window. The two pixels on each side keep the
        // frame out.
        const test::PaintedColours colours =
            test::paintedColours(picture, shown->geometry().adjusted(2, 2, -2, -2));
        EXPECT_GE(colours.ratio(), 3.0);
    }
}

// Both tests run once for each theme, and the suffix tells the runs apart in the results.
INSTANTIATE_TEST_SUITE_P(Themes, EventLogPicturesTest, ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
