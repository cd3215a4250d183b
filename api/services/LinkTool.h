#pragma once

// The broker's outside tools: plain links, links carrying the user's access
// token and language, the analytics services' pages, web containers and video
// links. The server announces each one; the external link box keeps one
// record per link id and publishes a new record whenever a message changes it.

#include "foundation/locale/AppLocale.h"
#include "protocol/ExternalLinkEnums.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class AutochartistTool;
class BrandingToolParams;
class ExternalLinkMessage;
class YoutubeEntry;

// Where the application lists a tool; the raw value is the "clientTab" text.
enum class ClientTab { more, account, tools, help, customTab };

// "More", "Account", "Tools", "Help", "Custom".
std::string_view clientTabRawValue(ClientTab tab);
// The case of an exact (case-sensitive) raw value; none for any other text.
std::optional<ClientTab> clientTabFromRawValue(std::string_view raw);

// A tool's caption and tab name in one language (a two-letter code).
struct BrandingAlias {
    std::string language;
    std::string toolName;
    std::string tabName;

    bool operator==(const BrandingAlias&) const = default;
};

// What building a tool's address reads at that moment: the current logon's
// access token (empty without one), the application's language, the main
// account's user id, the Autochartist tool the link store holds, the
// stylesheet address the Autochartist iframe is asked to use and the time
// (none: the clock's).
struct LinkContext {
    std::string accessToken;
    AppLocale language = AppLocale::English;
    std::optional<std::int64_t> userID;
    std::shared_ptr<const AutochartistTool> autochartistTool;
    std::string autochartistCss;
    std::optional<std::chrono::system_clock::time_point> now;

    std::chrono::system_clock::time_point currentTime() const {
        return now ? *now : std::chrono::system_clock::now();
    }
};

// One outside tool. Records are copied, changed and published whole; a
// published record is never changed.
class LinkTool {
public:
    virtual ~LinkTool() = default;

    // A new tool of the kind's class with its defaults.
    static std::shared_ptr<LinkTool> make(BrandingToolExtResource kind);
    // A copy of the same class, to change and publish in place of this one.
    virtual std::shared_ptr<LinkTool> clone() const = 0;

    // Copies what the message and the parameter block carry into the tool and
    // builds its address anew (absent message fields keep the tool's values).
    virtual void update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                        const LinkContext& context);
    // The caption and tab caption in the language: its alias when there is
    // one, else the server's name and the tab's name.
    std::string localizedName(AppLocale language) const;
    std::string localizedTabName(AppLocale language) const;
    // The address built now (with the current token and language); the last
    // address the tool could build when none can be built now.
    std::optional<std::string> currentURL(const LinkContext& context) const;

    std::int64_t id = -1;
    std::string name;
    // The address the tool's address is built from.
    std::string urlStr;
    ClientTab clientTab = ClientTab::more;
    std::string clientTabName;
    bool clientUseInternalBrowser = false;
    std::map<std::string, BrandingAlias> aliases;
    BrandingToolExtResource brandingToolExtResource = BrandingToolExtResource::none;
    // The last address built; kept when a build gives none.
    std::optional<std::string> url;

protected:
    LinkTool() = default;
    LinkTool(const LinkTool&) = default;
    LinkTool& operator=(const LinkTool&) = default;

    // The address of the tool's kind, none when it cannot be built.
    virtual std::optional<std::string> buildURL(const LinkContext& context) const;
    // Builds the address and keeps it when one results.
    void generateURL(const LinkContext& context);
};

// A plain link: the configured address as it stands.
class LinkNoneTool : public LinkTool {
public:
    std::shared_ptr<LinkTool> clone() const override { return std::make_shared<LinkNoneTool>(*this); }

protected:
    std::optional<std::string> buildURL(const LinkContext& context) const override;
};

// A link that receives the user's access token and language.
class LinkTokenLangTool : public LinkTool {
public:
    std::shared_ptr<LinkTool> clone() const override { return std::make_shared<LinkTokenLangTool>(*this); }

protected:
    std::optional<std::string> buildURL(const LinkContext& context) const override;
};

class AutochartistIFrameTool : public LinkTool {
public:
    std::shared_ptr<LinkTool> clone() const override {
        return std::make_shared<AutochartistIFrameTool>(*this);
    }
    void update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                const LinkContext& context) override;

    std::string brokerID;
    std::string secretKey;
    std::string accountType;

protected:
    std::optional<std::string> buildURL(const LinkContext& context) const override;
};

class AutochartistTool : public LinkTool {
public:
    std::shared_ptr<LinkTool> clone() const override { return std::make_shared<AutochartistTool>(*this); }
    void update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                const LinkContext& context) override;

    std::string ssoDNS;
    std::string ssoEndPoint;
    std::string brokerID;
    std::string secretKey;
    std::string accountType;

protected:
    std::optional<std::string> buildURL(const LinkContext& context) const override;
};

class TradingCentralTool : public LinkTool {
public:
    std::shared_ptr<LinkTool> clone() const override { return std::make_shared<TradingCentralTool>(*this); }
    void update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                const LinkContext& context) override;

    std::string tradingCentralTAAddress;
    std::string tradingCentralAlertAddress;
    std::string tradingCentralCandlestickAddress;
    std::string tradingCentralPartner;
    std::string tradingCentralToken;
    std::string tcrpPartnerID;
    std::string tcrpEncryptionKey;
    // Set from the same message field as clientUseInternalBrowser; only its
    // default differs.
    bool clientUserInternalBrowser = true;

protected:
    std::optional<std::string> buildURL(const LinkContext& context) const override;
};

// A web container: one page for the dark and one for the light theme; it
// builds no address of its own.
class WebConLinkTool : public LinkTool {
public:
    std::shared_ptr<LinkTool> clone() const override { return std::make_shared<WebConLinkTool>(*this); }
    void update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                const LinkContext& context) override;

    std::optional<std::string> externalLinkWebconDark;
    std::optional<std::string> externalLinkWebconLight;
};

class YoutubeLinkTool : public LinkTool {
public:
    YoutubeLinkTool();
    std::shared_ptr<LinkTool> clone() const override { return std::make_shared<YoutubeLinkTool>(*this); }
    void update(const BrandingToolParams* params, const ExternalLinkMessage& message,
                const LinkContext& context) override;

    // Milliseconds since 1970-01-01 UTC; -1 when the parameters gave none.
    std::int64_t availUntil = -1;
    // availUntil as a moment, in milliseconds since 1970-01-01 UTC; the moment
    // of creation until the first update.
    std::int64_t availUntilDate = 0;
    bool liveStream = false;
    // What the video's page says. Every record published for the link shares
    // the entry of the record first made for it, so a page read fills the
    // entry the application holds.
    std::shared_ptr<YoutubeEntry> entry;

protected:
    std::optional<std::string> buildURL(const LinkContext& context) const override;
};

} // namespace quantelo
