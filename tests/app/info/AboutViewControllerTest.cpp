#include "info/AboutViewController.h"

#include "controls/buttons/HyperlinkButton.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(AboutViewControllerTest, ShowsVersionBuildAndDateAndUnknownForADateThatDoesNotParse) {
    test::testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    ColorManager::applyTheme(ColorTheme::dark);
    const AboutInfo built = AboutInfo::compiled();
    ASSERT_TRUE(built.parsedBuildDate()) << built.buildDate.toStdString();
    EXPECT_FALSE(built.version.isEmpty());

    struct Case {
        const char* name;
        const char* date;
        QString expected;
    };
    const Case cases[] = {
        {"parses", "Mar 7 2026", QLocale().toString(QDate(2026, 3, 7), QLocale::ShortFormat)},
        {"does not parse", "7 March", QStringLiteral("Unknown")},
        {"empty", "", QStringLiteral("Unknown")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AboutViewController about({QStringLiteral("2.4"), QStringLiteral("118"), QString::fromLatin1(c.date),
                                   QUrl(QStringLiteral("https://quantelo.example/privacy")), QString()});
        EXPECT_EQ(about.versionTextField()->text(), QStringLiteral("Version 2.4"));
        EXPECT_EQ(about.buildTextField()->text(), QStringLiteral("Build 118"));
        EXPECT_EQ(about.dateOfBuildTextField()->text(), QStringLiteral("Built on ") + c.expected);
        EXPECT_FALSE(about.legButton()->isHidden());
    }
    // A privacy setting that is no web address leaves the link out.
    AboutViewController noLink({QStringLiteral("2.4"), QStringLiteral("118"), QStringLiteral("Mar 7 2026"),
                                QUrl(QStringLiteral("javascript:alert(1)")), QString()});
    EXPECT_TRUE(noLink.legButton()->isHidden());

    AboutViewController shown(AboutInfo{QStringLiteral("2.4"), QStringLiteral("118"), built.buildDate,
                                        QUrl(QStringLiteral("https://quantelo.example/privacy")), QString()});
    shown.resize(360, 220);
    shown.show();
    shown.grab().save(QString::fromStdString((test::artefactFolder("info") / "about-dark.png").string()));
}

// A build late in the evening in UTC is the next day in Tokyo: the date
// shown is the day in the zone the application shows its times in.
TEST(AboutViewControllerTest, TheBuildDateIsTheDayInTheUsersZone) {
    test::testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    struct Case {
        const char* zone;
        QDate expected;
    };
    for (const Case& c : {Case{"Asia/Tokyo", QDate(2026, 3, 2)}, Case{"America/New_York", QDate(2026, 3, 1)},
                          Case{"UTC", QDate(2026, 3, 1)}}) {
        SCOPED_TRACE(c.zone);
        ASSERT_TRUE(FormatType::setGlobalTimeZone(c.zone));
        const AboutInfo info{QStringLiteral("2.4"), QStringLiteral("118"), QStringLiteral("Mar 1 2026"),
                             QUrl(), QStringLiteral("2026-03-01T23:30:00Z")};
        EXPECT_EQ(info.parsedBuildDate(), c.expected);
        AboutViewController about(info);
        EXPECT_EQ(about.dateOfBuildTextField()->text(),
                  QStringLiteral("Built on ") + QLocale().toString(c.expected, QLocale::ShortFormat));
    }
}

} // namespace
} // namespace quantelo
