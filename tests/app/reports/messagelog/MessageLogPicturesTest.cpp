// Pictures of the message log in the light and the dark palette with the
// English string table: the panel with rows, its overflow popover, a
// message's tree and the statistics window. Kept as artefacts ("reports");
// the checks read the pictures: rows readable, texts without raw keys.

#include "MessageLogTestSupport.h"

#include "codec/wire/Group.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/KXAlternativeToggleButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/TransientPopover.h"
#include "reports/messagelog/FullLoggingTableAdapter.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "reports/messagelog/MessageDetailViewController.h"
#include "reports/messagelog/MessageStatisticViewController.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::loggedMessage;

// The extension in the name picks the image format. The result of save() is dropped, so a picture
// that can't be written doesn't fail the test.
void saveMessageLogPicture(const QImage& picture, const std::string& name) {
    picture.save(QString::fromStdString((test::artefactFolder("reports") / name).string()));
}

// Each test runs once per theme. The theme and its reader are shared by the whole process, so
// SetUp sets them and TearDown puts light back for whatever test runs next.
class MessageLogPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    void SetUp() override {
        // The world member is built before SetUp and applies light itself, so the parameter's
        // theme has to be set here to win. The announcement comes last, when a listener that asks
        // for the theme already gets the new one. The reader holds its own copy of the parameter.
        ColorManager::applyTheme(GetParam());
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
    }
    void TearDown() override {
        // Runs before the world is destroyed; the world's destructor then removes the reader
        // installed here.
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }

    // A type 42 record with a password and a group, so that the tree's picture includes a secret
    // field and a nested level.
    std::shared_ptr<KXMessageWrapper> logon() const {
        return loggedMessage(42, [](Message& m) {
            setString(m, FieldID::login, "demo");
            setString(m, FieldID::password, "hunter2-secret");
            setInt32(*m.addGroup(2), FieldID::routeId, 7);
        });
    }

    test::MessageLogWorld world;
};

TEST_P(MessageLogPicturesTest, ThePanelWithRowsAndItsPopover) {
    FullLoggingTableViewController panel(world.context);
    panel.isNewController = true;
    panel.resize(1300, 320);
    panel.loadViewIfNeeded();
    panel.show();
    // The session's log() drops records until it is enabled and has a listener, so logging is
    // switched on before the first record is sent.
    panel.btnLoggingToggle->toggleState();
    panel.toggleLogging();
    panel.selectedColumnIndex = 5;
    panel.valueForColoredRow = "Output";
    // Route ids 7 to 10: the world's cache names 7 and 8, while 9 and 10 have no route there.
    for (int i = 0; i < 4; ++i) {
        world.session->log(loggedMessage(3, [i](Message& m) { setInt32(m, FieldID::routeId, 7 + i); }));
    }
    world.session->log(loggedMessage(static_cast<std::int16_t>(3), {}, KXMessageWrapperDirection::output));
    world.session->log(logon());
    // The order matters: the main queue's work runs first, then the panel's pending rows are
    // flushed, the columns laid out and the events processed. Grabbing earlier could picture a
    // table without its rows.
    world.drain();
    panel.flushPendingRows();
    panel.quickTable()->layoutColumns();
    QCoreApplication::processEvents();
    const QImage picture = panel.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    saveMessageLogPicture(picture, "message-log-panel-" + themeName() + ".png");
    for (const auto& column : panel.adapter()->columnsDictionary.orderedColumns()) {
        EXPECT_EQ(column->title, column->identifier) << "an English header for every column";
    }
    const QImage table = panel.quickTable()->grab().toImage();
    const QRectF rows = panel.quickTable()->rowsRect();
    const double height = panel.quickTable()->rowHeight();
    // Six rows for the six records: four with a route, one output message and the logon.
    for (int at = 0; at < 6; ++at) {
        SCOPED_TRACE(at);
        // Two pixels are trimmed above and below, to keep neighbouring rows out of the sample.
        // With a row height of 20, row 2 starts 42 pixels below the top of the rows and is 16
        // high.
        const QRect row(0, static_cast<int>(rows.top() + height * at) + 2, table.width() / 2,
                        static_cast<int>(height) - 4);
        EXPECT_GE(test::paintedColours(table, row).ratio(), 3.0);
    }

    // Narrow: the overflow popover.
    panel.resize(420, 320);
    QCoreApplication::processEvents();
    panel.toolBar()->layoutItems();
    // Stops the test if narrowing from 1300 to 420 hid nothing, as the popover would then have no
    // views to show.
    ASSERT_FALSE(panel.toolBar()->invisibleViews().empty());
    panel.presentPopover();
    // Both the holder and what it holds must be set, because the next steps dereference twice.
    ASSERT_TRUE(panel.presentedAsPopover && *panel.presentedAsPopover);
    QCoreApplication::processEvents();
    const QImage popover = (*panel.presentedAsPopover)->grab().toImage();
    saveMessageLogPicture(popover, "message-log-popover-" + themeName() + ".png");
    EXPECT_GT(popover.height(), 60);
    panel.presentPopover();
    // Carries out pending deleteLater() calls at once; processEvents() alone doesn't do so when no
    // event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(MessageLogPicturesTest, TheTreeAndTheStatistics) {
    const auto record = logon();
    MessageDetailViewController detail(world.context, record->message(), QStringLiteral("logon(42)"));
    detail.loadViewIfNeeded();
    detail.resize(460, 260);
    detail.show();
    QCoreApplication::processEvents();
    const QImage tree = detail.grab().toImage();
    saveMessageLogPicture(tree, "message-log-tree-" + themeName() + ".png");
    EXPECT_FALSE(tree.isNull());

    MessageStatisticViewController window;
    // By count quoteMessage has 40 of 55 and logon 1 of 55, under 2 percent, yet the legend must
    // still list all four types.
    window.statisticDictionary = {
        {"logon", {180, 1}}, {"quoteMessage", {5200, 40}}, {"newOrder", {960, 4}}, {"ping", {40, 10}}};
    window.chartDescription = QStringLiteral("MESSAGES STATISTIC CHART");
    window.loadViewIfNeeded();
    window.puSortRule()->setCurrentIndex(1);
    window.show();
    QCoreApplication::processEvents();
    const QImage chart = window.grab().toImage();
    saveMessageLogPicture(chart, "message-log-statistics-" + themeName() + ".png");
    EXPECT_EQ(window.pieChartView()->legendTable()->model()->rowCount(), 4);
    const QModelIndex first = window.pieChartView()->legendTable()->model()->index(0, 0);
    // The colour is taken from the model and not from pixels, so the smoothed edges of the letters
    // don't affect the contrast.
    const QColor legendText = first.data(Qt::ForegroundRole).value<QColor>();
    EXPECT_GE(test::contrastRatio(legendText.rgb(), Colors::shared().windowsBackground().rgb()), 4.5);
    // geometry() is relative to the label's parent but is used on the window's picture, so the two
    // agree as long as the label sits directly in the window.
    const test::PaintedColours heading =
        test::paintedColours(chart, window.lblChartDescription()->geometry());
    EXPECT_GE(heading.ratio(), 3.0);
}

// The last argument turns the theme into the test's suffix, Light or Dark, so a failure names its
// palette.
INSTANTIATE_TEST_SUITE_P(Themes, MessageLogPicturesTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
