// The broker's outside tools end to end over the demo platform: the logon's
// transfer brings them to the session's store; the research page opens in its
// panel, the portal's address carries the logon's token over https, and the
// script and local file addresses are refused. A withdrawal the platform
// pushes later removes its tool.

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/branding/BrandingToolController.h"
#include "info/branding/BrandingToolView.h"
#include "platform/BundleResources.h"
#include "platform/SessionQueues.h"
#include "services/ExternalLinkBox.h"
#include "services/LinkTool.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/connection/SessionServer.h"
#include "support/NotificationRecorder.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class BrandingToolSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        composeSession(test::session());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "branding-tool-test"));
    }

    void TearDown() override {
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

    // What choosing the tool in the menu does: the address built now, and
    // for a tool of the terminal's own browser its panel with that address.
    std::unique_ptr<BrandingToolController> open(const LinkTool& tool, const ExternalLinkBox& box) {
        const std::optional<std::string> address = tool.currentURL(box.linkContext());
        if (!address || !tool.clientUseInternalBrowser) {
            return nullptr;
        }
        auto panel = std::make_unique<BrandingToolController>(nullptr, [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        panel->toolTitle = tool.localizedName(AppLocale::English);
        panel->url = QUrl(QString::fromStdString(*address));
        panel->resize(480, 240);
        panel->show();
        return panel;
    }

    std::vector<QUrl> opened;
};

TEST_F(BrandingToolSimulatorTest, WebToolsOpenAndScriptAndFileToolsAreRefused) {
    const auto box = test::session().externalLinkBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(
        waitFor([&] { return box->linkNoneTools().size() == 6 && box->linkTokenLangTools().size() == 1; }));
    const auto plain = box->linkNoneTools();
    ASSERT_EQ(plain[0]->id, 601);
    EXPECT_EQ(plain[0]->clientTab, ClientTab::tools);
    EXPECT_EQ(plain[0]->localizedName(AppLocale::German), "Tagesanalyse");

    // The research page opens in its panel, in the system's browser on a click.
    const auto research = open(*plain[0], *box);
    ASSERT_TRUE(research);
    EXPECT_EQ(research->toolView()->titleLabel()->text(), QStringLiteral("Daily research"));
    ASSERT_TRUE(research->toolView()->openButton()->isEnabled());
    research->toolView()->openButton()->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://research.broker.example/daily")));

    // The portal receives the logon's access token over https; the panel
    // never shows it.
    const auto portal = box->linkTokenLangTools()[0];
    ASSERT_TRUE(test::session().server());
    const std::optional<std::string> token = test::session().server()->accessToken();
    ASSERT_TRUE(token && !token->empty());
    const auto portalPanel = open(*portal, *box);
    ASSERT_TRUE(portalPanel);
    ASSERT_TRUE(portalPanel->toolView()->openButton()->isEnabled());
    const QUrlQuery query(portalPanel->toolView()->address());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token")).toStdString(), *token);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("platform")), QStringLiteral("Quantelo"));
    EXPECT_FALSE(portalPanel->toolView()->addressLabel()->text().contains(QString::fromStdString(*token)));

    // A script address builds no address at all; a local file address shows
    // as text with the button off, and a click opens nothing.
    const auto script = plain[1];
    EXPECT_EQ(script->id, 603);
    EXPECT_FALSE(open(*script, *box));
    const auto file = open(*plain[2], *box);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->toolView()->openButton()->isEnabled());
    EXPECT_EQ(file->toolView()->addressLabel()->text(), QStringLiteral("file:///etc/passwd"));
    file->toolView()->openButton()->click();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BrandingToolSimulatorTest, AWithdrawalFromThePlatformRemovesItsTool) {
    const auto box = test::session().externalLinkBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitFor([&] { return box->linkNoneTools().size() == 6; }));
    test::NotificationRecorder notes({"EXTERNAL_LINK_REMOVE"});
    const auto id = static_cast<std::int16_t>(rawValue(MessageID::externalLinkRemoveMessage));
    auto removal = std::make_shared<Message>(id);
    addMessageType(*removal, id);
    setInt64(*removal, FieldID::id, 603);
    sim_->send(tradeConnection(), removal);
    ASSERT_TRUE(waitFor([&] { return !notes.received.empty(); }));
    const auto plain = box->linkNoneTools();
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain[0]->id, 601);
    EXPECT_EQ(plain[1]->id, 604);
}

} // namespace
} // namespace quantelo
