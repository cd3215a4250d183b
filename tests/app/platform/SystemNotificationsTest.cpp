#include "platform/SystemNotifications.h"
#include "support/TestApplication.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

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
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[3].toString(), "Order filled");
    EXPECT_EQ(arguments[4].toString(), "EUR/USD\n&lt;a href=&quot;x&quot;&gt;Buy&lt;/a&gt; 1 &amp; more");
    EXPECT_EQ(arguments[5].toStringList(), (QStringList{"default", "View"}));
    EXPECT_TRUE(arguments[6].toMap().value(QStringLiteral("suppress-sound")).toBool());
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
    centre.activate(1);
    EXPECT_EQ(ids, std::vector<std::string>{"42"});
}

} // namespace
} // namespace quantelo
