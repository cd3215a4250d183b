/*
 * Follows a notice from its texts to the click that activates it. DesktopNotifications turns it
 * into a D-Bus Notify call; when no server answers, the notice goes to the TerminalNotices set as
 * its fallback, which shows it in a window of its own. Either way a click is meant to reach the
 * activation handler with the notice's userInfo. Replies, windows and deletions need a running
 * event loop, so the tests wait by pumping events. The fallback test uses the process's session
 * bus, so it must leave no name registered there.
 */
#include "platform/SystemNotifications.h"
#include "platform/TerminalNotices.h"
#include "support/Patience.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QVariantMap>
#include <QWindow>

#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The Notify call of a notice: the server's texts cannot inject markup, the
// one action is "View", and a silent notice asks for no sound.
TEST(SystemNotificationsTest, NotifyCallEscapesTheBodyAndCarriesTheAction) {
    test::testApplication();
    SystemNotice notice;
    notice.title = QStringLiteral("Order filled");
    notice.subtitle = QStringLiteral("EUR/USD");
    notice.informativeText = QStringLiteral("<a href=\"x\">Buy</a> 1 & more");
    notice.actionTitle = QStringLiteral("View");
    const QList<QVariant> arguments = DesktopNotifications::notifyArguments(notice);
    // The positions are those of the Notify call: 3 is the summary, 4 the body, 5 the actions and
    // 6 the map of hints.
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[3].toString(), "Order filled");
    // Subtitle and text are joined by a line break, and the markup characters of the text are
    // replaced, so <a becomes &lt;a and a lone & becomes &amp;.
    EXPECT_EQ(arguments[4].toString(), "EUR/USD\n&lt;a href=&quot;x&quot;&gt;Buy&lt;/a&gt; 1 &amp; more");
    // Actions come in pairs of key and label: "default" is the key, "View" the text shown for it.
    EXPECT_EQ(arguments[5].toStringList(), (QStringList{"default", "View"}));
    EXPECT_TRUE(arguments[6].toMap().value(QStringLiteral("suppress-sound")).toBool());
    // With sound on, the hint must be missing altogether, not present with the value false.
    notice.sound = true;
    EXPECT_FALSE(
        DesktopNotifications::notifyArguments(notice)[6].toMap().contains(QStringLiteral("suppress-sound")));
}

TEST(SystemNotificationsTest, RecordingCentreHandsBackTheEntriesOfTheClickedNotice) {
    RecordingSystemNotifications centre;
    std::vector<std::string> ids;
    centre.setActivationHandler(
        [&ids](const std::map<std::string, std::string>& info) { ids.push_back(info.at("id")); });
    SystemNotice notice;
    notice.userInfo["id"] = "42";
    centre.schedule(notice);
    centre.activate(0);
    // Only index 0 exists, so this call must be ignored; the handler has then run once and ids
    // holds a single "42".
    centre.activate(1);
    EXPECT_EQ(ids, std::vector<std::string>{"42"});
}

// Pumps events until the condition holds, and answers false once 5 seconds have passed. The
// condition is tried before the clock is read, so one that already holds succeeds without any
// event being processed.
bool noticesWaitFor(const std::function<bool()>& condition) {
    const auto deadline = test::deadlineAfter(std::chrono::seconds(5));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents called outside a running loop does not carry out deleteLater. Without this
        // line a widget waiting for its deletion would stay alive through the whole wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A notification server on the test's bus that takes every notice.
class TakingNotificationServer : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False tells Qt that the call was not handled here, so the caller gets an error for
        // anything but Notify.
        if (message.member() != QStringLiteral("Notify")) {
            return false;
        }
        ++notified;
        // The value is made a uint because Notify answers with an unsigned id; a plain int would
        // travel as another D-Bus type.
        connection.send(message.createReply(QVariant::fromValue(uint(7))));
        return true;
    }
    int notified = 0;
};

// With no notification server on the bus the notice goes to the terminal's
// own notices: shown with its texts, and a click on it activates it once
// and closes it. A notice a server takes is not told a second time.
TEST(SystemNotificationsTest, ANoticeNoServerAnswersGoesToTheFallbackAndItsClickActivates) {
    test::testApplication();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        GTEST_SKIP() << "no session bus";
    }
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    // A server already on the bus would take the notice, and the first half below would wait in
    // vain for the fallback.
    ASSERT_FALSE(bus.interface()->isServiceRegistered(service).value()) << "a server on the test's bus";
    SystemNotice notice;
    notice.title = QStringLiteral("Market order rejected");
    notice.subtitle = QStringLiteral("EUR/USD");
    notice.informativeText =
        QStringLiteral("Account: DEMO-1001, Buy Market Forex 13.00@1.08431 created at 1/2/27, 7:21:20 AM\n\n"
                       "Refused by the risk desk");
    notice.actionTitle = QStringLiteral("View");
    notice.userInfo["id"] = "42";

    {
        SCOPED_TRACE("no server");
        auto fallback = std::make_shared<TerminalNotices>();
        DesktopNotifications desktop;
        desktop.setFallback(fallback);
        std::vector<std::string> ids;
        desktop.setActivationHandler(
            [&ids](const std::map<std::string, std::string>& info) { ids.push_back(info.at("id")); });
        desktop.schedule(notice);
        // The fallback is reached only after the failed call has come back over the bus, so events
        // must run before the notice appears.
        ASSERT_TRUE(noticesWaitFor([&] { return fallback->shown().size() == 1; }));
        // The reference is good only until the click below closes the notice; nothing uses it
        // after the release event.
        TerminalNotice& shown = *fallback->shown().front();
        EXPECT_TRUE(shown.isVisible());
        QStringList texts;
        for (const QLabel* label : shown.findChildren<QLabel*>()) {
            texts << label->text();
        }
        // The whole list is compared, so a label added to the notice, for instance one for the
        // action title, would fail here as well.
        EXPECT_EQ(texts, (QStringList{"Market order rejected", "EUR/USD", *notice.informativeText}));
        // Every line whole inside the notice, the longest wrapped too.
        for (const QLabel* label : shown.findChildren<QLabel*>()) {
            EXPECT_TRUE(shown.contentsRect().contains(label->geometry())) << label->text().toStdString();
            // A label can lie inside the notice and still cut off its wrapped text. It must be at
            // least as high as its text needs at its present width.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
        EXPECT_TRUE(ids.empty());
        const QPointF centre = QRectF(shown.rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, shown.mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown, &press);
        // On the release the left button is the cause of the event but is no longer held, hence
        // LeftButton followed by NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, shown.mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown, &release);
        // Checked before the loop turns again, so the handler must have run inside the release
        // event.
        EXPECT_EQ(ids, std::vector<std::string>{"42"});
        ASSERT_TRUE(noticesWaitFor([&] { return fallback->shown().empty(); }));
        // Closing the notice must not activate it a second time.
        EXPECT_EQ(ids, std::vector<std::string>{"42"});
    }
    {
        SCOPED_TRACE("a server that takes it");
        TakingNotificationServer server;
        const QString path = QStringLiteral("/org/freedesktop/Notifications");
        // The object is registered before the name, so a call sent to the name finds something to
        // answer it.
        ASSERT_TRUE(bus.registerVirtualObject(path, &server));
        ASSERT_TRUE(bus.registerService(service));
        auto fallback = std::make_shared<TerminalNotices>();
        DesktopNotifications desktop;
        desktop.setFallback(fallback);
        desktop.schedule(notice);
        const bool taken = noticesWaitFor([&] { return desktop.pending() == 1; });
        // Withdrawn before the assertion on taken, because a failed ASSERT leaves the test at once
        // and the name would stay on the bus for later tests.
        bus.unregisterService(service);
        bus.unregisterObject(path);
        ASSERT_TRUE(taken);
        EXPECT_EQ(server.notified, 1);
        EXPECT_TRUE(fallback->shown().empty());
    }
}

// The fallback keeps the newest four notices and takes nothing from the
// window the trader works in. The offscreen platform activates every
// window it shows, so what is checked is what each notice asks of the
// window manager: shown without activating, never to take the focus.
TEST(SystemNotificationsTest, TheFallbackKeepsTheNewestFourAndTakesNoFocus) {
    test::testApplication();
    TerminalNotices notices;
    for (int i = 1; i <= 6; ++i) {
        SystemNotice notice;
        notice.title = QStringLiteral("Fill %1").arg(i);
        notices.schedule(notice);
        QCoreApplication::processEvents();
        // The count grows 1, 2, 3, 4 and then stays at 4 for the fifth and sixth notice.
        ASSERT_EQ(notices.shown().size(), static_cast<std::size_t>(std::min(i, 4))) << "after notice " << i;
    }
    QStringList titles;
    for (TerminalNotice* shown : notices.shown()) {
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));
        // A widget has no window handle until its native window exists, so this is asserted before
        // the flags are read through it.
        ASSERT_NE(shown->windowHandle(), nullptr);
        EXPECT_TRUE(shown->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Fill"))) {
                titles << label->text();
            }
        }
    }
    // Fill 1 gave way to Fill 5 and Fill 2 to Fill 6; shown() lists the rest in the order they
    // were scheduled.
    EXPECT_EQ(titles, (QStringList{"Fill 3", "Fill 4", "Fill 5", "Fill 6"}))
        << "the newest four, oldest first";
}

} // namespace
} // namespace quantelo
