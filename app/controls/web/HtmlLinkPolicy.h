#pragma once

#include <QUrl>

#include <optional>

namespace quantelo {

// What a click on a link in a broker's page does: a web address (http or
// https with a host) opens in the system's browser, an anchor of the page
// scrolls the page, anything else (javascript:, file:, a relative path)
// opens nothing.
struct HtmlLinkPolicy {
    enum class Action { openOutside, scrollToAnchor, ignore };
    static Action actionFor(const QUrl& url);
    // Whether a broker's address may be opened outside (a button's url).
    static bool opensOutside(const QUrl& url);
    // The address the browser is given: a web address without its user name
    // and password, which would log the user on somewhere else.
    static std::optional<QUrl> outsideAddress(const QUrl& url);
};

} // namespace quantelo
