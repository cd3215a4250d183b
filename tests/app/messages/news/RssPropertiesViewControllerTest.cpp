// The feed settings page: default names, refusals shown beside the field and
// kept out of the list, what each change announces, and what the page writes.

#include "NewsTestSupport.h"

#include "controls/views/InfoPopoverViewController.h"
#include "messages/news/RssEditableField.h"
#include "messages/news/RssNotification.h"
#include "messages/news/RssPropertiesTableAdapter.h"
#include "messages/news/RssPropertiesViewController.h"
#include "messages/news/RssPropertyRowItem.h"
#include "support/NotificationRecorder.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// The tests call the page's table callbacks directly instead of sending mouse events, and read the
// outcome from its feeds, its adapter, the notifications and the stored file.
class RssPropertiesPageTest : public ::testing::Test {
protected:
    void SetUp() override {}

    // The page takes its feeds from the stored file when it is made, so a test has to write them
    // first.
    std::unique_ptr<RssPropertiesViewController> makePage() {
        auto page = std::make_unique<RssPropertiesViewController>(world.context.notifications);
        page->resize(600, 300);
        return page;
    }

    static QuickTableCellRect cellOf(RssPropertiesViewController& page, std::size_t row, const char* column) {
        QuickTableCellRect rect;
        rect.row = page.adapter()->arrayRowItems.at(row);
        rect.column = page.adapter()->columnsDictionary.column(column);
        rect.cellItem = rect.row->cellItem(*rect.column);
        // A made-up place for the edit field, one 22-point step per row: row 0 starts at 30, row 1
        // at 52.
        rect.rect = QRectF(40, 30 + 22.0 * static_cast<double>(row), 200, 22);
        return rect;
    }

    static std::vector<std::string> names(const RssPropertiesViewController& page) {
        std::vector<std::string> result;
        for (const RssPropertyItem& feed : page.feeds()) {
            result.push_back(feed.name);
        }
        return result;
    }

    // Types the text into a new edit field over the cell.
    static RssEditableField* edit(RssPropertiesViewController& page, std::size_t row, const char* column,
                                  const QString& text) {
        // The page may open no field, so null is passed on to the caller. The text is set but not
        // committed; that is left to commitEditing().
        page.quickTableDidClickEditableCell(nullptr, cellOf(page, row, column));
        RssEditableField* field = page.editingField();
        if (field != nullptr) {
            field->setText(text);
        }
        return field;
    }

    static void clickButton(RssPropertiesViewController& page, std::size_t row, const char* column) {
        // Holding the row keeps it and its cell alive through the call, since a click in the
        // remove column takes the row out of the adapter.
        const RowItemPtr held = page.adapter()->arrayRowItems.at(row);
        const auto cell = held->cellItem(*page.adapter()->columnsDictionary.column(column));
        // The table flips the row's check box before it tells the page.
        held->isChecked = !held->isChecked;
        page.quickTableDidToggleCheckBox(nullptr, *cell);
    }

    static QString refusal(const RssPropertiesViewController& page) {
        // No popover reads as an empty text, which the tests take to mean that the entry was
        // accepted.
        return page.infoPopover ? page.infoPopover->text() : QString();
    }

    test::NewsWorld world;
};

// The search starts at the row count plus one. An empty list gives RSS1; with RSS3 and RSS4 stored
// it starts at 3, finds 3 and 4 taken and settles on RSS5. The new feed goes to the front.
TEST_F(RssPropertiesPageTest, AddTakesTheFirstFreeNumberAfterTheRowCount) {
    auto page = makePage();
    page->addRss();
    EXPECT_EQ(names(*page), std::vector<std::string>{"RSS1"});
    // The feed and the check box of its row are separate values and both have to start switched
    // on.
    EXPECT_TRUE(page->feeds().front().active);
    EXPECT_TRUE(page->adapter()->arrayRowItems.front()->isChecked);

    world.writeFeeds({RssPropertyItem(true, "RSS3", "http://a"), RssPropertyItem(true, "RSS4", "http://b")});
    // A second page, because the first was made before these feeds were written.
    auto numbered = makePage();
    numbered->addRss();
    EXPECT_EQ(names(*numbered), (std::vector<std::string>{"RSS5", "RSS3", "RSS4"}));
}

TEST_F(RssPropertiesPageTest, RefusedNamesAndAddressesShowBesideTheFieldAndKeepTheOldValue) {
    world.writeFeeds(
        {RssPropertyItem(true, "Markets", "http://a"), RssPropertyItem(true, "World", "http://b")});
    auto page = makePage();
    page->show();
    // Listens to both announcements, so that a refused edit posting either of them would be
    // noticed.
    test::NotificationRecorder posted(world.context.notifications,
                                      {RssNotification::rssArrayChanged(), RssNotification::requestRss()});
    const QColor error = Colors::shared().color(ColorEntry::ecStrokeErrorColor);
    const QColor select = Colors::shared().color(ColorEntry::ecStrokeSelectColor);
    struct Case {
        const char* what;
        std::size_t row;
        const char* column;
        QString text;
        QString refusal; // empty: accepted
    };
    // Names are refused if any feed has them, the edited one included, so typing a feed's own name
    // again is refused like a duplicate.
    const Case cases[] = {
        {"its own name again", 0, RssPropertiesTableAdapter::nameColumn, QStringLiteral("Markets"),
         QStringLiteral("A feed named \"Markets\" already exists")},
        {"another feed's name", 0, RssPropertiesTableAdapter::nameColumn, QStringLiteral("World"),
         QStringLiteral("A feed named \"World\" already exists")},
        {"an empty name", 1, RssPropertiesTableAdapter::nameColumn, QString(),
         QStringLiteral("Enter a name for the feed")},
        {"an empty address", 1, RssPropertiesTableAdapter::urlColumn, QString(),
         QStringLiteral("Enter the feed's address")},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Typing "x" first makes the next text a real change. A line edit reports no change when
        // it is set to the text it already has, as "Markets" over "Markets" would be.
        RssEditableField* field = edit(*page, entry.row, entry.column, QStringLiteral("x"));
        ASSERT_NE(field, nullptr);
        field->setText(entry.text);
        // The refusal is there before anything is committed: the page checks the text as it
        // changes.
        EXPECT_EQ(refusal(*page), entry.refusal);
        EXPECT_EQ(field->focusRingColor, error);
        // Committing a refused text closes the field and the popover but stores nothing; the list
        // is compared after all four cases.
        page->commitEditing();
        EXPECT_EQ(page->editingField(), nullptr);
        EXPECT_FALSE(page->infoPopover);
    }
    EXPECT_EQ(page->feeds(), (RssPropertyItems{RssPropertyItem(true, "Markets", "http://a"),
                                               RssPropertyItem(true, "World", "http://b")}));
    EXPECT_TRUE(posted.received.empty());

    // Names differ in letter case: accepted, stored and announced.
    RssEditableField* field =
        edit(*page, 0, RssPropertiesTableAdapter::nameColumn, QStringLiteral("markets"));
    EXPECT_TRUE(refusal(*page).isEmpty());
    EXPECT_EQ(field->focusRingColor, select);
    page->commitEditing();
    EXPECT_EQ(names(*page), (std::vector<std::string>{"markets", "World"}));
    // A committed edit posts a request to load, and only that; adding up both names would show a
    // stray list announcement here.
    EXPECT_EQ(posted.names(), std::vector<std::string>{RssNotification::requestRss()});
    const auto* adapter =
        posted.received.front().objectAs<std::shared_ptr<const RssPropertiesTableAdapter>>();
    ASSERT_NE(adapter, nullptr);
    // Compares addresses: the notification carries the page's own adapter, not a copy of it.
    EXPECT_EQ(adapter->get(), page->adapter().get());
}

TEST_F(RssPropertiesPageTest, SwitchAndRemoveAnnounceAtOnceAndTheLastRemovalShowsTheEmptyLabel) {
    world.writeFeeds({RssPropertyItem(true, "Markets", "http://a")});
    auto page = makePage();
    test::NotificationRecorder posted(world.context.notifications,
                                      {RssNotification::rssArrayChanged(), RssNotification::requestRss()});
    // There is one row, so the label for an empty list is hidden; it has to appear once the row is
    // removed.
    EXPECT_TRUE(page->quickTable->emptyContentIsHidden());

    // The helper flips the check box first, as the table would, and the page then brings the feed
    // in line: on to off, and back on with the next click.
    clickButton(*page, 0, RssPropertiesTableAdapter::activeColumn);
    EXPECT_FALSE(page->feeds().front().active);
    EXPECT_FALSE(page->adapter()->arrayRowItems.front()->isChecked);
    clickButton(*page, 0, RssPropertiesTableAdapter::activeColumn);
    EXPECT_TRUE(page->feeds().front().active);
    clickButton(*page, 0, RssPropertiesTableAdapter::removeColumn);
    EXPECT_TRUE(page->feeds().empty());
    // Two switches and one removal make three announcements, with no request to load among them.
    EXPECT_EQ(posted.names(), std::vector<std::string>(3, RssNotification::rssArrayChanged()));
    // Nothing written yet.
    EXPECT_EQ(loadRssPropertiesFile(), (RssPropertyItems{RssPropertyItem(true, "Markets", "http://a")}));
    EXPECT_FALSE(page->quickTable->emptyContentIsHidden());
}

TEST_F(RssPropertiesPageTest, AScrollOrAClickOutsideDropsTheEditAndFocusLossEndsIt) {
    world.writeFeeds({RssPropertyItem(true, "Markets", "http://a")});
    auto page = makePage();
    page->show();
    // An edit that was committed would post this notification, so an empty record proves that both
    // texts were dropped.
    test::NotificationRecorder posted(world.context.notifications, {RssNotification::requestRss()});

    edit(*page, 0, RssPropertiesTableAdapter::nameColumn, QStringLiteral("Scrolled"));
    page->quickTableDidScroll(*page->quickTable);
    EXPECT_EQ(page->editingField(), nullptr);
    edit(*page, 0, RssPropertiesTableAdapter::nameColumn, QStringLiteral("Clicked"));
    page->quickTableDidClickEmptyArea(*page->quickTable);
    EXPECT_EQ(page->editingField(), nullptr);
    // Fields discarded with deleteLater() go only when their delete event is delivered. No event
    // loop runs here, so it is forced; otherwise findChildren() could still see them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page->quickTable->findChildren<RssEditableField*>().isEmpty());
    EXPECT_EQ(names(*page), std::vector<std::string>{"Markets"});
    EXPECT_TRUE(posted.received.empty());

    // The field asked to go once it is no longer edited.
    RssEditableField* field =
        edit(*page, 0, RssPropertiesTableAdapter::urlColumn, QStringLiteral("http://b"));
    ASSERT_NE(field, nullptr);
    // With no delegate the loss of focus cannot reach the page, so the edit stays open. That
    // leaves a field without focus that is still being edited, the state endEditingIfLeft() has to
    // resolve once the delegate is back.
    field->setRssEditableFieldDelegate(nullptr);
    field->clearFocus();
    EXPECT_NE(page->editingField(), nullptr);
    field->setRssEditableFieldDelegate(page.get());
    field->endEditingIfLeft();
    EXPECT_EQ(page->editingField(), nullptr);
}

// With one feed stored, the first added feed is RSS2 and sits in row 0, where it gets its address.
// The second one is given none.
TEST_F(RssPropertiesPageTest, DisappearingWritesTheFeedsWithAnAddress) {
    world.writeFeeds({RssPropertyItem(true, "Markets", "http://a")});
    {
        auto page = makePage();
        page->show();
        page->addRss();
        edit(*page, 0, RssPropertiesTableAdapter::urlColumn, QStringLiteral("http://new"));
        page->commitEditing();
        page->addRss();
        // Hiding the page is what writes the file, so it has to come before the feeds are loaded
        // again.
        page->hide();
    }
    // The feed without an address is left out.
    EXPECT_EQ(loadRssPropertiesFile(), (RssPropertyItems{RssPropertyItem(true, "RSS2", "http://new"),
                                                         RssPropertyItem(true, "Markets", "http://a")}));
}

TEST_F(RssPropertiesPageTest, AListThatDoesNotDecodeIsKeptAsideBeforeThePageSaves) {
    // Valid JSON with a name and an address, yet the page starts with no feeds from it.
    const std::string broken = R"([{"name": "Markets", "url": "http://a"}])";
    world.writeFeedsText(broken);
    {
        auto page = makePage();
        EXPECT_TRUE(page->feeds().empty());
        // The page is shown first so that hiding it counts as disappearing and makes it save.
        page->show();
        page->hide();
    }
    EXPECT_EQ(loadRssPropertiesFile(), RssPropertyItems{});
    // The empty list above does not show that the old text survived. This does: it was put beside
    // the feeds file as "RssProperties.json.bad".
    EXPECT_TRUE(std::filesystem::exists(world.feedsFile().string() + ".bad"));
}

} // namespace
} // namespace quantelo
