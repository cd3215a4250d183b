// The store of outside tools: one record per link id (a new record per
// change, a new class per kind), what is posted during and after the initial
// transfer, removals from the cache in use, and the typed lists.

#include "services/ExternalLinkBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/NewsMessages.h"
#include "services/LinkTool.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace quantelo {
namespace {

// A session's two caches: the setup cache the transfer fills and the cache in
// use, which become one when the transfer ends.
class TransferContext final : public StoreContext {
public:
    bool finishLoading() const override { return finished; }
    std::shared_ptr<DataCache> dataCache() const override { return current; }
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

} // namespace
} // namespace quantelo
