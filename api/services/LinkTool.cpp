#include "services/LinkTool.h"

#include "messages/NewsMessages.h"
#include "services/BrandingToolLinkGenerator.h"
#include "services/BrandingToolParams.h"
#include "services/YoutubeEntry.h"

#include <chrono>

namespace quantelo {

namespace {

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string_view clientTabRawValue(ClientTab tab) {
    switch (tab) {
    case ClientTab::more: return "More";
    case ClientTab::account: return "Account";
    case ClientTab::tools: return "Tools";
    case ClientTab::help: return "Help";
    case ClientTab::customTab: return "Custom";
    }
    return "More";
}

std::optional<ClientTab> clientTabFromRawValue(std::string_view raw) {
    for (const ClientTab tab :
         {ClientTab::more, ClientTab::account, ClientTab::tools, ClientTab::help, ClientTab::customTab}) {
        if (clientTabRawValue(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

std::shared_ptr<LinkTool> LinkTool::make(BrandingToolExtResource kind) {
    switch (kind) {
    case BrandingToolExtResource::none: return std::make_shared<LinkNoneTool>();
    case BrandingToolExtResource::linkTokenLang: return std::make_shared<LinkTokenLangTool>();
    case BrandingToolExtResource::tradingCentral: return std::make_shared<TradingCentralTool>();
    case BrandingToolExtResource::autochartist: return std::make_shared<AutochartistTool>();
    case BrandingToolExtResource::autochartistIFrame: return std::make_shared<AutochartistIFrameTool>();
    case BrandingToolExtResource::youtube: return std::make_shared<YoutubeLinkTool>();
    case BrandingToolExtResource::webContainer: return std::make_shared<WebConLinkTool>();
    }
    return nullptr;
}

void LinkTool::update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                      const LinkContext& context) {
    if (message.linkID) {
        id = *message.linkID;
    }
    if (message.name) {
        name = *message.name;
    }
    if (message.externalLinkURL) {
        urlStr = *message.externalLinkURL;
    }
    // The address is built anew whether the text changed or not.
    generateURL(context);
    if (message.externalLinkClientUseInternalBrowser) {
        clientUseInternalBrowser = *message.externalLinkClientUseInternalBrowser;
    }
    if (message.externalResource) {
        brandingToolExtResource = *message.externalResource;
    }
    if (params) {
        clientTab = params->clientTab;
        clientTabName = params->clientTabName;
        aliases = params->aliases;
    }
}

std::string LinkTool::localizedName(AppLocale language) const {
    const auto found = aliases.find(std::string(language.code()));
    return found != aliases.end() ? found->second.toolName : name;
}

std::string LinkTool::localizedTabName(AppLocale language) const {
    const auto found = aliases.find(std::string(language.code()));
    return found != aliases.end() ? found->second.tabName : clientTabName;
}

std::optional<std::string> LinkTool::currentURL(const LinkContext& context) const {
    if (auto built = buildURL(context)) {
        return built;
    }
    return url;
}

std::optional<std::string> LinkTool::buildURL(const LinkContext&) const { return std::nullopt; }

void LinkTool::generateURL(const LinkContext& context) {
    if (auto built = buildURL(context)) {
        url = std::move(built);
    }
}

std::optional<std::string> LinkNoneTool::buildURL(const LinkContext&) const {
    return BrandingToolLinkGenerator::parsedURL(urlStr);
}

std::optional<std::string> LinkTokenLangTool::buildURL(const LinkContext& context) const {
    return BrandingToolLinkGenerator::linkTokenLangLink(urlStr, context.accessToken,
                                                        context.language.linkLanguage());
}

void AutochartistIFrameTool::update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                                    const LinkContext& context) {
    if (params) {
        brokerID = params->brokerId;
        secretKey = params->secretKey;
        accountType = params->accountType;
    }
    LinkTool::update(params, message, context);
}

void AutochartistTool::update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                              const LinkContext& context) {
    LinkTool::update(params, message, context);
    if (params) {
        ssoDNS = params->ssoDNS;
        ssoEndPoint = params->ssoEndPoint;
        brokerID = params->brokerId;
        secretKey = params->secretKey;
        accountType = params->accountType;
    }
}

void TradingCentralTool::update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                                const LinkContext& context) {
    LinkTool::update(params, message, context);
    if (params) {
        tradingCentralTAAddress = params->technicalAnalysis;
        tradingCentralAlertAddress = params->alerts;
        tradingCentralCandlestickAddress = params->candlestick;
        tradingCentralPartner = params->partnerID;
        tradingCentralToken = params->token;
        tcrpPartnerID = params->tcrpPartnerID;
        tcrpEncryptionKey = params->tcrpEncryptionKey;
    }
    if (message.externalLinkClientUseInternalBrowser) {
        clientUserInternalBrowser = *message.externalLinkClientUseInternalBrowser;
    }
    // The page address of the parameter block wins over the message's.
    if (params) {
        urlStr = params->tcrpUrl;
    }
    generateURL(context);
}

void WebConLinkTool::update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                            const LinkContext& context) {
    LinkTool::update(params, message, context);
    // An absent page clears the stored one.
    externalLinkWebconDark = message.externalLinkWebconDark;
    externalLinkWebconLight = message.externalLinkWebconLight;
}

namespace {

BrandingToolLinkGenerator::AutochartistFields
autochartistFields(const std::string& brokerID, const std::string& secretKey, const std::string& accountType,
                   const std::string& ssoDNS = {}, const std::string& ssoEndPoint = {}) {
    return {brokerID, secretKey, accountType, ssoDNS, ssoEndPoint};
}

} // namespace

std::optional<std::string> AutochartistIFrameTool::buildURL(const LinkContext& context) const {
    if (!context.userID) {
        return std::nullopt;
    }
    return BrandingToolLinkGenerator::autochartistIFrameLink(
        urlStr, autochartistFields(brokerID, secretKey, accountType), std::to_string(*context.userID),
        context.language.autochartistLocale(), context.autochartistCss, context.currentTime());
}

std::optional<std::string> AutochartistTool::buildURL(const LinkContext& context) const {
    // Built from the tool the link store holds, which need not be this one.
    const auto& held = context.autochartistTool;
    if (!held || !context.userID) {
        return std::nullopt;
    }
    return BrandingToolLinkGenerator::autochartistToolLink(
        held->urlStr,
        autochartistFields(held->brokerID, held->secretKey, held->accountType, held->ssoDNS,
                           held->ssoEndPoint),
        std::to_string(*context.userID), context.language.autochartistLocale(), context.currentTime());
}

std::optional<std::string> TradingCentralTool::buildURL(const LinkContext& context) const {
    if (!context.userID) {
        return std::nullopt;
    }
    return BrandingToolLinkGenerator::tradingCentralToolLink(
        urlStr, tcrpPartnerID, std::to_string(*context.userID), context.language.tradingCentralLanguage(),
        tcrpEncryptionKey, context.currentTime());
}

YoutubeLinkTool::YoutubeLinkTool()
    : availUntilDate(nowMilliseconds()), entry(std::make_shared<YoutubeEntry>()) {}

void YoutubeLinkTool::update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                             const LinkContext& context) {
    LinkTool::update(params, message, context);
    if (params && params->availableUntil) {
        availUntil = *params->availableUntil;
    }
    availUntilDate = availUntil;
    if (params && params->liveStream) {
        liveStream = *params->liveStream;
    }
}

std::optional<std::string> YoutubeLinkTool::buildURL(const LinkContext&) const {
    return BrandingToolLinkGenerator::parsedURL(urlStr);
}

} // namespace quantelo
