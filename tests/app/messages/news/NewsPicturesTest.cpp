// Pictures of the news panel (rows grouped by feed, the pick list) and of the
// feed settings page with a refusal beside its edit field, in the light and
// the dark palette with the English string table. Kept as artefacts ("news");
// the checks read what the pictures show: no raw keys, groups per feed, the
// field's border in the error colour.

#include "NewsTestSupport.h"

#include "controls/views/InfoPopoverViewController.h"
#include "messages/news/RssEditableField.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssPropertiesTableAdapter.h"
#include "messages/news/RssPropertiesViewController.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "support/TestPaths.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/TableGroup.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Spots a text that was never translated, by its prefix alone and with case counted: "panel.x" is
// a key, "Panel" and an empty text are not.
bool newsLooksLikeKey(const QString& text) {
    return text.startsWith(QStringLiteral("panel.")) || text.startsWith(QStringLiteral("general."));
}

// Runs every test once in each theme.
class NewsPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    // The reader is installed before the change is announced, so whoever asks for the theme on
    // hearing of it gets the new one. It holds the theme by value, as it is kept after this method
    // returns.
    void SetUp() override {
        ColorManager::applyTheme(GetParam());
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
    }
    // The theme and its reader belong to the process, so they go back to light even when a fatal
    // check has ended the test early.
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }
    // The theme goes into the file name, as in news-panel-dark.png, so the second run does not
    // overwrite the first.
    void save(const QImage& picture, const std::string& name) {
        picture.save(QString::fromStdString(
            (test::artefactFolder("news") / (name + "-" + themeName() + ".png")).string()));
    }

    test::NewsWorld world;
};

TEST_P(NewsPicturesTest, ThePanelWithRowsGroupedByFeed) {
    // The feeds only need to exist here. The rows are put in by hand below, so the picture waits
    // for no download.
    world.writeFeeds({RssPropertyItem(true, "Markets", "http://127.0.0.1:9/m"),
                      RssPropertyItem(true, "World", "http://127.0.0.1:9/w")});
    auto panel = world.makePanel();
    panel->resize(760, 320);
    panel->loadStoredFeeds();
    const struct {
        const char* feed;
        const char* subject;
        const char* category;
    } rows[] = {
        {"Markets", "Central bank holds rates", "Rates"},
        {"World", "Talks resume in Geneva", "Politics"},
        {"Markets", "Shares close higher", "Stocks"},
        {"World", "Storm reaches the coast", "Weather"},
    };
    // The two feeds alternate, so grouping has to bring rows 0 and 2 together and rows 1 and 3
    // together.
    for (const auto& row : rows) {
        panel->localArrayRowItems.push_back(RssRowItem::make(
            std::make_shared<const RssItem>("12/15/26, 9:00:00 AM", row.feed, std::string(row.feed) + " Wire",
                                            row.subject, row.subject, row.category,
                                            "https://example.com/news/1"),
            panel->adapter()->columnsDictionary));
    }
    panel->show();
    panel->showLoadedRows();
    panel->selectGroupBy(RssTableAdapter::feedColumn);
    panel->quickTable()->reloadData(true, false, true);
    // Both groups opened, as a click on each would.
    std::vector<TableGroup> groups = panel->quickTable()->tableGroups();
    for (TableGroup& group : groups) {
        group.isOpen = true;
    }
    // The list above is a copy, so opening a group in it changes nothing until it is handed back.
    // The rows are then recounted and laid out before the picture is taken, because open groups
    // show rows that closed ones do not.
    panel->quickTable()->setTableGroups(std::move(groups));
    panel->quickTable()->recountRows();
    panel->quickTable()->layoutColumns();
    QCoreApplication::processEvents();
    const QImage picture = panel->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    save(picture, "news-panel");

    EXPECT_EQ(panel->quickTable()->tableGroups().size(), 2U);
    EXPECT_TRUE(panel->rssPicker->isEnabled());
    EXPECT_FALSE(newsLooksLikeKey(panel->rssPicker->currentText()));
    for (const auto& column : panel->adapter()->columnsDictionary.orderedColumns()) {
        EXPECT_FALSE(newsLooksLikeKey(QString::fromStdString(column->title))) << column->title;
    }
}

TEST_P(NewsPicturesTest, ThePageWithARefusalBesideTheField) {
    world.writeFeeds({RssPropertyItem(true, "Markets", "https://example.com/markets.xml"),
                      RssPropertyItem(false, "World", "https://example.com/world.xml")});
    RssPropertiesViewController page(world.context.notifications);
    page.resize(620, 260);
    page.show();
    QCoreApplication::processEvents();
    QuickTableCellRect cell;
    // The second feed, "World", is the one edited, so the first one's name is there to clash with.
    cell.row = page.adapter()->arrayRowItems.at(1);
    cell.column = page.adapter()->columnsDictionary.column(RssPropertiesTableAdapter::nameColumn);
    cell.cellItem = cell.row->cellItem(*cell.column);
    for (const auto& shown : page.quickTable->visibleColumns()) {
        if (shown.column == cell.column) {
            // One row height below the top of the rows is where row 1 starts; the column gives the
            // left edge and the width.
            cell.rect = QRectF(shown.x, page.quickTable->rowsRect().top() + page.quickTable->rowHeight(),
                               shown.width, page.quickTable->rowHeight());
        }
    }
    page.quickTableDidClickEditableCell(nullptr, cell);
    ASSERT_NE(page.editingField(), nullptr);
    // The name is already taken by the first feed. Setting the text is enough to bring up the
    // refusal; nothing is committed.
    page.editingField()->setText(QStringLiteral("Markets"));
    ASSERT_TRUE(page.infoPopover);
    QCoreApplication::processEvents();

    QImage picture = page.grab().toImage();
    {
        // The popover is a window of its own: drawn where it stands.
        QPainter painter(&picture);
        // Both positions are on the screen, so their difference is the place within the page: a
        // popover at (500, 300) over a page at (400, 200) is drawn at (100, 100). The braces end
        // the painter before the picture is saved.
        const QPoint at = page.infoPopover->pos() - page.mapToGlobal(QPoint(0, 0));
        painter.drawImage(at, page.infoPopover->grab().toImage());
    }
    save(picture, "news-settings-refusal");

    EXPECT_FALSE(newsLooksLikeKey(page.infoPopover->text()));
    EXPECT_FALSE(newsLooksLikeKey(page.emptyLabel()->text()));
    for (const auto& column : page.adapter()->columnsDictionary.orderedColumns()) {
        EXPECT_FALSE(newsLooksLikeKey(QString::fromStdString(column->title))) << column->title;
    }
    // The leftmost pixel at half height lies on the border and clear of the corners.
    const QImage field = page.editingField()->grab().toImage();
    EXPECT_EQ(field.pixelColor(0, field.height() / 2).name(),
              Colors::shared().color(ColorEntry::ecStrokeErrorColor).name());
}

// The suffix names the theme in each test's name, ending in /light or /dark instead of a number.
INSTANTIATE_TEST_SUITE_P(Themes, NewsPicturesTest, ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "dark" : "light"; });

} // namespace
} // namespace quantelo
