#include "info/branding/BrandingToolAddress.h"
#include "info/branding/BrandingToolView.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/TestApplication.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(BrandingToolAddressTest, OnlyWebAddressesOpenAndTheTokenGoesOnlyToItsOwnHostOverHttps) {
    const BrandingToolToken token{QStringLiteral("secret-token"), QStringLiteral("en-GB"),
                                  QStringLiteral("tools.broker.example")};
    struct Case {
        const char* name;
        const char* address;
        bool carriesToken;
        bool opens;
        bool tokenAdded;
    };
    const Case cases[] = {
        {"https", "https://charts.broker.example/page", false, true, false},
        {"http", "http://charts.broker.example/page", false, true, false},
        {"token tool to its own host", "https://tools.broker.example/sso?x=1", true, true, true},
        {"token tool after a host change", "https://elsewhere.example/sso", true, true, false},
        {"token tool over http", "http://tools.broker.example/sso", true, true, false},
        {"javascript", "javascript:alert(document.cookie)", true, false, false},
        {"file", "file:///etc/passwd", false, false, false},
        {"single-name host", "https://intranet/page", false, false, false},
        {"ftp", "ftp://files.broker.example/a", false, false, false},
        {"empty", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl address(QString::fromLatin1(c.address));
        const auto opens = brandingToolAddress(address, c.carriesToken ? std::optional(token) : std::nullopt);
        ASSERT_EQ(opens.has_value(), c.opens);
        if (!opens) {
            continue;
        }
        const QUrlQuery query(*opens);
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("token")), c.tokenAdded);
        if (c.tokenAdded) {
            EXPECT_EQ(query.queryItemValue(QStringLiteral("token")), token.accessToken);
            EXPECT_EQ(query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
            EXPECT_EQ(query.queryItemValue(QStringLiteral("language")), QStringLiteral("en-GB"));
        } else {
            EXPECT_EQ(*opens, address);
        }
    }
}

TEST(BrandingToolViewTest, OpensWebAddressesInTheBrowserAndShowsOthersAsText) {
    test::testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    std::vector<QUrl> opened;
    BrandingToolView view(nullptr, [&](const QUrl& address) {
        opened.push_back(address);
        return true;
    });
    const QUrl withToken(QStringLiteral("https://tools.broker.example/sso?token=abc"));
    view.showAddress(withToken);
    EXPECT_EQ(view.addressLabel()->text(), QStringLiteral("https://tools.broker.example/sso"));
    view.openButton()->click();
    EXPECT_EQ(opened, std::vector<QUrl>{withToken});

    view.showText(QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(view.addressLabel()->text(), QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(view.addressLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(view.openButton()->isEnabled());
    view.openButton()->click();
    EXPECT_EQ(opened.size(), 1U);
}

} // namespace
} // namespace quantelo
