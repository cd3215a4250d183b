// End to end over the simulated platform with three pop-up broker messages in
// the transfer: after the logon the welcome comes first, then the urgent
// message, then the notification with its buttons, one dialog at a time; the
// answers reach the platform. The notifications panel asks for the history
// when it opens and after a finished transfer.
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLButton.h"
#include "messages/notifications/BrokerMessagePresenter.h"
#include "messages/notifications/NotificationsViewController.h"
#include "services/NotificationEntry.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/ApplicationRoot.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class BrokerMessagesSimulatorTest : public test::SimulatorFixture {};

TEST_F(BrokerMessagesSimulatorTest, PopUpsComeOneAfterAnotherAndAnswersReachThePlatform) {
    test::testApplication();
    startSimulator(test::scenario("broker-messages.json"));
    // The root gives the session its stores (the notification box among
    // them) before the logon.
    const ApplicationRoot root(test::session(), ApplicationRoot::Options());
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
    // The reaction and the two read marks of the shown messages.
    ASSERT_TRUE(
        waitFor([&] { return receivedCount(MessageID::brokerMessageResponseCase) >= responsesBefore + 2; }));
    bool reaction = false;
    for (const auto& received : sim_->received()) {
        if (received.message->type() == static_cast<std::int16_t>(MessageID::brokerMessageResponseCase)) {
            const auto* value = received.message->fieldByID(FieldID::value);
            reaction = reaction || (value != nullptr && value->getValue<std::string>() == "Remind me later");
        }
    }
    EXPECT_TRUE(reaction);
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
}

} // namespace
} // namespace quantelo
