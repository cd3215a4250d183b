#include "controls/web/HtmlLinkPolicy.h"

namespace quantelo {

bool HtmlLinkPolicy::opensOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

std::optional<QUrl> HtmlLinkPolicy::outsideAddress(const QUrl& url) {
    if (!opensOutside(url)) {
        return std::nullopt;
    }
    QUrl bare = url;
    bare.setUserInfo(QString());
    return bare;
}

HtmlLinkPolicy::Action HtmlLinkPolicy::actionFor(const QUrl& url) {
    if (opensOutside(url)) {
        return Action::openOutside;
    }
    if (url.isValid() && url.scheme().isEmpty() && url.host().isEmpty() && url.path().isEmpty() &&
        url.hasFragment()) {
        return Action::scrollToAnchor;
    }
    return Action::ignore;
}

} // namespace quantelo
