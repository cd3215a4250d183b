// The broker's analytics and video tools end to end over the demo platform:
// after the logon the Autochartist and Trading Central tools give https
// addresses carrying their tokens (and the stylesheet the composition set),
// and a video tool the platform pushes later is read from its page on a
// loopback server, with one update posted for the batch.

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "services/ExternalLinkBox.h"
#include "services/LinkTool.h"
#include "services/YoutubeEntry.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "support/LoopbackHttpServer.h"
#include "support/NotificationRecorder.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace quantelo {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// "yyyy-MM-ddTHH:mm:ssZ".
std::string isoText(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

class ExternalLinkSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        SessionParts parts;
        parts.autochartistCss = "https://charts.example/terminal.css";
        parts.videoThumbnailHost = "img.example";
        composeSession(test::session(), std::move(parts));
        // From before the logon: its transfer starts the first batch.
        videoUpdates_ = std::make_unique<test::NotificationRecorder>(
            std::initializer_list<std::string>{"EXTERNAL_YT_LINK_UPDATE"});
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "external-link-test"));
    }

    void TearDown() override {
        videoUpdates_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    std::uint64_t tradeConnection() const {
        for (const auto& connection : sim_->connections()) {
            if (connection.open && connection.role == sim::SimRole::tradeNode) {
                return connection.id;
            }
        }
        return 0;
    }

    std::unique_ptr<test::NotificationRecorder> videoUpdates_;
};

TEST_F(ExternalLinkSimulatorTest, SignedToolsGiveHttpsAddressesWithTheirTokens) {
    const auto box = test::session().externalLinkBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitFor([&] {
        return box->autochartistTool() && box->tradingCentralTool() &&
               box->autochartistIFrameTools().size() == 1;
    }));
    const LinkContext link = box->linkContext();
    ASSERT_TRUE(link.userID);
    const std::string user = std::to_string(*link.userID);

    // A live account: the sign-on link expires and carries its digest.
    const auto sso = box->autochartistTool()->currentURL(link);
    ASSERT_TRUE(sso);
    EXPECT_TRUE(startsWith(*sso, "https://sso.autochartist.broker.example/login?username=" + user +
                                     "&account_type=Live&expire="))
        << *sso;
    EXPECT_NE(sso->find("&logintoken="), std::string::npos) << *sso;

    // A demo account: no expiry; the stylesheet is the composition's.
    const auto frame = box->autochartistIFrameTools()[0]->currentURL(link);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(
        startsWith(*frame, "https://component.autochartist.broker.example/to/?broker_id=77&account_type=Demo"
                           "&user=" +
                               user + "&trade_now=n&locale="))
        << *frame;
    EXPECT_EQ(frame->find("expire="), std::string::npos);
    EXPECT_NE(frame->find("charts.example"), std::string::npos) << *frame;

    // The page address of the parameters, with the enciphered token only.
    const auto central = box->tradingCentralTool()->currentURL(link);
    ASSERT_TRUE(central);
    EXPECT_TRUE(startsWith(*central, "https://tcrp.broker.example/page?token=")) << *central;
    EXPECT_EQ(box->tradingCentralTool()->tradingCentralTAAddress, "https://tc.broker.example/ta");

    ASSERT_EQ(box->webConLinkTools().size(), 1u);
    EXPECT_EQ(box->webConLinkTools()[0]->externalLinkWebconDark, "https://hub.broker.example/dark");
    const auto videos = box->youtubeLinkTools();
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0]->id, 609);
}

TEST_F(ExternalLinkSimulatorTest, APushedVideoToolIsReadFromItsPage) {
    const auto box = test::session().externalLinkBox();
    ASSERT_NE(box, nullptr);
    // The logon's batch: the demo's video, whose address answers nothing.
    ASSERT_TRUE(waitFor([&] { return videoUpdates_->received.size() == 1; }, std::chrono::seconds(10)));

    test::LoopbackHttpServer server;
    const auto started = std::chrono::system_clock::now() - std::chrono::hours(1);
    test::LoopbackHttpServer::Response page;
    page.contentType = "text/html";
    page.body =
        R"(<html><head><script>var ytInitialPlayerResponse = {"microformat": {"playerMicroformatRenderer":
        {"title": {"runs": [{"text": "Market open \u00e9dition"}]}, "publishDate": "2024-03-05",
         "liveBroadcastDetails": {"isLiveNow": true, "startTimestamp": ")" +
        isoText(started) + R"("}}}, "playabilityStatus": {"status": "OK"}};</script></head></html>)";
    server.setResponse("/watch", page);

    const auto id = static_cast<std::int16_t>(rawValue(MessageID::externalLinkMessage));
    auto message = std::make_shared<Message>(id);
    addMessageType(*message, id);
    setInt64(*message, FieldID::id, 610);
    setString(*message, FieldID::name, "Open");
    setString(*message, FieldID::externalLinkURL, server.url("/watch"));
    setInt32(*message, FieldID::externalResource, 6);
    const auto yearAhead = std::chrono::duration_cast<std::chrono::milliseconds>(
                               (std::chrono::system_clock::now() + std::chrono::days(365)).time_since_epoch())
                               .count();
    setString(*message, FieldID::externalLinkParameters,
              R"({"liveStream": true, "availableUntil": )" + std::to_string(yearAhead) + "}");
    sim_->send(tradeConnection(), message);
    ASSERT_TRUE(waitFor([&] { return box->youtubeLinkTools().size() == 2; }));

    // Never read: due, with the demo's own.
    box->requestYoutubePages(box->youtubeToolsToRefresh());
    ASSERT_TRUE(waitFor([&] { return videoUpdates_->received.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(server.requestCount("/watch"), 1);
    std::shared_ptr<const YoutubeEntry> entry;
    for (const auto& tool : box->youtubeLinkTools()) {
        if (tool->id == 610) {
            entry = tool->entry;
        }
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->decodedVideoTitle(), "Market open \xC3\xA9"
                                          "dition");
    EXPECT_TRUE(entry->fields().streamOnline);
    EXPECT_TRUE(entry->isStreamLive());
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(videoUpdates_->received.size(), 2u);
}

} // namespace
} // namespace quantelo
