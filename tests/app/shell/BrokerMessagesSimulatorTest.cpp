// End to end over the simulated platform with three pop-up broker messages in
// the transfer: after the logon the welcome comes first, then the urgent
// message, then the notification with its buttons, one dialog at a time; the
// answers reach the platform. The notifications panel asks for the history
// when it opens and after a finished transfer. Mouse trading on a chart shows
// its hint once.
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"

#include "ShellTestSupport.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/view/Chart.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/notifications/BrokerMessagePresenter.h"
#include "messages/notifications/NotificationView.h"
#include "messages/notifications/NotificationsViewController.h"
#include "platform/BundleResources.h"
#include "services/NotificationEntry.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "sim/Simulator.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class BrokerMessagesSimulatorTest : public test::SimulatorFixture {};

TEST_F(BrokerMessagesSimulatorTest, PopUpsComeOneAfterAnotherAndAnswersReachThePlatform) {
    test::testApplication();
    // The texts as the application reads them.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    startSimulator(test::scenario("broker-messages.json"));
    // The root gives the session its stores (the notification box among
    // them) before the logon.
    test::ShellSandbox sandbox;
    ApplicationRoot::Options options;
    options.defaults = &sandbox.defaults();
    ApplicationRoot root(test::session(), std::move(options));
    logOn("demo", "broker-messages-test");
    QWidget mainWindow;
    BrokerMessagePresenter presenter(root.panelContext(), [&mainWindow] { return &mainWindow; }, {});
    ASSERT_TRUE(waitFor([&] {
        presenter.showPendingBrokerMessage();
        return presenter.openDialog() != nullptr;
    }));
    const auto typeOfOpen = [&presenter] { return presenter.openDialog()->brokerMessage()->type; };
    EXPECT_EQ(typeOfOpen(), ChatMessageType::brokerWelcome);
    presenter.openDialog()->okBtn()->click();
    ASSERT_TRUE(waitFor([&] { return presenter.openDialog() != nullptr; }));
    EXPECT_EQ(receivedCount(MessageID::chat), 0U);

    // The urgent one asks for a radio answer: the page view runs no scripts,
    // so OK closes it and sends no answer.
    EXPECT_EQ(typeOfOpen(), ChatMessageType::brokerUrgent);
    const std::size_t responsesBefore = receivedCount(MessageID::brokerMessageResponseCase);
    presenter.openDialog()->okSingleBtn()->click();
    ASSERT_TRUE(waitFor([&] { return presenter.openDialog() != nullptr; }));

    EXPECT_EQ(typeOfOpen(), ChatMessageType::brokerNotification);
    ASSERT_EQ(presenter.openDialog()->customButtons().size(), 2U);
    presenter.openDialog()->customButtons()[1]->click();
    // The reaction and the read marks of the shown messages, in whatever
    // order they reach the platform.
    const auto reacted = [&] {
        for (const auto& received : sim_->received()) {
            if (received.message->type() == static_cast<std::int16_t>(MessageID::brokerMessageResponseCase)) {
                const auto* value = received.message->fieldByID(FieldID::value);
                if (value != nullptr && value->getValue<std::string>() == "Remind me later") {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(waitFor(reacted));
    EXPECT_GE(receivedCount(MessageID::brokerMessageResponseCase), responsesBefore + 2);
    EXPECT_FALSE(waitFor([&] { return presenter.openDialog() != nullptr; }, std::chrono::milliseconds(300)));

    // The panel asks for the history when it opens and after a transfer.
    const std::size_t historyBefore = receivedCount(MessageID::brokerMessageHistoryRequest);
    NotificationsViewController panel(root.panelContext(), std::make_shared<NotificationsSelection>());
    ASSERT_TRUE(
        waitFor([&] { return receivedCount(MessageID::brokerMessageHistoryRequest) == historyBefore + 1; }));
    ASSERT_TRUE(waitFor([&] { return !panel.tabItems().empty(); }));
    root.panelContext().notifications->post(std::string(SessionNotification::didFinishTransfer()));
    ASSERT_TRUE(
        waitFor([&] { return receivedCount(MessageID::brokerMessageHistoryRequest) == historyBefore + 2; }));

    // Mouse trading on: the chart's hint, once, also when switched on again
    // while it shows.
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());
    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* chartPanel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(chartPanel, nullptr);
    chartPanel->resize(900, 520);
    chartPanel->show();
    chartPanel->loadViewIfNeeded();
    ASSERT_TRUE(chartPanel->chart);
    const auto hints = [&] { return chartPanel->chart->findChildren<NotificationView*>(); };
    EXPECT_TRUE(hints().empty());
    chartPanel->setMouseTrading(true);
    chartPanel->setMouseTrading(false);
    chartPanel->setMouseTrading(true);
    ASSERT_EQ(hints().size(), 1U);
    EXPECT_EQ(hints().front()->textView()->text(),
              QStringLiteral("Mouse trading is on: clicks on the chart place orders"));
    EXPECT_EQ(hints().front()->key(), QStringLiteral("ChartPanelViewController"));
}

} // namespace
} // namespace quantelo
