// The news panel's loading against a local HTTP server: which addresses are
// requested by a load and by a refresh, which answers add rows, the
// duplicate rule, and a panel that goes before its hand-over.

#include "NewsTestSupport.h"

#include "messages/news/RssItem.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Each test gets its own world and server. The panel is a local of the test body, so it is gone
// before either of them is destroyed.
class RssFeedLoadingTest : public ::testing::Test {
protected:
    // Called again for the same path, it changes what later requests to that path are answered.
    void serve(const std::string& path, const std::string& channel,
               const std::vector<test::NewsItemText>& items) {
        test::LoopbackHttpServer::Response response;
        response.contentType = "application/rss+xml";
        response.body = test::rssDocument(channel, items);
        server.setResponse(path, response);
    }

    // Drains the main queue until the panel holds `count` rows.
    bool rowsArrive(const RssTableViewController& panel, std::size_t count) {
        // Surplus rows satisfy this too, so tests that care about the exact number check it again
        // after settle().
        return world.drainUntil([&] { return panel.localArrayRowItems.size() >= count; });
    }
    // Lets the answers in flight arrive.
    void settle() {
        // The condition does not come true, so the queue is drained for the full 400 ms. Call it
        // before checking that something did not happen; without the wait such a check could pass
        // merely by being early.
        world.main.queue().drainUntil([] { return false; }, 400ms);
    }

    std::vector<std::string> feedsOfRows(const RssTableViewController& panel) {
        std::vector<std::string> feeds;
        for (const RowItemPtr& row : panel.localArrayRowItems) {
            feeds.push_back(RssRowItem::itemOf(*row)->rssFeed);
        }
        return feeds;
    }

    test::NewsWorld world;
    test::LoopbackHttpServer server;
};

TEST_F(RssFeedLoadingTest, AddressesAreSplitAtCommaSpaceAndInactiveFeedsAreNeverRequested) {
    serve("/a", "A", {{"a1", "a1"}});
    serve("/b", "B", {{"b1", "b1"}});
    serve("/off", "Off", {{"o1", "o1"}});
    // With no space after the comma this stays one address, whose path on the server is "/a,"
    // followed by the whole address of "/b". The feed "Both" joins the same two with comma and
    // space and is split into two requests.
    const std::string joined = server.url("/a") + "," + server.url("/b");
    world.writeFeeds({RssPropertyItem(true, "Both", server.url("/a") + ", " + server.url("/b")),
                      RssPropertyItem(true, "Joined", joined),
                      RssPropertyItem(false, "Off", server.url("/off"))});
    auto panel = world.makePanel();
    panel->loadStoredFeeds();
    // Both rows come from "Both"; the joined path has no answer set up and adds none.
    ASSERT_TRUE(rowsArrive(*panel, 2));
    // Cutting off the server's base address leaves the path under which the joined request is
    // counted.
    const std::string joinedPath = joined.substr(server.url("").size());
    EXPECT_TRUE(server.waitForRequests(joinedPath, 1));
    settle();
    EXPECT_EQ(server.requestCount("/a"), 1);
    EXPECT_EQ(server.requestCount("/b"), 1);
    EXPECT_EQ(server.requestCount("/off"), 0);
    EXPECT_EQ(feedsOfRows(*panel), (std::vector<std::string>{"Both", "Both"}));
    // An inactive feed passed in is not requested either.
    panel->requestFeeds({RssPropertyItem(false, "Off", server.url("/off"))}, true);
    settle();
    EXPECT_EQ(server.requestCount("/off"), 0);
}

TEST_F(RssFeedLoadingTest, OneAddressInTwoFeedsLoadsOnceAndRefreshesForEach) {
    serve("/shared", "Shared", {{"s1", "one"}, {"s2", "two"}});
    world.writeFeeds({RssPropertyItem(true, "First", server.url("/shared")),
                      RssPropertyItem(true, "Second", server.url("/shared"))});
    auto panel = world.makePanel();
    panel->loadStoredFeeds();
    // Two rows, not four: the address is requested once, and its items are credited to the first
    // feed that names it.
    ASSERT_TRUE(rowsArrive(*panel, 2));
    EXPECT_EQ(feedsOfRows(*panel), (std::vector<std::string>{"First", "First"}));
    // Loading again requests nothing already requested.
    panel->loadStoredFeeds();
    settle();
    EXPECT_EQ(server.requestCount("/shared"), 1);

    panel->refreshActiveFeeds();
    // The count runs on from the load: one request then, plus one for each of the two feeds now,
    // makes three. A refresh therefore does not skip addresses already requested, as a load does.
    EXPECT_TRUE(server.waitForRequests("/shared", 3));
    settle();
    // Both refresh answers repeat items the panel holds, so the two rows stay two.
    EXPECT_EQ(panel->localArrayRowItems.size(), 2U);

    // A changed description is a new item; an unchanged one is not.
    serve("/shared", "Shared", {{"s1", "one"}, {"s2", "two, corrected"}});
    // Both feeds fetch the changed document, yet the corrected item is added once: two rows plus
    // one. The row with the old description stays, which is why "s2" appears twice below.
    panel->refreshActiveFeeds();
    ASSERT_TRUE(rowsArrive(*panel, 3));
    settle();
    EXPECT_EQ(panel->localArrayRowItems.size(), 3U);
    // Rows reach the table by delayed work, so the clock has to move before the adapter is read.
    world.clock.advance(1s);
    EXPECT_EQ(test::newsSubjects(*panel), (std::vector<std::string>{"s1", "s2", "s2"}));
}

// Showing the panel makes the first request. The ticks fall at 1 s and 61 s on the test's clock,
// so after 1 s and another 59 s, at 60 s, the count is still two, and one more second brings the
// third.
TEST_F(RssFeedLoadingTest, TheTimerRefreshesAfterASecondAndThenEveryMinute) {
    serve("/a", "A", {{"a1", "a1"}});
    world.writeFeeds({RssPropertyItem(true, "A", server.url("/a"))});
    auto panel = world.makePanel();
    panel->show();
    EXPECT_EQ(world.clock.runningTimers(), 1);
    ASSERT_TRUE(server.waitForRequests("/a", 1));
    world.clock.advance(1s);
    ASSERT_TRUE(server.waitForRequests("/a", 2));
    world.clock.advance(59s);
    EXPECT_EQ(server.requestCount("/a"), 2);
    world.clock.advance(1s);
    EXPECT_TRUE(server.waitForRequests("/a", 3));
    ASSERT_TRUE(rowsArrive(*panel, 1));
    // Three answers carried the same item, which still makes one row.
    settle();
    EXPECT_EQ(panel->localArrayRowItems.size(), 1U);
    // Showing again restarts the one timer.
    panel->hide();
    panel->show();
    // A count of two would mean that the handle of the earlier timer was still held.
    EXPECT_EQ(world.clock.runningTimers(), 1);
}

// The bad answers fail in different ways: wrong content, no content, an error status, a redirect
// to a local file, and a feed whose own address is a local file.
TEST_F(RssFeedLoadingTest, AnswersThatAreNotGoodFeedsAddNoRow) {
    const std::string good = test::rssDocument("S", {{"x", "x"}});
    test::LoopbackHttpServer::Response notXml;
    notXml.contentType = "text/html";
    notXml.body = "<html><body>Not a feed</body></html>";
    server.setResponse("/html", notXml);
    test::LoopbackHttpServer::Response empty;
    empty.contentType = "application/rss+xml";
    server.setResponse("/empty", empty);
    test::LoopbackHttpServer::Response failed;
    failed.status = 500;
    failed.contentType = "application/rss+xml";
    // The body is a valid feed, so the status alone has to keep its item out.
    failed.body = good;
    server.setResponse("/failed", failed);
    test::LoopbackHttpServer::Response toFile;
    toFile.status = 302;
    toFile.location = "file:///etc/passwd";
    server.setResponse("/redirect", toFile);
    world.writeFeeds({RssPropertyItem(true, "Html", server.url("/html")),
                      RssPropertyItem(true, "Empty", server.url("/empty")),
                      RssPropertyItem(true, "Failed", server.url("/failed")),
                      RssPropertyItem(true, "Redirect", server.url("/redirect")),
                      RssPropertyItem(true, "File", "file:///etc/passwd")});
    auto panel = world.makePanel();
    panel->loadStoredFeeds();
    // The file address is missing from this list because it does not lead to the server, so there
    // is no request to wait for.
    for (const char* path : {"/html", "/empty", "/failed", "/redirect"}) {
        EXPECT_TRUE(server.waitForRequests(path, 1)) << path;
    }
    settle();
    // A request seen by the server says nothing about its answer having been handled. The pause
    // between two drains gives late answers time to reach the queue.
    std::this_thread::sleep_for(100ms);
    settle();
    // Far enough for a hand-over to happen if there were rows, so the table is checked as well as
    // the panel's own list.
    world.clock.advance(1s);
    EXPECT_TRUE(panel->localArrayRowItems.empty());
    EXPECT_TRUE(panel->adapter()->arrayRowItems.empty());
}

TEST_F(RssFeedLoadingTest, RowsReachTheTableOnlyAtTheHandOverAndNotAfterThePanelWent) {
    serve("/a", "A", {{"a1", "a1"}});
    world.writeFeeds({RssPropertyItem(true, "A", server.url("/a"))});
    auto panel = world.makePanel();
    panel->loadStoredFeeds();
    ASSERT_TRUE(rowsArrive(*panel, 1));
    // The row is already in the panel's list, but the clock has not moved, so the table is still
    // empty. The next steps pin the delay: nothing at 999 ms, the row at 1000 ms.
    EXPECT_TRUE(panel->adapter()->arrayRowItems.empty());
    world.clock.advance(999ms);
    EXPECT_TRUE(panel->adapter()->arrayRowItems.empty());
    world.clock.advance(1ms);
    EXPECT_EQ(test::newsSubjects(*panel), std::vector<std::string>{"a1"});

    // Closed before its hand-over and before its answer.
    test::LoopbackHttpServer::Response held;
    held.contentType = "application/rss+xml";
    held.body = test::rssDocument("B", {{"b1", "b1"}});
    // The server keeps this answer back until release(), so the request is surely still open when
    // the panel is destroyed.
    held.held = true;
    server.setResponse("/held", held);
    world.writeFeeds({RssPropertyItem(true, "B", server.url("/held"))});
    auto closing = world.makePanel();
    closing->loadStoredFeeds();
    ASSERT_TRUE(server.waitForRequests("/held", 1));
    closing.reset();
    server.release("/held");
    // Nothing is checked after this: the test passes if the late answer and any work left on the
    // clock run without touching the destroyed panel.
    world.clock.advance(2s);
    settle();
}

} // namespace
} // namespace quantelo
