#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quantelo {

// What a broker's tool address may do: an http or https address of a host
// with a dot opens; anything else is shown as text.
bool isValidWebURL(const QUrl& address);

// The user's access token and language for a tool that carries them; only the
// tool's own host receives them, and only over https.
struct BrandingToolToken {
    QString accessToken;
    QString language;
    // The host the tool was configured with.
    QString ownHost;
};

// The address to open for a tool: the address itself, with "token", "theme",
// "language" and "platform" appended for a token-carrying tool whose address
// is https on its own host. None when the address does not open.
std::optional<QUrl> brandingToolAddress(const QUrl& address, const std::optional<BrandingToolToken>& token);

} // namespace quantelo
