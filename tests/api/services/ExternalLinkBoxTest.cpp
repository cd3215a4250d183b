// The store of outside tools: one record per link id (a new record per
// change, a new class per kind), what is posted during and after the initial
// transfer, removals from the cache in use, the typed lists, and the video
// pages read in batches from a loopback server.

#include "services/ExternalLinkBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/NewsMessages.h"
#include "services/LinkTool.h"
#include "services/YoutubeEntry.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/Patience.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quantelo {
namespace {

// A session's two caches: the setup cache the transfer fills and the cache in
// use, which become one when the transfer ends.
class TransferContext final : public StoreContext {
public:
    bool finishLoading() const override { return finished; }
    std::shared_ptr<DataCache> dataCache() const override {
        std::unique_lock lock(gateMutex_);
        if (gate_ == Gate::armed && std::this_thread::get_id() != testThread_) {
            gate_ = Gate::holding;
            gateChanged_.notify_all();
            gateChanged_.wait(lock, [&] { return gate_ == Gate::open; });
        }
        return current;
    }
    std::shared_ptr<DataCache> setupDataCache() const override { return setup; }
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }
    std::optional<std::string> accessToken() const override { return "access"; }

    std::atomic<bool> finished{false};
    std::shared_ptr<DataCache> current = std::make_shared<DataCache>();
    std::shared_ptr<DataCache> setup = std::make_shared<DataCache>();

    void finishTransfer() {
        current = setup;
        finished = true;
    }

    // Holds the next read of the cache in use made on another thread (a page
    // completion's first step) until openGate().
    void armGate() {
        std::lock_guard lock(gateMutex_);
        gate_ = Gate::armed;
    }
    bool waitUntilHeld() {
        std::unique_lock lock(gateMutex_);
        return gateChanged_.wait_for(lock, test::patience(std::chrono::seconds(10)),
                                     [&] { return gate_ == Gate::holding; });
    }
    void openGate() {
        std::lock_guard lock(gateMutex_);
        gate_ = Gate::open;
        gateChanged_.notify_all();
    }

private:
    enum class Gate { none, armed, holding, open };
    const std::thread::id testThread_ = std::this_thread::get_id();
    mutable std::mutex gateMutex_;
    mutable std::condition_variable gateChanged_;
    mutable Gate gate_ = Gate::none;
};

class ExternalLinkBoxTest : public ::testing::Test {
protected:
    void receive(std::int64_t id, std::optional<BrandingToolExtResource> kind, const std::string& url,
                 std::optional<std::string> params = std::nullopt) {
        auto message = std::make_shared<ExternalLinkMessage>();
        message->linkID = id;
        message->name = "Tool " + std::to_string(id);
        message->externalLinkURL = url;
        message->externalResource = kind;
        message->externalLinkParameters = std::move(params);
        test::runOnTradeQueue([&] { box_.processExternalLinkMessage(message); });
    }

    void remove(std::int64_t id) {
        auto message = std::make_shared<ExternalLinkRemoveMessage>();
        message->linkID = id;
        test::runOnTradeQueue([&] { box_.processExternalLinkRemoveMessage(message); });
    }

    std::shared_ptr<const LinkTool> stored(const DataCache& cache, std::int64_t id) const {
        const auto tools = cache.linkTools.get();
        const auto found = tools.find(id);
        return found == tools.end() ? nullptr : found->second;
    }

    test::ScopedManualMainQueue main_;
    std::shared_ptr<TransferContext> context_ = std::make_shared<TransferContext>();
    ExternalLinkBox box_{context_};
};

TEST_F(ExternalLinkBoxTest, ASecondMessageChangesACopyAndAnotherKindMakesAnotherClass) {
    context_->finishTransfer();
    receive(1, BrandingToolExtResource::none, "https://a.example/one");
    const auto first = stored(*context_->setup, 1);
    ASSERT_TRUE(std::dynamic_pointer_cast<const LinkNoneTool>(first));

    receive(1, BrandingToolExtResource::none, "https://a.example/two");
    const auto second = stored(*context_->setup, 1);
    EXPECT_EQ(second->url, "https://a.example/two");
    // The published record never changes.
    EXPECT_EQ(first->url, "https://a.example/one");

    receive(1, BrandingToolExtResource::linkTokenLang, "https://a.example/three");
    const auto third = stored(*context_->setup, 1);
    ASSERT_TRUE(std::dynamic_pointer_cast<const LinkTokenLangTool>(third));
    EXPECT_EQ(third->url,
              "https://a.example/three?token=access&theme=night&language=en-GB&platform=Quantelo");
}

TEST_F(ExternalLinkBoxTest, UpdatesArePostedOnlyAfterTheTransferAndRemovalsAlways) {
    test::NotificationRecorder notes({"EXTERNAL_LINK_UPDATE", "EXTERNAL_LINK_REMOVE"});
    receive(1, BrandingToolExtResource::none, "https://a.example");
    receive(9, BrandingToolExtResource::none, "https://b.example");
    // During the transfer a removal leaves the setup cache's tools alone.
    context_->current->linkTools.modify(
        [](auto& tools) { tools[9] = LinkTool::make(BrandingToolExtResource::none); });
    remove(9);
    main_->drain();
    EXPECT_EQ(notes.names(), std::vector<std::string>{"EXTERNAL_LINK_REMOVE"});
    EXPECT_TRUE(stored(*context_->setup, 9));
    EXPECT_FALSE(stored(*context_->current, 9));

    context_->finishTransfer();
    receive(2, BrandingToolExtResource::none, "https://c.example");
    // Without a kind no tool changes, but the change is still announced.
    receive(3, std::nullopt, "https://d.example");
    // No tool with that id: still announced.
    remove(42);
    // No link id at all: ignored.
    test::runOnTradeQueue([&] { box_.processExternalLinkMessage(std::make_shared<ExternalLinkMessage>()); });
    main_->drain();
    EXPECT_EQ(notes.names(), (std::vector<std::string>{"EXTERNAL_LINK_REMOVE", "EXTERNAL_LINK_UPDATE",
                                                       "EXTERNAL_LINK_UPDATE", "EXTERNAL_LINK_REMOVE"}));
    EXPECT_FALSE(stored(*context_->current, 3));
}

TEST_F(ExternalLinkBoxTest, ListsComeByClassInOrderOfId) {
    context_->finishTransfer();
    for (const std::int64_t id : {7, 3, 5}) {
        receive(id, BrandingToolExtResource::linkTokenLang, "https://t.example");
    }
    receive(4, BrandingToolExtResource::none, "https://n.example");
    receive(8, BrandingToolExtResource::youtube, "https://v.example/old", R"({"availableUntil": 1000})");
    receive(6, BrandingToolExtResource::youtube, "https://v.example/new",
            R"({"availableUntil": 4102444800000})");
    receive(10, BrandingToolExtResource::tradingCentral, "https://tc.example", "not json");

    std::vector<std::int64_t> ids;
    for (const auto& tool : box_.linkTokenLangTools()) {
        ids.push_back(tool->id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 5, 7}));
    ASSERT_EQ(box_.linkNoneTools().size(), 1u);
    const auto videos = box_.youtubeLinkTools();
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0]->id, 6);
    ASSERT_TRUE(box_.tradingCentralTool());
    // Parameters that are no JSON: the tool comes from the message alone.
    EXPECT_EQ(box_.tradingCentralTool()->urlStr, "https://tc.example");
    EXPECT_FALSE(box_.autochartistTool());
    EXPECT_TRUE(box_.webConLinkTools().empty());
}

TEST_F(ExternalLinkBoxTest, SignedToolsBuildFromTheMainAccountAndTheHeldAutochartistTool) {
    context_->finishTransfer();
    receive(
        2, BrandingToolExtResource::autochartist, "https://ac.example/",
        R"({"brokerId": "B1", "secretKey": "k", "accountType": "Live", "ssoDNS": "sso", "ssoEndPoint": "in"})");
    receive(
        3, BrandingToolExtResource::tradingCentral, "https://ignored.example/",
        R"({"tcrpUrl": "https://tc.example/page", "tcrpPartnerID": "P", "tcrpEncryptionKey": "AAECAwQFBgcI"})");
    receive(
        4, BrandingToolExtResource::tradingCentral, "",
        R"({"tcrpUrl": "http://tc.example/page", "tcrpPartnerID": "P", "tcrpEncryptionKey": "AAECAwQFBgcI"})");
    box_.setAutochartistCss("https://ac.example/q.css");

    // No main account yet: no user, so no signed link.
    LinkContext link = box_.linkContext();
    EXPECT_FALSE(link.userID);
    const auto central = std::dynamic_pointer_cast<const TradingCentralTool>(stored(*context_->current, 3));
    ASSERT_TRUE(central);
    EXPECT_EQ(central->currentURL(link).value_or("").find("token="), std::string::npos);

    auto account = std::make_shared<Account>();
    account->userID = 17;
    context_->current->setMainUsersAccount(account);
    link = box_.linkContext();
    EXPECT_EQ(link.userID, 17);
    EXPECT_EQ(link.autochartistTool, box_.autochartistTool());
    EXPECT_EQ(link.autochartistCss, "https://ac.example/q.css");
    link.now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    const auto page = central->currentURL(link);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rfind("https://tc.example/page?token=", 0), 0u) << *page;
    const auto sso = box_.autochartistTool()->currentURL(link);
    ASSERT_TRUE(sso);
    EXPECT_EQ(sso->rfind("https://sso.ac.example/in?username=17&account_type=Live&expire=1700086400&", 0), 0u)
        << *sso;
    // A plain address never carries the enciphered token.
    const auto plain = std::dynamic_pointer_cast<const TradingCentralTool>(stored(*context_->current, 4));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->currentURL(link).value_or("").find("token="), std::string::npos);
}

// The video refresh over a loopback server, at a fixed time in UTC.
class ExternalLinkRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(setSystemTimeZone("UTC"));
        context_->finishTransfer();
    }
    void TearDown() override { box_.reset(); }

    // A video tool available until the end of the year.
    void video(std::int64_t id, const std::string& url, std::int64_t availableUntil = 1'735'603'200'000) {
        auto message = std::make_shared<ExternalLinkMessage>();
        message->linkID = id;
        message->name = "Video " + std::to_string(id);
        message->externalLinkURL = url;
        message->externalResource = BrandingToolExtResource::youtube;
        message->externalLinkParameters = R"({"availableUntil": )" + std::to_string(availableUntil) + "}";
        test::runOnTradeQueue([&] { box_->processExternalLinkMessage(message); });
    }

    // A watch page published on the day, with the broadcast's times.
    void servePage(const std::string& path, const std::string& day, const std::string& broadcast = "") {
        test::LoopbackHttpServer::Response response;
        response.contentType = "text/html";
        response.body = R"(<html><head><script>var ytInitialPlayerResponse = {"microformat":
            {"playerMicroformatRenderer": {"title": {"runs": [{"text": ")" +
                        path + R"("}]}, "publishDate": ")" + day + R"(", "liveBroadcastDetails": {)" +
                        broadcast + "}}}};</script></head></html>";
        server_.setResponse(path, std::move(response));
    }

    std::shared_ptr<const YoutubeEntry> entry(std::int64_t id) const {
        const auto tools = context_->current->linkTools.get();
        const auto found = tools.find(id);
        const auto tool =
            found == tools.end() ? nullptr : std::dynamic_pointer_cast<const YoutubeLinkTool>(found->second);
        return tool ? tool->entry : nullptr;
    }

    std::vector<std::int64_t> dueIDs() const {
        std::vector<std::int64_t> ids;
        for (const auto& tool : box_->youtubeToolsToRefresh()) {
            ids.push_back(tool->id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    bool waitForUpdates(test::NotificationRecorder& notes, std::size_t count) {
        return main_->drainUntil([&] { return notes.received.size() >= count; }, std::chrono::seconds(10));
    }

    test::ScopedManualMainQueue main_;
    test::LoopbackHttpServer server_;
    std::shared_ptr<TransferContext> context_ = std::make_shared<TransferContext>();
    // Noon on 5 March 2024.
    std::shared_ptr<ExternalLinkBox> box_ = std::make_shared<ExternalLinkBox>(context_, [] {
        return Date(std::chrono::sys_days(std::chrono::year(2024) / 3 / 5) + std::chrono::hours(12));
    });
};

TEST_F(ExternalLinkRefreshTest, TheFirstBatchLoadsEveryToolThenOnlyThoseThatMayHaveChanged) {
    test::NotificationRecorder notes({"EXTERNAL_YT_LINK_UPDATE"});
    servePage("/today", "2024-03-05");
    servePage("/old", "2024-01-10");
    servePage("/stream", "2024-01-10", R"("startTimestamp": "2024-03-05T08:00:00Z")");
    servePage("/ended", "2024-01-10",
              R"("startTimestamp": "2024-03-05T08:00:00Z", "endTimestamp": "2024-03-05T09:00:00Z")");
    servePage("/yesterday", "2024-01-10", R"("startTimestamp": "2024-03-04T08:00:00Z")");
    video(1, server_.url("/today"));
    video(2, server_.url("/old"));
    video(3, server_.url("/stream"));
    video(4, server_.url("/ended"));
    video(5, server_.url("/yesterday"));
    video(6, server_.url("/missing"));
    // Nothing listens there: the connection is refused.
    video(7, "http://127.0.0.1:1/cut");
    // Never loaded: expired, without an address, not a web address.
    video(8, server_.url("/expired"), 1'000);
    video(9, "");
    video(10, "file:///etc/hosts");

    EXPECT_EQ(dueIDs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    box_->startYoutubeTimer();
    ASSERT_TRUE(waitForUpdates(notes, 1));
    for (const char* path : {"/today", "/old", "/stream", "/ended", "/yesterday", "/missing"}) {
        EXPECT_EQ(server_.requestCount(path), 1) << path;
    }
    EXPECT_EQ(server_.requestCount("/expired"), 0);
    EXPECT_EQ(entry(1)->fields().videoTitle, "/today");
    // An error page is read like any other; a failed load leaves the entry alone.
    EXPECT_TRUE(entry(6)->fields().sourceHtml);
    EXPECT_FALSE(entry(7)->fields().sourceHtml);
    main_->drainUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(notes.received.size(), 1u);

    // After a completed batch: today's video, today's open broadcast and the
    // page never read.
    EXPECT_EQ(dueIDs(), (std::vector<std::int64_t>{1, 3, 7}));
    box_->requestYoutubePages(box_->youtubeToolsToRefresh());
    ASSERT_TRUE(waitForUpdates(notes, 2));
    EXPECT_EQ(server_.requestCount("/today"), 2);
    EXPECT_EQ(server_.requestCount("/stream"), 2);
    EXPECT_EQ(server_.requestCount("/old"), 1);
    EXPECT_EQ(server_.requestCount("/ended"), 1);

    // A batch of nothing posts nothing.
    box_->requestYoutubePages({});
    main_->drainUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(notes.received.size(), 2u);
}

// The last owner lets the box go while a page's completion is inside it: the
// release waits for that completion, which then posts nothing and leaves no
// entry alive.
TEST_F(ExternalLinkRefreshTest, ABoxReleasedDuringALoadPostsNothing) {
    test::NotificationRecorder notes({"EXTERNAL_YT_LINK_UPDATE"});
    {
        test::LoopbackHttpServer::Response response;
        response.contentType = "text/html";
        response.body = "<html></html>";
        response.held = true;
        server_.setResponse("/held", std::move(response));
    }
    video(1, server_.url("/held"));
    const std::weak_ptr<const YoutubeEntry> held = entry(1);
    box_->startYoutubeTimer();
    ASSERT_TRUE(server_.waitForRequests("/held", 1));
    context_->armGate();
    server_.release("/held");
    ASSERT_TRUE(context_->waitUntilHeld());

    const std::weak_ptr<ExternalLinkBox> weakBox = box_;
    std::atomic<bool> resetReturned{false};
    std::thread owner([&resetReturned, box = std::move(box_)]() mutable {
        box.reset();
        resetReturned = true;
    });
    // The owner's reference is gone: the box has expired (its release waits
    // for the completion), or reset() has returned while the completion
    // keeps the box alive.
    const bool released =
        main_->drainUntil([&] { return weakBox.expired() || resetReturned; }, std::chrono::seconds(10));
    context_->openGate();
    owner.join();
    ASSERT_TRUE(released);
    ASSERT_TRUE(main_->drainUntil([&] { return weakBox.expired(); }, std::chrono::seconds(10)));
    context_->current->linkTools.modify([](auto& tools) { tools.clear(); });
    main_->drain();
    EXPECT_TRUE(notes.received.empty());
    EXPECT_TRUE(held.expired());
}

} // namespace
} // namespace quantelo
