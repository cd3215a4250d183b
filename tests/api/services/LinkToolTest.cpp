// Outside tools: what a message and its parameter block change, captions by
// language, and the addresses of plain and token-carrying links.

#include "services/LinkTool.h"

#include "messages/NewsMessages.h"
#include "services/BrandingToolLinkGenerator.h"
#include "services/BrandingToolParams.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

ExternalLinkMessage linkMessage(std::int64_t id, BrandingToolExtResource kind,
                                std::optional<std::string> url) {
    ExternalLinkMessage message;
    message.linkID = id;
    message.name = "Tool " + std::to_string(id);
    message.externalLinkURL = std::move(url);
    message.externalResource = kind;
    return message;
}

LinkContext signedInContext() {
    LinkContext context;
    context.accessToken = "secret-token";
    context.language = AppLocale::English;
    return context;
}

const LinkContext kContext = signedInContext();

TEST(LinkToolTest, AMessageFillsTheToolAndAnAbsentAddressKeepsTheOldOne) {
    auto tool = LinkTool::make(BrandingToolExtResource::none);
    ExternalLinkMessage message = linkMessage(4, BrandingToolExtResource::none, "https://tools.example/a");
    message.externalLinkClientUseInternalBrowser = true;
    const auto params = BrandingToolParams::decode(R"({"clientTab": "Tools"})");
    tool->update(&*params, message, kContext);
    EXPECT_EQ(tool->id, 4);
    EXPECT_EQ(tool->name, "Tool 4");
    EXPECT_TRUE(tool->clientUseInternalBrowser);
    EXPECT_EQ(tool->clientTab, ClientTab::tools);
    EXPECT_EQ(tool->url, "https://tools.example/a");

    // No address and no parameters: the address and tab stay.
    ExternalLinkMessage rename;
    rename.linkID = 4;
    rename.name = "Renamed";
    tool->update(nullptr, rename, kContext);
    EXPECT_EQ(tool->name, "Renamed");
    EXPECT_EQ(tool->urlStr, "https://tools.example/a");
    EXPECT_EQ(tool->clientTab, ClientTab::tools);

    // An address that does not parse keeps the last one built.
    tool->update(nullptr, linkMessage(4, BrandingToolExtResource::none, "not an address"), kContext);
    EXPECT_EQ(tool->urlStr, "not an address");
    EXPECT_EQ(tool->url, "https://tools.example/a");
    EXPECT_EQ(tool->currentURL(kContext), "https://tools.example/a");
}

TEST(LinkToolTest, CaptionsComeFromTheLanguagesAlias) {
    auto tool = LinkTool::make(BrandingToolExtResource::none);
    const auto params = BrandingToolParams::decode(R"({"clientTab": "Research", "aliases": [
        {"lang": "de", "toolName": "Analyse", "tabName": "Forschung"},
        {"lang": "zh", "toolName": "分析", "tabName": "研究"}]})");
    tool->update(&*params, linkMessage(1, BrandingToolExtResource::none, "https://a.example"), kContext);
    EXPECT_EQ(tool->localizedName(AppLocale::German), "Analyse");
    EXPECT_EQ(tool->localizedTabName(AppLocale::German), "Forschung");
    EXPECT_EQ(tool->localizedName(AppLocale::French), "Tool 1");
    EXPECT_EQ(tool->localizedTabName(AppLocale::French), "Research");
    EXPECT_EQ(tool->localizedName(AppLocale::ChineseSimple), "分析");
    EXPECT_EQ(tool->localizedName(AppLocale::ChineseTraditional), "分析");
}

TEST(LinkToolTest, TokenLinksCarryTokenOnlyOverHttpsAfterTheAddressesOwnItems) {
    struct Case {
        const char* address;
        AppLocale language;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"https://tools.example/page?x=1", AppLocale::French,
         "https://tools.example/page?x=1&token=secret-token&theme=night&language=fr-FR&platform=Quantelo"},
        {"https://tools.example", AppLocale::Spanish,
         "https://tools.example/?token=secret-token&theme=night&language=es-ES&platform=Quantelo"},
        {"http://tools.example/p", AppLocale::German,
         "http://tools.example/p?token=&theme=night&language=en-GB&platform=Quantelo"},
        {"javascript:alert(1)", AppLocale::English, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto tool = LinkTool::make(BrandingToolExtResource::linkTokenLang);
        LinkContext context;
        context.accessToken = "secret-token";
        context.language = c.language;
        tool->update(nullptr, linkMessage(2, BrandingToolExtResource::linkTokenLang, c.address), context);
        EXPECT_EQ(tool->url, c.url);
    }
    // Without a logon the token item is there, empty.
    EXPECT_EQ(BrandingToolLinkGenerator::linkTokenLangLink("https://t.example/", "", "en-GB"),
              "https://t.example/?token=&theme=night&language=en-GB&platform=Quantelo");
}

TEST(LinkToolTest, QueryItemsAreEncodedButKeepPlus) {
    EXPECT_EQ(BrandingToolLinkGenerator::appendingQueryItems("https://t.example/p?a=b",
                                                             {{"k", "a+b c&d=e#f"}, {"n m", "ü"}}),
              "https://t.example/p?a=b&k=a+b%20c%26d%3de%23f&n%20m=%c3%bc");
    EXPECT_FALSE(BrandingToolLinkGenerator::parsedURL("http://h/p q"));
    EXPECT_EQ(BrandingToolLinkGenerator::parsedURL("file:///etc/hosts"), "file:///etc/hosts");
}

TEST(LinkToolTest, KindsAddTheirOwnFields) {
    // Trading Central: the page address of the parameters wins over the message's.
    auto central = LinkTool::make(BrandingToolExtResource::tradingCentral);
    const auto params = BrandingToolParams::decode(
        R"({"tcrpUrl": "https://tc.example/page", "partnerID": "p", "tcrpEncryptionKey": "k"})");
    ExternalLinkMessage message =
        linkMessage(3, BrandingToolExtResource::tradingCentral, "https://other.example");
    message.externalLinkClientUseInternalBrowser = false;
    central->update(&*params, message, kContext);
    const auto& tc = dynamic_cast<const TradingCentralTool&>(*central);
    EXPECT_EQ(tc.urlStr, "https://tc.example/page");
    EXPECT_EQ(tc.tradingCentralPartner, "p");
    EXPECT_FALSE(tc.clientUserInternalBrowser);

    // A web container: an absent page clears the stored one.
    auto container = LinkTool::make(BrandingToolExtResource::webContainer);
    ExternalLinkMessage pages = linkMessage(5, BrandingToolExtResource::webContainer, std::nullopt);
    pages.externalLinkWebconDark = "https://dark.example";
    pages.externalLinkWebconLight = "https://light.example";
    container->update(nullptr, pages, kContext);
    pages.externalLinkWebconLight.reset();
    container->update(nullptr, pages, kContext);
    const auto& web = dynamic_cast<const WebConLinkTool&>(*container);
    EXPECT_EQ(web.externalLinkWebconDark, "https://dark.example");
    EXPECT_FALSE(web.externalLinkWebconLight);
    EXPECT_FALSE(web.url);

    // A video: available until its parameters' moment, else just before 1970.
    auto video = LinkTool::make(BrandingToolExtResource::youtube);
    const auto until = BrandingToolParams::decode(R"({"availableUntil": 500})");
    video->update(&*until, linkMessage(6, BrandingToolExtResource::youtube, "https://v.example/w"), kContext);
    EXPECT_EQ(dynamic_cast<const YoutubeLinkTool&>(*video).availUntilDate, 500);
    auto open = LinkTool::make(BrandingToolExtResource::youtube);
    open->update(nullptr, linkMessage(7, BrandingToolExtResource::youtube, "https://v.example/w"), kContext);
    EXPECT_EQ(dynamic_cast<const YoutubeLinkTool&>(*open).availUntilDate, -1);
    EXPECT_EQ(open->url, "https://v.example/w");
}

} // namespace
} // namespace quantelo
