/*
 * Decides whether a broker's tool address may open in the browser and which address is handed
 * over. Anything isValidWebURL refuses gives no address at all, and an accepted one stays
 * unchanged unless a token is present and the address is https on that token's own host.
 */
#include "info/branding/BrandingToolAddress.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace quantelo {

bool isValidWebURL(const QUrl& address) {
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty()) {
        return false;
    }
    // Only scheme and host are matched, so port, path and query play no part. The last group must
    // repeat at least once, so "localhost" fails while a host of two labels passes.
    static const QRegularExpression web(
        QStringLiteral(R"(\A(?:((https|http)://)((\w|-)+)(([.]|[/])((\w|-)+))+)\z)"));
    return web.match(address.scheme() + QStringLiteral("://") + address.host()).hasMatch();
}

std::optional<QUrl> brandingToolAddress(const QUrl& address, const std::optional<BrandingToolToken>& token) {
    if (!isValidWebURL(address)) {
        return std::nullopt;
    }
    if (!token || address.scheme() != QLatin1String("https") ||
        address.host().compare(token->ownHost, Qt::CaseInsensitive) != 0) {
        return address;
    }
    QUrl carrying = address;
    // Starts from the query already in the address, so its own items stay ahead of the four added
    // ones.
    QUrlQuery query(carrying);
    query.addQueryItem(QStringLiteral("token"), token->accessToken);
    query.addQueryItem(QStringLiteral("theme"), QStringLiteral("night"));
    query.addQueryItem(QStringLiteral("language"), token->language);
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("Quantelo"));
    carrying.setQuery(query);
    return carrying;
}

} // namespace quantelo
