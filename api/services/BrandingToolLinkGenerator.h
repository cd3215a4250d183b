#pragma once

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
};

} // namespace quantelo
