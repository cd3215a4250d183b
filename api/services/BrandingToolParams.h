#pragma once

#include "services/LinkTool.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// A tool's parameter block, a JSON object the broker configures and the server
// carries as text. Only a text that is not JSON, or whose top level is not an
// object, fails; a missing or wrong-typed member takes its default.
class BrandingToolParams {
public:
    // None when the text is not a JSON object.
    static std::optional<BrandingToolParams> decode(std::string_view text);

    ClientTab clientTab = ClientTab::customTab;
    std::string clientTabName = "Custom";
    std::string clientIcon;
    // By language code; a later alias of a language replaces an earlier one.
    std::map<std::string, BrandingAlias> aliases;
    std::string token;
    std::string partnerID;
    std::string technicalAnalysis;
    std::string alerts;
    std::string candlestick;
    std::string tcrpPartnerID;
    std::string tcrpUrl;
    std::string tcrpEncryptionKey;
    // The decimal text of a 32-bit broker id; "-1" when none was given.
    std::string brokerId = "-1";
    std::string secretKey;
    std::string accountType;
    std::string ssoDNS;
    std::string ssoEndPoint;
    // Milliseconds since 1970-01-01 UTC.
    std::optional<std::int64_t> availableUntil;
    std::optional<bool> liveStream;
};

} // namespace quantelo
