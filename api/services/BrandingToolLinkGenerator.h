#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo {

// Builds the addresses of the tools that must say who is asking. Keeps no
// state; every call reads its arguments afresh. None when no address results.
class BrandingToolLinkGenerator {
public:
    using QueryItems = std::vector<std::pair<std::string, std::string>>;

    BrandingToolLinkGenerator() = delete;

    // The address parsed and given back whole; none when it does not parse.
    static std::optional<std::string> parsedURL(std::string_view address);
    // The address with the items appended after the query items it has; names
    // and values are percent-encoded, "+" stays as it is.
    static std::optional<std::string> appendingQueryItems(std::string_view address, const QueryItems& items);
    // The token-and-language link: "token", "theme" ("night"), "language" (the
    // tag) and "platform". The token travels only over https; any other
    // address carries an empty token.
    static std::optional<std::string>
    linkTokenLangLink(std::string_view address, std::string_view accessToken, std::string_view languageTag);

    // What the Autochartist links read from their tool.
    struct AutochartistFields {
        std::string brokerID;
        std::string secretKey;
        std::string accountType;
        std::string ssoDNS;
        std::string ssoEndPoint;
    };
    using Clock = std::chrono::system_clock;

    // The Autochartist iframe page: "broker_id", "account_type", "user",
    // "trade_now", "expire" (live accounts only), "locale", "css", "layout" and
    // the digest as "token". The links carry a proof of the broker's secret, so
    // only an https address gives one.
    static std::optional<std::string> autochartistIFrameLink(std::string_view address,
                                                             const AutochartistFields& tool,
                                                             std::string_view user, std::string_view locale,
                                                             std::string_view css, Clock::time_point now);
    // The Autochartist sign-on page: the host prefixed with ssoDNS, ssoEndPoint
    // appended to the path, then "username", "account_type", "expire" (live
    // only), "locale" and the digest as "logintoken". https only.
    static std::optional<std::string> autochartistToolLink(std::string_view address,
                                                           const AutochartistFields& tool,
                                                           std::string_view user, std::string_view locale,
                                                           Clock::time_point now);
    // The Trading Central page: "partner,user,language,seconds" enciphered with
    // Blowfish (ECB, PKCS#7) under the Base64 key, sent Base64 as "token" with
    // every "+" as "%2B". None for a key of other than 5 to 56 bytes, a cipher
    // failure or an address other than https.
    static std::optional<std::string> tradingCentralToolLink(std::string_view address,
                                                             std::string_view partner, std::string_view user,
                                                             std::string_view languageTag,
                                                             std::string_view key, Clock::time_point now);

    // The lower-case hex MD5 digest of the text.
    static std::string md5Hex(std::string_view text);
    // Blowfish ECB with PKCS#7 padding; none when the cipher cannot be used.
    static std::optional<std::string> blowfishEncrypted(std::string_view plain, std::string_view key);
    // Standard Base64 with padding; decoding skips characters outside the
    // alphabet and gives nothing for a text that does not decode.
    static std::string base64Encoded(std::string_view bytes);
    static std::string base64Decoded(std::string_view text);
};

} // namespace quantelo
