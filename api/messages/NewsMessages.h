#pragma once

// News items, and the outside links that the broker publishes to the terminal
// and withdraws again. Links are carried as data only: nothing here opens
// them. An absent optional means the message did not carry the field.

#include "messages/IMessage.h"
#include "messages/InformationGroups.h"
#include "protocol/ExternalLinkEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// A batch of news items, in the order received.
class NewsMessage : public IMessage {
public:
    std::vector<NewsGroup> news;
};

// An outside link that the server adds or changes.
class ExternalLinkMessage : public IMessage {
public:
    std::optional<std::int64_t> linkID;
    // The name shown to the user.
    std::optional<std::string> name;
    // The address the link opens.
    std::optional<std::string> externalLinkURL;
    // The link is meant for the client's internal browser.
    std::optional<bool> externalLinkClientUseInternalBrowser;
    // The kind of outside service behind the link.
    std::optional<BrandingToolExtResource> externalResource;
    std::optional<std::string> externalLinkParameters;
    // The link's web-container values for the dark and the light theme.
    std::optional<std::string> externalLinkWebconDark;
    std::optional<std::string> externalLinkWebconLight;
};

// The server withdraws one outside link.
class ExternalLinkRemoveMessage : public IMessage {
public:
    std::optional<std::int64_t> linkID;
};

} // namespace quantelo
