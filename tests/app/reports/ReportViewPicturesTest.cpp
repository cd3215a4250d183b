// Pictures of the reports dialog in the light and the dark palette with the
// English string table: with its report, accounts and period rows, locked
// while an export waits for its reply, and the first page its print command
// lays out. Kept as artefacts ("reports"); the checks read the pictures and
// the texts: no raw key, every control enabled as it should be, the rows and
// the page readable.

#include "EventLogTestSupport.h"

#include "accounts/Account.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/LockView.h"
#include "lookup/LookupPropertyEditors.h"
#include "messages/ReportMessages.h"
#include "reports/ReportFormatter.h"
#include "reports/ReportViewController.h"
#include "support/PaintedColours.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <regex>

namespace quantelo {
namespace {

// Matches a text that starts with a lower-case letter and has dot-joined parts without blanks,
// such as "reports.title". "Export to" fails on the blank, "HTML" on the missing dot, and an empty
// text does not match either.
bool reportPictureLooksLikeKey(const QString& text) {
    static const std::regex key(R"(^[a-z][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+$)");
    return std::regex_match(text.toStdString(), key);
}

// Each kind allows the accounts; `dated` decides whether it takes a period. The name is copied
// into the type before it is moved, so those two statements must keep their order.
ReportItem reportPictureKind(std::int64_t id, std::string name, bool dated) {
    ReportItem item;
    item.reportsType = ReportsType{id, name};
    item.name = std::move(name);
    item.allowAccountSelect = true;
    item.allowFrom = dated;
    item.allowTo = dated;
    return item;
}

// Qt picks the image format from the suffix, so the name has to end in one it knows, such as
// ".png".
void saveReportPicture(const QImage& picture, const std::string& name) {
    picture.save(QString::fromStdString((test::artefactFolder("reports") / name).string()));
}

// Runs once for each palette. SetUp switches the colours before the test body builds the dialog,
// so its first painting uses them. Requests are kept in `completions` and answered by the test,
// which lets it picture the locked state.
class ReportViewPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    ReportViewPicturesTest() {
        // The accounts row's selector, as the application installs it.
        installLookupPropertyEditors();
        // The first kind is the one the printed page must name, and it is dated, which gives the
        // dialog its period row.
        world.context.reports.availableReports = [] {
            return std::vector<ReportItem>{reportPictureKind(117, "Trades Report", true),
                                           reportPictureKind(141, "Order Book Report", true),
                                           reportPictureKind(119, "Account Statement Report", false)};
        };
        world.context.reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
        world.context.reports.mainAccount = [this] { return world.cache->mainUsersAccount(); };
        // The printed page shows this login beside "Owner:".
        world.context.reports.ownerLogin = [] { return std::optional<std::string>("demo"); };
        world.context.reports.requestReport = [this](std::int64_t, const SearchCriteria&, bool,
                                                     PanelContext::Reports::Completion completion) {
            completions.push_back(std::move(completion));
        };
        // Two accounts are needed for the accounts row to appear; the first becomes the main one
        // if the cache has none.
        for (const auto& [id, name] :
             {std::pair<std::int64_t, const char*>{1001, "DEMO-1001"}, {1002, "DEMO-1002"}}) {
            auto account = std::make_shared<Account>();
            account->accountID = id;
            account->name = name;
            world.cache->accountsDictionary.setValue(account, id);
            if (!world.cache->mainUsersAccount()) {
                world.cache->setMainUsersAccount(account);
            }
        }
    }
    // The change is announced last, so a listener that asks for the theme on hearing of it gets
    // the new one. The reader holds its own copy of the parameter and does not depend on the
    // fixture.
    void SetUp() override {
        ColorManager::applyTheme(GetParam());
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
    }
    // The theme is set through static and free functions and outlives the fixture; without this a
    // dark run would colour the tests after it.
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }
    // Drained work can post Qt events, and those can queue new work, so one pass may leave
    // something undone. Three passes are a fixed bound, not a wait for a condition.
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            world.main.queue().drain();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Every label and button of the dialog shows its English text.
    static void expectNoRawKey(const QWidget& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            EXPECT_FALSE(reportPictureLooksLikeKey(label->text())) << label->text().toStdString();
        }
        // Tool tips are checked too, since a button that shows just an icon has its text there.
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            EXPECT_FALSE(reportPictureLooksLikeKey(button->text())) << button->text().toStdString();
            EXPECT_FALSE(reportPictureLooksLikeKey(button->toolTip())) << button->toolTip().toStdString();
        }
    }

    test::EventLogWorld world;
    std::vector<PanelContext::Reports::Completion> completions;
};

TEST_P(ReportViewPicturesTest, TheDialogWithItsRowsThenLockedThenAPrintedPage) {
    QWidget window;
    // The window owns the dialog.
    auto* dialog = new ReportViewController(world.context);
    dialog->setParent(&window);
    dialog->isNewController = true;
    dialog->loadViewIfNeeded();
    window.resize(dialog->size());
    window.show();
    // The window has no layout to size its child, so the dialog is fitted to it by hand.
    dialog->resize(window.size());
    settle();

    // The report, accounts and period rows.
    ASSERT_EQ(dialog->dynProperties.size(), 3u);
    const QImage rows = dialog->grab().toImage();
    // Stops here on an empty picture, as the colour checks below would have nothing to read.
    ASSERT_FALSE(rows.isNull());
    saveReportPicture(rows, "reports-dialog-" + themeName() + ".png");
    expectNoRawKey(*dialog);
    // The pull-down's entries are item texts, not child labels or buttons, so the search above
    // does not reach them.
    for (int index = 0; index < dialog->processReport->count(); ++index) {
        EXPECT_FALSE(reportPictureLooksLikeKey(dialog->processReport->itemText(index)));
    }
    EXPECT_TRUE(dialog->processReport->isEnabled());
    EXPECT_FALSE(dialog->cancelButton->isEnabled()) << "nothing to cancel yet";
    EXPECT_TRUE(dialog->errorLine->isHidden());
    // Two pixels are taken off each side to keep the edge of the area out of the measured colours.
    const QRect rowsArea = dialog->tabViewController->geometry().adjusted(2, 2, -2, -2);
    EXPECT_GE(test::paintedColours(rows, rowsArea).ratio(), 3.0);

    // An export waiting for its reply locks the dialog but its cancel button.
    dialog->toCSVAction();
    settle();
    // One request is open and unanswered; the next picture shows the dialog in just that state.
    ASSERT_EQ(completions.size(), 1u);
    ASSERT_TRUE(dialog->isReportProcessing());
    const QImage locked = dialog->grab().toImage();
    saveReportPicture(locked, "reports-dialog-locked-" + themeName() + ".png");
    EXPECT_FALSE(dialog->lockView->isHidden());
    EXPECT_TRUE(dialog->cancelButton->isEnabled());
    EXPECT_NE(locked, rows) << "the lock shows";
    // Cancelling unlocks the dialog without a reply. The first completion stays in the list
    // uncalled, which is why the print request below makes it two.
    dialog->cancelAction();
    settle();
    EXPECT_TRUE(dialog->lockView->isHidden());

    // The print command's reply laid out on an A4 page: paper white in
    // either palette, the headers and the rows shown as the server sent them.
    QImage page;
    // Takes the printer's place and draws the formatter's document into `page`. A filled `page` is
    // also the sign the wait below looks for.
    dialog->print = [&page](const std::shared_ptr<ReportFormatter>& formatter) {
        const auto document = formatter->makeTextDocument();
        // A4 measured in points, 1/72 inch, with one image pixel to a point.
        const QSizeF a4(595, 842);
        document->setPageSize(a4);
        page = QImage(a4.toSize(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so the paper has to be painted before the text.
        page.fill(Qt::white);
        QPainter painter(&page);
        // The rectangle is one page high, so the picture ends with the first page.
        document->drawContents(&painter, QRectF(QPointF(0, 0), a4));
    };
    dialog->printAction();
    // No settling in between: the request has to go out within the command's own call.
    ASSERT_EQ(completions.size(), 2u);
    auto table = std::make_shared<ReportTableMessage>();
    table->headerRow = {"Date", "Instrument", "Side", "Quantity", "Price", "Commission"};
    const std::vector<std::vector<std::string>> cells{
        {"15.12.2026 09:31", "EUR/USD", "Buy", "10000", "1.10020", "-1.25"},
        {"15.12.2026 10:02", "GBP/USD", "Sell", "20000", "1.26750", "-2.50"},
        {"15.12.2026 11:47", "AAPL", "Buy", "10", "251.37", "-1.00"},
    };
    // The table keeps a row as a map from header text to value, so the cells must stand in header
    // order: column 1 stores "EUR/USD" under "Instrument". A row longer than the headers would
    // read past their end.
    for (const auto& row : cells) {
        std::map<std::string, std::string> values;
        for (std::size_t column = 0; column < row.size(); ++column) {
            values[table->headerRow[column]] = row[column];
        }
        table->mutableRows->push_back(values);
    }
    completions.back()(table, std::nullopt);
    // Printing follows the reply through queued work, so the queues are run until the page exists.
    ASSERT_TRUE(world.drainUntil([&] {
        QCoreApplication::sendPostedEvents();
        return !page.isNull();
    }));
    saveReportPicture(page, "reports-printed-page-" + themeName() + ".png");
    // The exporter still holds the formatter after printing, so the same content can be read as
    // text without recognising it in the picture.
    const std::shared_ptr<ReportFormatter>& formatter = dialog->exporter()->reportFormatter();
    ASSERT_TRUE(formatter);
    const QString text = formatter->makeTextDocument()->toPlainText();
    // One sample from each part of the page: the report's name, the owner's label and login, a
    // header and two cells.
    for (const char* shown : {"Trades Report", "Owner:", "demo", "Commission", "GBP/USD", "251.37"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    }
    // Dark text on light paper in either palette.
    const test::PaintedColours colours =
        test::paintedColours(page, QRect(0, 0, page.width(), page.height() / 3));
    // Relative luminance runs from 0 for black to 1 for white, so a background taken from the dark
    // palette fails here. With paper this light, the ratio below can be reached by dark text
    // alone.
    EXPECT_GT(test::relativeLuminance(colours.background), 0.8);
    EXPECT_GE(colours.ratio(), 4.5);
}

// The returned word ends the test's name, so a failure tells its palette; GoogleTest accepts just
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Themes, ReportViewPicturesTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
