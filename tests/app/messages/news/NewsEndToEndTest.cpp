// The settings page and an open news panel together, against a local HTTP
// server: a feed added in the page shows in the panel, the next refresh tick
// brings a new item, and a double click opens its link.

#include "NewsTestSupport.h"

#include "messages/news/RssEditableField.h"
#include "messages/news/RssPropertiesTableAdapter.h"
#include "messages/news/RssPropertiesViewController.h"
#include "messages/news/RssTableAdapter.h"
#include "support/LoopbackHttpServer.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

TEST(NewsEndToEndTest, AFeedAddedInThePageShowsInAnOpenPanelAndRefreshes) {
    test::NewsWorld world;
    test::LoopbackHttpServer server;
    test::LoopbackHttpServer::Response feed;
    feed.contentType = "application/rss+xml";
    feed.body = test::rssDocument(
        "Wire", {{"Rates held", "The bank held its rates.", std::nullopt, {}, server.url("/story/1")}});
    server.setResponse("/wire", feed);

    // The hand-over on Qt's own timer; the refresh timer on the test's clock.
    RssTableViewController::Services services = world.clock.services(world.opened);
    services.after = nullptr;
    auto panel = std::make_unique<RssTableViewController>(world.context, std::move(services));
    panel->isNewController = true;
    panel->loadViewIfNeeded();
    panel->resize(700, 300);
    panel->show();
    const auto waitFor = [&](std::size_t rows, std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < limit) {
            world.main.queue().drain();
            QCoreApplication::processEvents();
            if (panel->adapter()->filteredArrayRowItems.size() >= rows) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    };

    RssPropertiesViewController page(world.context.notifications);
    page.resize(600, 300);
    page.show();
    page.addRss();
    QuickTableCellRect cell;
    cell.row = page.adapter()->arrayRowItems.front();
    cell.column = page.adapter()->columnsDictionary.column(RssPropertiesTableAdapter::urlColumn);
    cell.cellItem = cell.row->cellItem(*cell.column);
    cell.rect = QRectF(40, 30, 300, 22);
    page.quickTableDidClickEditableCell(nullptr, cell);
    ASSERT_NE(page.editingField(), nullptr);
    page.editingField()->setText(QString::fromStdString(server.url("/wire")));
    page.commitEditing();

    ASSERT_TRUE(waitFor(1, 2s));
    EXPECT_EQ(test::newsSubjects(*panel), std::vector<std::string>{"Rates held"});
    // The page writes the list as it goes; the refresh reads it.
    page.hide();

    feed.body = test::rssDocument(
        "Wire", {{"Rates held", "The bank held its rates.", std::nullopt, {}, server.url("/story/1")},
                 {"Shares up", "Shares rose.", std::nullopt, {}, server.url("/story/2")}});
    server.setResponse("/wire", feed);
    world.clock.advance(1s);
    ASSERT_TRUE(server.waitForRequests("/wire", 2));
    ASSERT_TRUE(waitFor(2, 3s));
    EXPECT_EQ(test::newsSubjects(*panel), (std::vector<std::string>{"Rates held", "Shares up"}));

    // A double click on the second row, where the last paint put it.
    QuickTable& table = *panel->quickTable();
    table.layoutColumns();
    table.grab();
    const QPointF second(60, table.rowsRect().top() + table.rowHeight() * 1.5);
    table.renderer().processMouseDown(second, 1, {});
    table.renderer().processMouseUp(second);
    table.renderer().processMouseDown(second, 2, {});
    EXPECT_EQ(*world.opened, std::vector<QUrl>{QUrl(QString::fromStdString(server.url("/story/2")))});
}

} // namespace
} // namespace quantelo
