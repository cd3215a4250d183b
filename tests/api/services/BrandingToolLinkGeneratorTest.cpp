// The signed links of the analytics tools: the items each link carries and in
// which order, the digest and its source, the enciphered token and its key
// rules, and that a secret never travels over a plain address.

#include "services/BrandingToolLinkGenerator.h"

#include "services/LinkTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using Generator = BrandingToolLinkGenerator;
using Items = std::vector<std::pair<std::string, std::string>>;

const Generator::Clock::time_point kLinkNow{std::chrono::milliseconds(1'700'000'000'750)};
constexpr const char* kLinkExpiry = "1700086400";

// The query items of a link, in order, as sent (not decoded).
Items linkQueryItems(const std::string& link) {
    Items items;
    const auto mark = link.find('?');
    if (mark == std::string::npos) {
        return items;
    }
    std::string query = link.substr(mark + 1);
    if (const auto hash = query.find('#'); hash != std::string::npos) {
        query.resize(hash);
    }
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string item = query.substr(start, end - start);
        const auto eq = item.find('=');
        items.emplace_back(item.substr(0, eq), eq == std::string::npos ? "" : item.substr(eq + 1));
        start = end + 1;
    }
    return items;
}

std::vector<std::string> linkItemNames(const Items& items) {
    std::vector<std::string> names;
    for (const auto& item : items) {
        names.push_back(item.first);
    }
    return names;
}

Generator::AutochartistFields autochartistLinkTool(std::string accountType) {
    return {"B7", "s3cr3t", std::move(accountType), "sso", "login"};
}

TEST(BrandingToolLinkGeneratorTest, TheDigestIsMd5AndTheCipherIsBlowfish) {
    EXPECT_EQ(Generator::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The classic all-zero Blowfish vector; PKCS#7 adds a whole block.
    const auto enciphered = Generator::blowfishEncrypted(std::string(8, '\0'), std::string(8, '\0'));
    ASSERT_TRUE(enciphered);
    ASSERT_EQ(enciphered->size(), 16u);
    EXPECT_EQ(Generator::base64Encoded(enciphered->substr(0, 8)),
              Generator::base64Encoded("\x4e\xf9\x97\x45\x61\x98\xdd\x78"));
    EXPECT_EQ(Generator::base64Encoded("abcd"), "YWJjZA==");
    EXPECT_EQ(Generator::base64Decoded("YW Jj\nZA=="), "abcd");
    EXPECT_EQ(Generator::base64Decoded("Y"), "");
}

TEST(BrandingToolLinkGeneratorTest, AutochartistLinksCarryExpiryAndDigestForLiveAccountsOnly) {
    struct Case {
        const char* accountType;
        bool live;
    };
    const Case cases[] = {{"Live", true}, {"live", true}, {"Demo", false}, {"", false}, {"LIVE ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accountType);
        const auto tool = autochartistLinkTool(c.accountType);
        const std::string source =
            c.live ? std::string("17|0|") + kLinkExpiry + "s3cr3t" : std::string("17|1s3cr3t");
        const std::string digest = Generator::md5Hex(source);

        const auto frame = Generator::autochartistIFrameLink(
            "https://ac.example/frame?keep=1&b=2", tool, "17", "en_GB", "https://ac.example/q.css", kLinkNow);
        ASSERT_TRUE(frame);
        const Items frameItems = linkQueryItems(*frame);
        std::vector<std::string> frameNames{"keep", "b", "broker_id", "account_type", "user", "trade_now"};
        if (c.live) {
            frameNames.push_back("expire");
        }
        for (const char* name : {"locale", "css", "layout", "token"}) {
            frameNames.push_back(name);
        }
        EXPECT_EQ(linkItemNames(frameItems), frameNames);
        EXPECT_EQ(frameItems.front(), (std::pair<std::string, std::string>("keep", "1")));
        EXPECT_EQ(frameItems.back().second, digest);
        // The configured type is sent as it stands (the blank percent-encoded).
        EXPECT_EQ(frameItems[3].second, std::string(c.accountType) == "LIVE " ? "LIVE%20" : c.accountType);
        if (c.live) {
            EXPECT_EQ(frameItems[6].second, kLinkExpiry);
        }

        const auto sso =
            Generator::autochartistToolLink("https://ac.example/app?keep=1", tool, "17", "fr_FR", kLinkNow);
        ASSERT_TRUE(sso);
        const Items ssoItems = linkQueryItems(*sso);
        std::vector<std::string> ssoNames{"keep", "username", "account_type"};
        if (c.live) {
            ssoNames.push_back("expire");
        }
        ssoNames.push_back("locale");
        ssoNames.push_back("logintoken");
        EXPECT_EQ(linkItemNames(ssoItems), ssoNames);
        EXPECT_EQ(ssoItems.back().second, digest);
        EXPECT_EQ(sso->find("B7"), std::string::npos) << "the broker id takes no part";
        EXPECT_EQ(sso->find("s3cr3t"), std::string::npos);
    }
}

TEST(BrandingToolLinkGeneratorTest, TheSignOnLinkMovesTheHostAndPath) {
    const auto tool = autochartistLinkTool("Demo");
    struct Case {
        const char* address;
        const char* start;
    };
    const Case cases[] = {
        {"https://ac.example", "https://sso.ac.example/login?"},
        {"https://ac.example/", "https://sso.ac.example/login?"},
        {"https://ac.example/app/", "https://sso.ac.example/app/login?"},
        {"https://ac.example/app", "https://sso.ac.example/app/login?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto link = Generator::autochartistToolLink(c.address, tool, "17", "en_GB", kLinkNow);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->rfind(c.start, 0), 0u) << *link;
    }
}

TEST(BrandingToolLinkGeneratorTest, TradingCentralKeysFrom5To56BytesGiveALink) {
    struct Case {
        std::string key;
        bool link;
    };
    const Case cases[] = {
        {Generator::base64Encoded(std::string(4, 'k')), false},
        {Generator::base64Encoded(std::string(5, 'k')), true},
        {Generator::base64Encoded(std::string(56, 'k')), true},
        {Generator::base64Encoded(std::string(57, 'k')), false},
        {"", false},
        {"!!!!", false},
        // Blanks and line breaks inside the key are skipped.
        {"AAEC AwQF\nBgcI CQoL DA0O Dw==", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto link = Generator::tradingCentralToolLink("https://tc.example/page", "P1", "17", "en-US",
                                                            c.key, kLinkNow);
        EXPECT_EQ(link.has_value(), c.link);
    }
    const std::string spaced = "AAEC AwQF\nBgcI CQoL DA0O Dw==";
    const std::string plain = "AAECAwQFBgcICQoLDA0ODw==";
    EXPECT_EQ(
        Generator::tradingCentralToolLink("https://tc.example/page", "P1", "17", "en-US", spaced, kLinkNow),
        Generator::tradingCentralToolLink("https://tc.example/page", "P1", "17", "en-US", plain, kLinkNow));
}

TEST(BrandingToolLinkGeneratorTest, TheTradingCentralTokenIsTheEncipheredTextWithPlusSentEncoded) {
    const std::string key = "AAECAwQFBgcICQoLDA0ODw==";
    const std::string keyBytes = Generator::base64Decoded(key);
    // Keeps the address's own items and adds only "token".
    const auto link =
        Generator::tradingCentralToolLink("https://tc.example/page?a=1", "P1", "17", "es-ES", key, kLinkNow);
    ASSERT_TRUE(link);
    const Items items = linkQueryItems(*link);
    ASSERT_EQ(linkItemNames(items), (std::vector<std::string>{"a", "token"}));
    const auto expected = Generator::blowfishEncrypted("P1,17,es-ES,1700000000", keyBytes);
    ASSERT_TRUE(expected);
    std::string sent = Generator::base64Encoded(*expected);
    for (std::size_t at = sent.find('+'); at != std::string::npos; at = sent.find('+', at)) {
        sent.replace(at, 1, "%2B");
    }
    EXPECT_EQ(items[1].second, sent);
    EXPECT_EQ(link->find('+'), std::string::npos);

    // Eight plain bytes encipher to sixteen. Some partner gives a "+" in the token.
    EXPECT_EQ(Generator::blowfishEncrypted("12345678", keyBytes)->size(), 16u);
    bool sawPlus = false;
    for (int partner = 0; partner < 64 && !sawPlus; ++partner) {
        const std::string name = "P" + std::to_string(partner);
        const auto token =
            Generator::base64Encoded(*Generator::blowfishEncrypted(name + ",17,en-US,1700000000", keyBytes));
        if (token.find('+') == std::string::npos) {
            continue;
        }
        sawPlus = true;
        const auto signedLink =
            Generator::tradingCentralToolLink("https://tc.example/", name, "17", "en-US", key, kLinkNow);
        ASSERT_TRUE(signedLink);
        EXPECT_NE(signedLink->find("%2B"), std::string::npos);
        EXPECT_EQ(signedLink->find('+'), std::string::npos);
    }
    EXPECT_TRUE(sawPlus);
}

TEST(BrandingToolLinkGeneratorTest, SignedLinksAreBuiltOnlyForHttpsAddresses) {
    const auto tool = autochartistLinkTool("Live");
    const std::string key = "AAECAwQFBgcICQoLDA0ODw==";
    for (const char* address : {"http://plain.example/page", "ftp://plain.example/", "not an address", ""}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(Generator::autochartistIFrameLink(address, tool, "17", "en_GB", "", kLinkNow));
        EXPECT_FALSE(Generator::autochartistToolLink(address, tool, "17", "en_GB", kLinkNow));
        EXPECT_FALSE(Generator::tradingCentralToolLink(address, "P1", "17", "en-US", key, kLinkNow));
    }
}

TEST(BrandingToolLinkGeneratorTest, ToolsBuildTheirLinksOnlyWithTheMainAccountsUser) {
    TradingCentralTool central;
    central.urlStr = "https://tc.example/page";
    central.tcrpPartnerID = "P1";
    central.tcrpEncryptionKey = "AAECAwQFBgcICQoLDA0ODw==";
    LinkContext context;
    context.now = kLinkNow;
    EXPECT_FALSE(central.currentURL(context));
    context.userID = 17;
    context.language = AppLocale::Spanish;
    const auto link = central.currentURL(context);
    ASSERT_TRUE(link);
    EXPECT_EQ(link, Generator::tradingCentralToolLink(central.urlStr, "P1", "17", "es-ES",
                                                      central.tcrpEncryptionKey, kLinkNow));

    auto held = std::make_shared<AutochartistTool>();
    held->urlStr = "https://ac.example/";
    held->ssoDNS = "sso";
    held->ssoEndPoint = "login";
    held->accountType = "Live";
    held->secretKey = "s3cr3t";
    AutochartistTool other;
    other.urlStr = "https://elsewhere.example/";
    EXPECT_FALSE(other.currentURL(context)) << "no held tool";
    context.autochartistTool = held;
    context.language = AppLocale::PortugueseBrasil;
    const auto sso = other.currentURL(context);
    ASSERT_TRUE(sso);
    EXPECT_EQ(sso->rfind("https://sso.ac.example/login?username=17&account_type=Live&expire=", 0), 0u)
        << *sso;
    EXPECT_NE(sso->find("locale=pt_PT"), std::string::npos);

    AutochartistIFrameTool frame;
    frame.urlStr = "https://ac.example/frame";
    frame.accountType = "Demo";
    context.autochartistCss = "https://ac.example/q.css";
    context.language = AppLocale::ChineseTraditional;
    const auto frameLink = frame.currentURL(context);
    ASSERT_TRUE(frameLink);
    EXPECT_NE(frameLink->find("locale=zh_CN&css=https://ac.example/q.css&layout=vertical"), std::string::npos)
        << *frameLink;
}

} // namespace
} // namespace quantelo
